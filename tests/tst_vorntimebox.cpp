/*
 * Drives the time box through scripted steps and checks both what it shows and what it reports. A
 * Step is one property write or a run of clock ticks. run() applies a list of them in order,
 * calling TimerTick directly so that no real second passes, and the rows of states() are built
 * from such lists. The box keeps its counted hour, minute and second apart from its text, so most
 * rows check both, along with the NowBegin and NowPause flags and whether its clock runs. Separate
 * tests cover the fresh box's look and colours, the NowTime property, the link to its own
 * TickTimer and selection on focus.
 */
#include "TestMain.h"
#include "common/TickTimer.h"
#include "common/VornTimeBox.h"

#include <QFocusEvent>
#include <QTest>

namespace {
// One thing done to a box: a property written as a stored layout or a caller writes it, or a
// number of ticks of the box's clock.
struct Step {
    // Text, Begin, Pause and Time write the properties text, NowBegin, NowPause and NowTime; Ticks
    // calls TimerTick value times.
    enum Kind { Text, Begin, Pause, Time, Ticks };
    Kind kind;
    // Holds a QString, a bool, a QDateTime or a tick count, matching kind.
    QVariant value;
};

Step text(const QString& value)
{
    return {Step::Text, value};
}

Step begin(bool value)
{
    return {Step::Begin, value};
}

Step pause(bool value)
{
    return {Step::Pause, value};
}

// NowTime takes a date and time, so the time is paired with a fixed date; the nowTime rows show
// that the date plays no part in the count.
Step time(const QTime& value)
{
    return {Step::Time, QDateTime(QDate(2024, 2, 29), value)};
}

Step ticks(int count)
{
    return {Step::Ticks, count};
}

// setProperty returns false when the name is no declared property, so a misspelt name fails here
// instead of quietly adding a dynamic property. A failing QVERIFY returns from this helper alone,
// so callers must check QTest::currentTestFailed afterwards.
void run(TVornTimeBox& box, const QList<Step>& steps)
{
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Text:
            QVERIFY(box.setProperty("text", step.value));
            break;
        case Step::Begin:
            QVERIFY(box.setProperty("NowBegin", step.value));
            break;
        case Step::Pause:
            QVERIFY(box.setProperty("NowPause", step.value));
            break;
        case Step::Time:
            QVERIFY(box.setProperty("NowTime", step.value));
            break;
        case Step::Ticks:
            // Each tick goes straight to TimerTick, so even 360000 ticks, which are 100 hours, run
            // at once.
            for (int i = 0; i < step.value.toInt(); ++i)
                box.TimerTick();
            break;
        }
    }
}
} // namespace

// Lets QList<Step> serve as a QTest data column in states_data.
Q_DECLARE_METATYPE(Step)

class TestVornTimeBox : public QObject {
    Q_OBJECT

private slots:
    void freshBox();
    void colours_data();
    void colours();

    void states_data();
    void states();
    void nowTime_data();
    void nowTime();
    void ownTimerDrivesTheTick();

    void autoSelect_data();
    void autoSelect();
};

void TestVornTimeBox::freshBox()
{
    TVornTimeBox box;

    QCOMPARE(box.text(), QStringLiteral("00:00:00"));
    QVERIFY(box.isReadOnly());
    QVERIFY(!box.isEnabled());
    QCOMPARE(box.property("AutoSelect").toBool(), false);
    QCOMPARE(box.font().family(), QStringLiteral("黑体"));
    QCOMPARE(box.font().pointSize(), 12);
    QCOMPARE(box.property("hour").toInt(), 0);
    QCOMPARE(box.property("minute").toInt(), 0);
    QCOMPARE(box.property("second").toInt(), 0);
    QCOMPARE(box.property("NowBegin").toBool(), false);
    QCOMPARE(box.property("NowPause").toBool(), false);
    // The box owns exactly one TickTimer, set to 1000 ms but not enabled; its clock waits for a
    // begin or a pause release.
    const auto clocks = box.findChildren<TickTimer*>();
    QCOMPARE(clocks.size(), 1);
    QCOMPARE(clocks.first()->interval(), 1000);
    QVERIFY(!clocks.first()->enabled());
    QVERIFY(!box.clockRunning());
}

void TestVornTimeBox::colours_data()
{
    QTest::addColumn<QPalette::ColorGroup>("group");

    QTest::addRow("active") << QPalette::Active;
    QTest::addRow("inactive") << QPalette::Inactive;
    // The fresh box is disabled, so the disabled group is the one on screen, and it too must be
    // white on black.
    QTest::addRow("disabled, as the box is shown") << QPalette::Disabled;
}

void TestVornTimeBox::colours()
{
    QFETCH(QPalette::ColorGroup, group);
    TVornTimeBox box;

    QCOMPARE(box.palette().color(group, QPalette::Base), QColor(0, 0, 0));
    QCOMPARE(box.palette().color(group, QPalette::Text), QColor(255, 255, 255));
}

