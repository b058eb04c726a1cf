#pragma once

#include <QObject>

class QWidget;

// Watches a window for its first paint. Once that paint has been handled, and the window's
// contents have gone to the screen with it, prints one line "<realtime ns> <peak RSS KiB>" on
// standard output and quits the application.
class FirstPaintReport : public QObject {
    Q_OBJECT

public:
    explicit FirstPaintReport(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void report();
};
