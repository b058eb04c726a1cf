#pragma once

#include <QList>
#include <QString>

#include <optional>

struct CodeTiming;

// How many of a code's latest reveal times its figure is taken from: enough to smooth one slip,
// few enough to follow the trainee's progress.
inline constexpr int kRecentReveals = 5;

// The median of the last kRecentReveals times (oldest first), the mean of the middle two for an
// even count; nothing when there are none.
std::optional<double> medianOfRecent(const QList<qint64>& millisecondsOldestFirst);

struct CodeMedian {
    QString code;
    double medianMs = 0;
};

// The `count` codes with the longest medians, slowest first; equal ones in grid order.
QList<CodeMedian> slowestCodes(const QList<CodeTiming>& timings, int count);
