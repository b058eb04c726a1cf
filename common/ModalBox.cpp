#include "common/ModalBox.h"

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
    // A failure's text may quote what the user typed; it is shown as it stands, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
