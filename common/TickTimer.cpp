#include "common/TickTimer.h"

TickTimer::TickTimer(QObject* parent)
    : QObject(parent)
{
    // A clock counts whole seconds: a coarse timer may drift by a twentieth of its interval.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &TickTimer::tick);
}

void TickTimer::setEnabled(bool on)
{
    if (on == m_timer.isActive())
        return;
    if (on)
        m_timer.start();
    else
        m_timer.stop();
}

void TickTimer::setInterval(int milliseconds)
{
    m_timer.setInterval(milliseconds);
}
