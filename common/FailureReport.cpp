/*
 * Shows an exception's text, decoded from UTF-8, in a critical message box instead of letting it
 * escape.
 */
#include "common/FailureReport.h"

#include "common/ModalBox.h"

#include <QCoreApplication>
#include <QMetaObject>

void reportFailure(const QString& text)
{
    // Queued on the application object, the box opens only after the current event has been
    // handled.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [text] { showModalBox(QMessageBox::Critical, QStringLiteral("错误"), text); },
        Qt::QueuedConnection);
}

QString failureText(const std::exception& failure)
{
    return QString::fromUtf8(failure.what());
}
