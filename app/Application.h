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
