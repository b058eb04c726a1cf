#include "common/ModalBox.h"

#include <utility>

namespace {
ModalBoxInterceptor& interceptor()
{
    static ModalBoxInterceptor current;
    return current;
}

bool& nextAnswer()
{
    static bool yes = false;
    return yes;
}
} // namespace

void setNextModalAnswer(bool yes)
{
    nextAnswer() = yes;
}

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

bool askModalBox(const QString& caption, const QString& text)
{
    if (interceptor()) {
        interceptor()(ModalBoxRequest{QMessageBox::Question, caption, text, true});
        return std::exchange(nextAnswer(), false);
    }
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Yes;
}
