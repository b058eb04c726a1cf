/*
 * A read-only clock box that counts whole seconds in pbtm on its TickTimer and shows them as
 * HH:MM:SS. setNowBegin restarts or stops the count, setNowPause stops or starts the timer, and
 * setNowTime seeds pbtm from a time of day; TimerTick counts only while begun and not paused.
 */
#include "common/VornTimeBox.h"

#include "common/TickTimer.h"

#include <QFocusEvent>
#include <QFont>
#include <QPalette>

TVornTimeBox::TVornTimeBox(QWidget* parent)
    : QLineEdit(parent)
    , t(new TickTimer(this))
{
    t->setEnabled(false);
    t->setInterval(1000);
    connect(t, &TickTimer::tick, this, &TVornTimeBox::TimerTick);

    FBegin = false;
    Fpause = false;
    Fhour = 0;
    Fminute = 0;
    Fsecond = 0;
    pbtm = 0;

    setText(QStringLiteral("00:00:00"));
    // The box is disabled, so the disabled colours are the ones it is seen in.
    QPalette colours = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, Qt::black);
        colours.setColor(group, QPalette::Window, Qt::black);
        colours.setColor(group, QPalette::Text, Qt::white);
        colours.setColor(group, QPalette::WindowText, Qt::white);
    }
    setPalette(colours);
    QFont clockFont = font();
    clockFont.setFamily(QStringLiteral("黑体"));
    clockFont.setPointSize(12);
    setFont(clockFont);
    setReadOnly(true);
    setEnabled(false);
    setAutoSelect(false);
}

TVornTimeBox::~TVornTimeBox()
{
    t->setEnabled(false);
}

void TVornTimeBox::setNowBegin(bool begin)
{
    FBegin = begin;
    if (begin) {
        Fhour = 0;
        Fminute = 0;
        Fsecond = 0;
        pbtm = 0;
        // Beginning an already running box keeps the timer's rhythm, so the first tick after a
        // restart may come in under a second.
        t->setEnabled(true);
    } else {
        t->setEnabled(false);
        setText(QStringLiteral("00:00:00"));
    }
}

void TVornTimeBox::setNowPause(bool pause)
{
    Fpause = pause;
    // Unpausing starts the timer even when not begun; TimerTick then returns without counting.
    t->setEnabled(!pause);
}

void TVornTimeBox::setNowTime(const QDateTime& time)
{
    Ftime = time;
    const QTime dayTime = time.isValid() ? time.time() : QTime(0, 0);
    Fhour = dayTime.hour();
    Fminute = dayTime.minute();
    Fsecond = dayTime.second();
    // For example 01:02:03 gives pbtm 3723, and the next tick shows 01:02:04.
    pbtm = Fhour * 3600 + Fminute * 60 + Fsecond;
    t->setEnabled(true);
    FBegin = true;
    Fpause = false;
}

void TVornTimeBox::TimerTick()
{
    if (!FBegin || Fpause)
        return;
    ++pbtm;
    // Hours do not wrap: 90000 seconds show as 25:00:00.
    Fhour = pbtm / 3600;
    Fminute = pbtm % 3600 / 60;
    Fsecond = pbtm % 3600 % 60;
    setText(QString::asprintf("%02d:%02d:%02d", Fhour, Fminute, Fsecond));
}

bool TVornTimeBox::clockRunning() const
{
    return t->enabled();
}

void TVornTimeBox::focusInEvent(QFocusEvent* event)
{
    const bool hadSelection = hasSelectedText();
    const int caret = cursorPosition();
    QLineEdit::focusInEvent(event);
    // Only a selection the base handler has just made is undone; one the box already had stays.
    if (!m_autoSelect && !hadSelection && hasSelectedText())
        setCursorPosition(caret);
}