void TestVornTimeBox::states_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("begun");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("running");

    // 3661 ticks are 1 h + 1 min + 1 s, so the counters read 1, 1, 1 and the text 01:01:01.
    const QList<Step> counted{begin(true), ticks(3661)};
    // Five counted ticks, then held by the pause.
    const QList<Step> paused{begin(true), ticks(5), pause(true)};

    QTest::addRow("fresh") << QList<Step>{} << "00:00:00" << 0 << 0 << 0 << false << false << false;
    // A written text stays until the first tick of a begun count replaces it.
    QTest::addRow("begun, text waits for the first counted tick")
        << QList<Step>{text("12:34:56"), begin(true)} << "12:34:56" << 0 << 0 << 0 << true << false
        << true;
    QTest::addRow("begun, first counted tick")
        << QList<Step>{begin(true), ticks(1)} << "00:00:01" << 0 << 0 << 1 << true << false << true;
    QTest::addRow("begun, 3661 ticks")
        << counted << "01:01:01" << 1 << 1 << 1 << true << false << true;
    // Hours do not wrap at 24 and widen past two digits: 360000 s = 100 h gives 100:00:00.
    QTest::addRow("begun, 100 hours of ticks")
        << QList<Step>{begin(true), ticks(360000)} << "100:00:00" << 100 << 0 << 0 << true << false
        << true;
    QTest::addRow("begun again restarts the count")
        << counted + QList<Step>{begin(true), ticks(2)} << "00:00:02" << 0 << 0 << 2 << true
        << false << true;
    // Stopping blanks the text to 00:00:00, but the hour, minute and second properties keep the 1,
    // 1, 1 of the count.
    QTest::addRow("stopped after a count keeps the counters")
        << counted + QList<Step>{begin(false)} << "00:00:00" << 1 << 1 << 1 << false << false
        << false;
    QTest::addRow("stopped, ticks count nothing")
        << counted + QList<Step>{begin(false), ticks(5)} << "00:00:00" << 1 << 1 << 1 << false
        << false << false;
    QTest::addRow("stopped without a count shows the clock")
        << QList<Step>{text("12:34:56"), begin(false)} << "00:00:00" << 0 << 0 << 0 << false
        << false << false;
    QTest::addRow("paused holds the count")
        << paused + QList<Step>{ticks(3)} << "00:00:05" << 0 << 0 << 5 << true << true << false;
    QTest::addRow("released goes on from the held count")
        << paused + QList<Step>{ticks(3), pause(false), ticks(2)} << "00:00:07" << 0 << 0 << 7
        << true << false << true;
    // A begin during a pause zeroes the counters and runs the clock, yet the pause still holds, so
    // the text stays at the held 00:00:05 and the ticks add nothing.
    QTest::addRow("begun while paused zeroes the count but counts nothing")
        << paused + QList<Step>{begin(true), ticks(3)} << "00:00:05" << 0 << 0 << 0 << true << true
        << true;
    QTest::addRow("begun while paused counts once released")
        << paused + QList<Step>{begin(true), ticks(3), pause(false), ticks(2)} << "00:00:02" << 0
        << 0 << 2 << true << false << true;
    // Writing NowTime sets the counters to 1:00:00, clears the pause and begins, so one tick shows
    // 01:00:01.
    QTest::addRow("NowTime releases a pause")
        << paused + QList<Step>{time(QTime(1, 0, 0)), ticks(1)} << "01:00:01" << 1 << 0 << 1 << true
        << false << true;
    // 23:59:59 plus one second gives 24:00:00, not a wrap to midnight.
    QTest::addRow("NowTime 23:59:59, one tick")
        << QList<Step>{time(QTime(23, 59, 59)), ticks(1)} << "24:00:00" << 24 << 0 << 0 << true
        << false << true;
    // Releasing a pause starts the clock even when nothing was begun; its ticks then count nothing
    // and the written text stays.
    QTest::addRow("released before begun runs the clock idle")
        << QList<Step>{text("12:34:56"), pause(false), ticks(3)} << "12:34:56" << 0 << 0 << 0
        << false << false << true;
    // Text, then NowBegin false, then NowPause false leave the clock running idle: five ticks
    // change nothing.
    QTest::addRow("loaded as the window's form stores it")
        << QList<Step>{text("00:00:00"), begin(false), pause(false), ticks(5)} << "00:00:00" << 0
        << 0 << 0 << false << false << true;
}

