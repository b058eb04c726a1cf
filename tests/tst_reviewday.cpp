/*
 * Checks the review-day arithmetic: a review day begins at 04:00 local time, so an instant belongs
 * to the calendar date whose 04:00 it has reached, numbered as that date's Julian day. The data
 * rows pin the boundary minute, the use of local rather than UTC time, and both daylight-saving
 * switches in Berlin. elapsed counts day boundaries crossed rather than 24-hour spans, and
 * dayStart checks that startOfReviewDay returns the exact instant where reviewDayOf changes.
 */
#include "TestMain.h"
#include "pages/ReviewDay.h"

#include <QTest>

namespace {
// Parses a time without an offset and keeps its wall-clock reading in the named zone, since
// setTimeZone leaves the date and time as they are.
QDateTime at(const char* zone, const char* localTime)
{
    QDateTime local = QDateTime::fromString(QString::fromLatin1(localTime), Qt::ISODate);
    local.setTimeZone(QTimeZone(zone));
    return local;
}

// Reads the text as UTC, for rows that must name one exact instant when the local clock shows a
// time twice or not at all.
QDateTime utc(const char* time)
{
    QDateTime when = QDateTime::fromString(QString::fromLatin1(time), Qt::ISODate);
    when.setTimeSpec(Qt::UTC);
    return when;
}
} // namespace

class TestReviewDay : public QObject {
    Q_OBJECT

private slots:
    void dayOf_data();
    void dayOf();
    void elapsed_data();
    void elapsed();
    void dayStart_data();
    void dayStart();
};

void TestReviewDay::dayOf_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QDate>("day");
    QTest::addRow("a minute before 04:00")
        << QByteArray("Asia/Shanghai") << at("Asia/Shanghai", "2026-05-10T03:59:59")
        << QDate(2026, 5, 9);
    QTest::addRow("04:00 itself") << QByteArray("Asia/Shanghai")
                                  << at("Asia/Shanghai", "2026-05-10T04:00:00")
                                  << QDate(2026, 5, 10);
    QTest::addRow("midnight") << QByteArray("Asia/Shanghai")
                              << at("Asia/Shanghai", "2026-05-10T00:00:00") << QDate(2026, 5, 9);
    QTest::addRow("late evening") << QByteArray("Asia/Shanghai")
                                  << at("Asia/Shanghai", "2026-05-10T23:59:00")
                                  << QDate(2026, 5, 10);
    // 20:30 UTC is 04:30 on May 10 in Shanghai (UTC+8), past the boundary, though the UTC date is
    // still May 9.
    QTest::addRow("by the local clock, not UTC")
        << QByteArray("Asia/Shanghai") << utc("2026-05-09T20:30:00") << QDate(2026, 5, 10);
    // Berlin jumps from 02:00 to 03:00 at 01:00 UTC, so 01:30 UTC reads 03:30 summer time, still
    // before 04:00 and so on March 28.
    QTest::addRow("spring forward, 03:30 summer time")
        << QByteArray("Europe/Berlin") << utc("2026-03-29T01:30:00") << QDate(2026, 3, 28);
    QTest::addRow("spring forward, 04:00 summer time")
        << QByteArray("Europe/Berlin") << utc("2026-03-29T02:00:00") << QDate(2026, 3, 29);
    // 00:30 UTC is 02:30 summer time and 01:30 UTC is 02:30 winter time; both readings fall before
    // 04:00, so both belong to October 24.
    QTest::addRow("fall back, first 02:30")
        << QByteArray("Europe/Berlin") << utc("2026-10-25T00:30:00") << QDate(2026, 10, 24);
    QTest::addRow("fall back, second 02:30")
        << QByteArray("Europe/Berlin") << utc("2026-10-25T01:30:00") << QDate(2026, 10, 24);
    QTest::addRow("fall back, 04:00 winter time")
        << QByteArray("Europe/Berlin") << utc("2026-10-25T03:00:00") << QDate(2026, 10, 25);
}

void TestReviewDay::dayOf()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, when);
    QFETCH(QDate, day);
    QCOMPARE(reviewDayOf(when, QTimeZone(zone)), day.toJulianDay());
}

void TestReviewDay::elapsed_data()
{
    QTest::addColumn<QDateTime>("earlier");
    QTest::addColumn<QDateTime>("later");
    QTest::addColumn<int>("days");
    const char* zone = "Europe/Berlin";
    QTest::addRow("same day, morning and night")
        << at(zone, "2026-05-10T04:00:00") << at(zone, "2026-05-11T03:59:00") << 0;
    QTest::addRow("across 04:00 by a minute")
        << at(zone, "2026-05-10T03:59:00") << at(zone, "2026-05-10T04:00:00") << 1;
    QTest::addRow("evening to next morning")
        << at(zone, "2026-05-10T22:00:00") << at(zone, "2026-05-11T09:00:00") << 1;
    // Only 23 hours pass between the two noons, yet one 04:00 boundary is crossed, so the count is
    // 1; the 25-hour day likewise gives 1.
    QTest::addRow("across the 23-hour day")
        << at(zone, "2026-03-28T12:00:00") << at(zone, "2026-03-29T12:00:00") << 1;
    QTest::addRow("across the 25-hour day")
        << at(zone, "2026-10-24T12:00:00") << at(zone, "2026-10-25T12:00:00") << 1;
    QTest::addRow("a year") << at(zone, "2026-01-05T12:00:00") << at(zone, "2027-01-05T05:00:00")
                            << 365;
}

void TestReviewDay::elapsed()
{
    QFETCH(QDateTime, earlier);
    QFETCH(QDateTime, later);
    QFETCH(int, days);
    QCOMPARE(elapsedReviewDays(earlier, later, QTimeZone("Europe/Berlin")), days);
}

void TestReviewDay::dayStart_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QDateTime>("start");
    QTest::addRow("winter") << QDate(2026, 1, 5) << utc("2026-01-05T03:00:00");
    QTest::addRow("the 23-hour day") << QDate(2026, 3, 29) << utc("2026-03-29T02:00:00");
    QTest::addRow("summer") << QDate(2026, 7, 1) << utc("2026-07-01T02:00:00");
    QTest::addRow("the 25-hour day") << QDate(2026, 10, 25) << utc("2026-10-25T03:00:00");
}

void TestReviewDay::dayStart()
{
    QFETCH(QDate, day);
    QFETCH(QDateTime, start);
    const QTimeZone zone("Europe/Berlin");
    const QDateTime begins = startOfReviewDay(day.toJulianDay(), zone);
    QCOMPARE(begins.toMSecsSinceEpoch(), start.toMSecsSinceEpoch());
    QCOMPARE(reviewDayOf(begins, zone), day.toJulianDay());
    // One millisecond earlier must fall on the previous day, so the returned instant is the first
    // of its day, not just any instant within it.
    QCOMPARE(reviewDayOf(begins.addMSecs(-1), zone), day.toJulianDay() - 1);
}

NUMEMO_TEST_APPLESS_MAIN(TestReviewDay)
#include "tst_reviewday.moc"
