#pragma once

#include <QApplication>

// The program's application object. A failure that escapes the delivery of any event is shown
// by the default failure report, and the program goes on.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// The layout names the fonts "宋体" and "黑体"; where they are not installed, CJK faces that are
// stand in for them, so that every caption renders as Chinese.
void installFontSubstitutes();
