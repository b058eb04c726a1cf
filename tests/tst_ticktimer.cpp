/*
 * Checks two rules of TickTimer. Enabling a timer that is already running must leave its countdown
 * going rather than restart it. Disabling it, even twice, must stop the tick signals and make
 * remainingTime report -1, as before it was ever started.
 */
#include "TestMain.h"
#include "common/TickTimer.h"

#include <QSignalSpy>
#include <QTest>

class TestTickTimer : public QObject {
    Q_OBJECT

private slots:
    void enablingARunningTimerKeepsItsRhythm();
    void disablingStopsTheTicks();
};

void TestTickTimer::enablingARunningTimerKeepsItsRhythm()
{
    TickTimer timer;
    timer.setInterval(60000);
    // Setting an interval alone does not start the timer, so remainingTime is -1.
    QCOMPARE(timer.remainingTime(), -1);
    timer.setEnabled(true);
    QTest::qWait(50);
    const int before = timer.remainingTime();
    QVERIFY(before < 60000);
    timer.setEnabled(true);
    QVERIFY(timer.enabled());
    // A restart would put remainingTime back near 60000, above before. The <= comparison allows
    // the timer to have kept counting down.
    QVERIFY2(timer.remainingTime() <= before, "enabling again restarted the interval");
}

void TestTickTimer::disablingStopsTheTicks()
{
    TickTimer timer;
    timer.setInterval(5);
    QSignalSpy ticks(&timer, &TickTimer::tick);
    timer.setEnabled(true);
    QVERIFY(ticks.wait());
    timer.setEnabled(false);
    timer.setEnabled(false);
    const int counted = ticks.count();
    // 30 ms spans several 5 ms intervals, so any tick still firing after the disable would raise
    // the count.
    QTest::qWait(30);
    QCOMPARE(ticks.count(), counted);
    QCOMPARE(timer.remainingTime(), -1);
}

NUMEMO_TEST_GUILESS_MAIN(TestTickTimer)
#include "tst_ticktimer.moc"
