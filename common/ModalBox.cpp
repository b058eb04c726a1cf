#include "ModalBox.h"

namespace {
ModalBoxInterceptor& interceptor()
{
    static ModalBoxInterceptor current;
    return current;
}
} // namespace

void setModalBoxInterceptor(ModalBoxInterceptor newInterceptor)
{
    interceptor() = std::move(newInterceptor);
}

void showModalBox(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    if (interceptor()) {
        interceptor()(ModalBoxRequest{icon, caption, text});
        return;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
