#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

// Every message box of the program goes through here: a box owned by no window and modal for
// the whole program. It returns when the user has closed it; timers go on ticking meanwhile.
void showModalBox(QMessageBox::Icon icon, const QString& caption, const QString& text);

// Tests answer boxes without blocking: while an interceptor is set, it receives each box in
// place of the user, and no box is shown.
struct ModalBoxRequest {
    QMessageBox::Icon icon;
    QString caption;
    QString text;
};
using ModalBoxInterceptor = std::function<void(const ModalBoxRequest&)>;
void setModalBoxInterceptor(ModalBoxInterceptor interceptor);
