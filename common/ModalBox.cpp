/*
 * Routes every message box through one function-local interceptor: while it is set, it receives
 * the request and no box is shown; otherwise a Qt box is built, made plain-text and
 * application-modal, and run with exec. Both questions share askWithSafeDefault, which makes the
 * harmless button the default and the Escape button. A test's answer to an intercepted question is
 * a one-shot flag that resets after each question.
 */
#include "common/ModalBox.h"

#include <QPushButton>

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

bool answeredByInterceptor(const QString& caption, const QString& text)
{
    interceptor()(ModalBoxRequest{QMessageBox::Question, caption, text, true});
    // std::exchange returns the stored answer and resets it to false, so an answer that was never
    // set, or was already used, gives No.
    return std::exchange(nextAnswer(), false);
}

// The safe answer is the default, holds the focus and is what Escape gives.
bool askWithSafeDefault(QMessageBox& box, QMessageBox::StandardButton safe)
{
    box.setDefaultButton(safe);
    box.setEscapeButton(safe);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // Any button other than the safe one counts as yes; Escape or closing the box returns the safe
    // button and so gives false.
    return box.exec() != safe;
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
    if (interceptor())
        return answeredByInterceptor(caption, text);
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No);
    return askWithSafeDefault(box, QMessageBox::No);
}

bool confirmModalBox(const QString& caption, const QString& text)
{
    if (interceptor())
        return answeredByInterceptor(caption, text);
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    return askWithSafeDefault(box, QMessageBox::Cancel);
}
