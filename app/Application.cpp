#include "app/Application.h"

#include "app/WindowAccessibility.h"
#include "common/FailureReport.h"
#include "common/FontSubstitutes.h"
#include "common/QtTranslation.h"

#include <QFont>
#include <QLocale>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    installFontSubstitutes();
    installQtTranslation(*this, QLocale::system());
    presentMainWindowAsWindow();
    // The window's font is every control's font; making it the program's default spares
    // laying out each control in another font first. Message boxes are the desktop's own and
    // keep its font.
    const QFont desktopFont = font();
    setFont(QFont(QStringLiteral("宋体"), 12));
    setFont(desktopFont, "QMessageBox");
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        reportFailure(failureText(failure));
    } catch (...) {
        reportFailure(tr("发生了未知的错误。"));
    }
    return false;
}
