// The yardstick for the program's start-up: the least a Qt program needs to put one line of
// Chinese on the screen, in the window's own font.
#include "FirstPaintReport.h"
#include "common/FontSubstitutes.h"

#include <QApplication>
#include <QFont>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    installFontSubstitutes();
    QLabel label(QStringLiteral("数字记忆训练"));
    label.setFont(QFont(QStringLiteral("宋体"), 12));
    FirstPaintReport report(&label);
    label.show();
    return app.exec();
}
