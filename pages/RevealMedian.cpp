#include "RevealMedian.h"

#include <algorithm>

std::optional<double> medianOfRecent(const QList<qint64>& millisecondsOldestFirst)
{
    if (millisecondsOldestFirst.isEmpty())
        return std::nullopt;
    QList<qint64> recent = millisecondsOldestFirst.mid(
        std::max<qsizetype>(0, millisecondsOldestFirst.size() - kRecentReveals));
    std::sort(recent.begin(), recent.end());
    const qsizetype middle = recent.size() / 2;
    if (recent.size() % 2 == 1)
        return static_cast<double>(recent[middle]);
    return (recent[middle - 1] + recent[middle]) / 2.0;
}
