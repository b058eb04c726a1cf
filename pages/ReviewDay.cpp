#include "pages/ReviewDay.h"

qint64 reviewDayOf(const QDateTime& when, const QTimeZone& zone)
{
    // By the wall clock, so that a day of 23 or 25 hours still starts at 04:00.
    const QDateTime local = when.toTimeZone(zone);
    const QDate date =
        local.time() < QTime(kDayStartHour, 0) ? local.date().addDays(-1) : local.date();
    return date.toJulianDay();
}

QDateTime startOfReviewDay(qint64 day, const QTimeZone& zone)
{
    return QDateTime(QDate::fromJulianDay(day), QTime(kDayStartHour, 0), zone);
}

int elapsedReviewDays(const QDateTime& earlier, const QDateTime& later, const QTimeZone& zone)
{
    return static_cast<int>(reviewDayOf(later, zone) - reviewDayOf(earlier, zone));
}
