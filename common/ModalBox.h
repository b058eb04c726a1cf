#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

// Every message box of the program goes through here: a box owned by no window and modal for
// the whole program. It returns when the user has closed it; timers go on ticking meanwhile.
void showModalBox(QMessageBox::Icon icon, const QString& caption, const QString& text);

// Asks a question with the buttons Yes and No, the same way; true when the user answers Yes. No is
// the default, so that Enter or closing the box never does what was asked.
bool askModalBox(const QString& caption, const QString& text);

// Asks before something that cannot be taken back, with the buttons 确定 and 取消, the same way;
// true when the user answers 确定. 取消 is the default and holds the focus, so that neither Enter
// nor Space (nor closing the box) does what was asked.
bool confirmModalBox(const QString& caption, const QString& text);

// Tests answer boxes without blocking: while an interceptor is set, it receives each box in
// place of the user, and no box is shown. A question is then answered as set by
// setNextModalAnswer, once; without it, No.
struct ModalBoxRequest {
    QMessageBox::Icon icon;
    QString caption;
    QString text;
    bool question = false;
};
using ModalBoxInterceptor = std::function<void(const ModalBoxRequest&)>;
void setModalBoxInterceptor(ModalBoxInterceptor interceptor);
void setNextModalAnswer(bool yes);
