// The yardstick for the program's start-up: the least a Qt program needs to put one line of
// Chinese on the screen, in the window's own font.
#include "FirstPaintReport.h"

#include <QApplication>
#include <QFont>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The same stand-ins as installFontSubstitutes() in app/Application.cpp. Linking that file
    // would bring in the whole window with its SQL module, and the yardstick must stay bare.
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("黑体"),
                               {QStringLiteral("SimHei"), QStringLiteral("Noto Sans CJK SC")});
    QLabel label(QStringLiteral("数字记忆训练"));
    label.setFont(QFont(QStringLiteral("宋体"), 12));
    FirstPaintReport report(&label);
    label.show();
    return app.exec();
}