void TestVornTimeBox::states()
{
    QFETCH(QList<Step>, steps);
    QFETCH(QString, shown);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(bool, begun);
    QFETCH(bool, paused);
    QFETCH(bool, running);
    TVornTimeBox box;

    run(box, steps);
    // A failed QVERIFY inside run only left run, so stop here instead of comparing a half-applied
    // box.
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(box.text(), shown);
    QCOMPARE(box.property("hour").toInt(), hour);
    QCOMPARE(box.property("minute").toInt(), minute);
    QCOMPARE(box.property("second").toInt(), second);
    QCOMPARE(box.property("NowBegin").toBool(), begun);
    QCOMPARE(box.property("NowPause").toBool(), paused);
    QCOMPARE(box.clockRunning(), running);
}

void TestVornTimeBox::nowTime_data()
{
    QTest::addColumn<QDateTime>("written");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("afterTick");

    // The 750 ms are dropped, so the count starts at 10:20:30 and one tick gives 10:20:31; a
    // rounded start would give 10:20:32.
    QTest::addRow("milliseconds are dropped")
        << QDateTime(QDate(2024, 2, 29), QTime(10, 20, 30, 750)) << 10 << 20 << 30 << "10:20:31";
    QTest::addRow("date is ignored")
        << QDateTime(QDate(1899, 12, 30), QTime(10, 20, 30)) << 10 << 20 << 30 << "10:20:31";
    QTest::addRow("last second of a day")
        << QDateTime(QDate(2000, 1, 1), QTime(23, 59, 59, 999), Qt::UTC) << 23 << 59 << 59
        << "24:00:00";
    QTest::addRow("midnight") << QDateTime(QDate(2000, 1, 1), QTime(0, 0)) << 0 << 0 << 0
                              << "00:00:01";
    // An invalid QDateTime counts from 00:00:00.
    QTest::addRow("no value counts from midnight") << QDateTime() << 0 << 0 << 0 << "00:00:01";
}

void TestVornTimeBox::nowTime()
{
    QFETCH(QDateTime, written);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(QString, afterTick);
    TVornTimeBox box;

    QVERIFY(box.setProperty("NowTime", written));

    QCOMPARE(box.property("hour").toInt(), hour);
    QCOMPARE(box.property("minute").toInt(), minute);
    QCOMPARE(box.property("second").toInt(), second);
    // Writing NowTime sets the counters and starts the clock but leaves the text until the first
    // tick.
    QCOMPARE(box.text(), QStringLiteral("00:00:00"));
    QVERIFY(box.property("NowBegin").toBool());
    QVERIFY(box.clockRunning());
    box.TimerTick();
    QCOMPARE(box.text(), afterTick);
    // The value read back is the one written, time spec and date included, though the count uses
    // only its time; the invalid row reads back invalid.
    const QDateTime readBack = box.property("NowTime").toDateTime();
    QCOMPARE(readBack, written);
    QCOMPARE(readBack.timeSpec(), written.timeSpec());
    QCOMPARE(readBack.time(), written.time());
    QCOMPARE(readBack.date(), written.date());
}

void TestVornTimeBox::ownTimerDrivesTheTick()
{
    TVornTimeBox box;
    box.setProperty("NowBegin", true);

    // Emitting the child timer's tick must reach the box's tick handler just as a call to
    // TimerTick does.
    emit box.findChild<TickTimer*>()->tick();

    QCOMPARE(box.text(), QStringLiteral("00:00:01"));
}

void TestVornTimeBox::autoSelect_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<QString>("selected");

    QTest::addRow("on, focus by Tab") << true << Qt::TabFocusReason << "00:00:00";
    QTest::addRow("on, focus by Shift+Tab") << true << Qt::BacktabFocusReason << "00:00:00";
    QTest::addRow("off, focus by Tab") << false << Qt::TabFocusReason << "";
    QTest::addRow("off, focus by Shift+Tab") << false << Qt::BacktabFocusReason << "";
    QTest::addRow("off, focus by shortcut") << false << Qt::ShortcutFocusReason << "";
}

void TestVornTimeBox::autoSelect()
{
    QFETCH(bool, on);
    QFETCH(Qt::FocusReason, reason);
    QFETCH(QString, selected);
    TVornTimeBox box;
    // A fresh box is disabled; the test enables it to put it in the state of a box that can take
    // focus.
    box.setEnabled(true);
    QVERIFY(box.setProperty("AutoSelect", on));
    // The cursor sits mid-text so the off rows can show that focus leaves it in place rather than
    // moving it or selecting.
    box.setCursorPosition(3);

    QFocusEvent focusIn(QEvent::FocusIn, reason);
    QCoreApplication::sendEvent(&box, &focusIn);

    // With AutoSelect on, focus by Tab or Shift+Tab selects the whole text; with it off, nothing
    // is selected.
    QCOMPARE(box.selectedText(), selected);
    if (!on)
        QCOMPARE(box.cursorPosition(), 3);
}

NUMEMO_TEST_MAIN(TestVornTimeBox)
#include "tst_vorntimebox.moc"
