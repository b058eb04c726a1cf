#pragma once

#include <QObject>
#include <QTimer>

// A repeating timer with an integer tag. Unlike QTimer::start(), enabling a timer that already
// runs keeps its rhythm: the next tick comes when it would have come anyway.
class TickTimer : public QObject {
    Q_OBJECT

public:
    explicit TickTimer(QObject* parent = nullptr);

    bool enabled() const { return m_timer.isActive(); }
    void setEnabled(bool on);

    int interval() const { return m_timer.interval(); }
    void setInterval(int milliseconds);

    // Milliseconds until the next tick, -1 while disabled.
    int remainingTime() const { return m_timer.remainingTime(); }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

signals:
    void tick();

private:
    QTimer m_timer;
    int m_tag = 0;
};
