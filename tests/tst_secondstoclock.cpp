/*
 * Checks, one QTest data row at a time, that SecondsToClock writes a signed count of seconds as
 * zero-padded hours, minutes and seconds, with hours going past 24 and past two digits and a
 * leading minus for negative counts.
 */
#include "TestMain.h"
#include "common/SecondsToClock.h"

#include <QTest>

#include <climits>

class TestSecondsToClock : public QObject {
    Q_OBJECT

private slots:
    void clockText_data();
    void clockText();
};

void TestSecondsToClock::clockText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("expected");

    QTest::addRow("zero") << 0 << "00:00:00";
    QTest::addRow("last second of the first minute") << 59 << "00:00:59";
    QTest::addRow("a minute and a second") << 61 << "00:01:01";
    QTest::addRow("last second of the first hour") << 3599 << "00:59:59";
    QTest::addRow("one hour") << 3600 << "01:00:00";
    QTest::addRow("last second of a day") << 86399 << "23:59:59";
    QTest::addRow("hours are not wrapped at a day") << 86400 << "24:00:00";
    QTest::addRow("three digits of hours") << 360000 << "100:00:00";
    // 2147483647 s is 596523 h (2147482800 s) plus 847 s, and 847 s is 14 min 7 s.
    QTest::addRow("largest count") << INT_MAX << "596523:14:07";
    QTest::addRow("negative second") << -1 << "-00:00:01";
    QTest::addRow("negative hour, minute and second") << -3661 << "-01:01:01";
    // Its magnitude is one more than INT_MAX's, so the seconds read 08 instead of 07.
    QTest::addRow("smallest count") << INT_MIN << "-596523:14:08";
}

void TestSecondsToClock::clockText()
{
    QFETCH(int, seconds);
    QFETCH(QString, expected);

    QCOMPARE(SecondsToClock(seconds), expected);
}

NUMEMO_TEST_APPLESS_MAIN(TestSecondsToClock)
#include "tst_secondstoclock.moc"
