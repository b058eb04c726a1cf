#pragma once

#include <QDateTime>
#include <QLineEdit>

class TickTimer;

// An edit box that shows an elapsed time as hours, minutes and seconds and can count it with
// a one-second timer of its own. The box counts only while it is begun and not paused.
class TVornTimeBox : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int hour READ hour)
    Q_PROPERTY(int minute READ minute)
    Q_PROPERTY(int second READ second)
    Q_PROPERTY(bool NowBegin READ NowBegin WRITE setNowBegin)
    Q_PROPERTY(bool NowPause READ NowPause WRITE setNowPause)
    Q_PROPERTY(QDateTime NowTime READ NowTime WRITE setNowTime)
    // As on the platform's edit box: when on, focus arriving by keyboard selects the whole
    // text; when off, the caret stays where it was and nothing is selected.
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE setAutoSelect)

public:
    explicit TVornTimeBox(QWidget* parent = nullptr);
    ~TVornTimeBox() override;

    int hour() const { return Fhour; }
    int minute() const { return Fminute; }
    int second() const { return Fsecond; }
    bool NowBegin() const { return FBegin; }
    bool NowPause() const { return Fpause; }
    // The last value written, not the running count.
    QDateTime NowTime() const { return Ftime; }
    bool AutoSelect() const { return m_autoSelect; }

    // Begun, the count starts again from zero; no longer begun, the box shows "00:00:00" and
    // the counters keep their last values.
    void setNowBegin(bool begin);
    void setNowPause(bool pause);
    // Begins the count from the time of day of the value, whole seconds, with the date ignored
    // (an invalid value counts from midnight). The text changes only at the next tick.
    void setNowTime(const QDateTime& time);
    void setAutoSelect(bool on) { m_autoSelect = on; }

    // The box's own one-second tick; tests call it directly.
    void TimerTick();

    bool clockRunning() const;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    TickTimer* t;
    QDateTime Ftime;
    int Fhour;
    int Fminute;
    int Fsecond;
    int pbtm;
    bool FBegin;
    bool Fpause;
    bool m_autoSelect = true;
};
