#pragma once

#include <QDateTime>
#include <QTimeZone>

// Review days: a day starts at 04:00 local time, so a late evening's reviews count to the day
// they began in. A day is numbered by the Julian day of its calendar date.

inline constexpr int kDayStartHour = 4;

// The review day that `when` falls in, by the wall clock of `zone`.
qint64 reviewDayOf(const QDateTime& when, const QTimeZone& zone = QTimeZone::systemTimeZone());

// The moment `day` starts (04:00 by the wall clock of `zone`).
QDateTime startOfReviewDay(qint64 day, const QTimeZone& zone = QTimeZone::systemTimeZone());

// Whole review days from `earlier` to `later`; 0 within one day.
int elapsedReviewDays(const QDateTime& earlier, const QDateTime& later,
                      const QTimeZone& zone = QTimeZone::systemTimeZone());
