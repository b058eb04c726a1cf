/*
 * Reduces each code's reveal times to the median of its latest few, then ranks the codes by that
 * figure, slowest first.
 */
#include "pages/RevealMedian.h"

#include "pages/CodeCells.h"
#include "store/RecordsStore.h"

#include <algorithm>

std::optional<double> medianOfRecent(const QList<qint64>& millisecondsOldestFirst)
{
    if (millisecondsOldestFirst.isEmpty())
        return std::nullopt;
    // Keeps the last kRecentReveals times. For seven times this starts at index 2; for three, max
    // clamps the start to 0.
    QList<qint64> recent = millisecondsOldestFirst.mid(
        std::max<qsizetype>(0, millisecondsOldestFirst.size() - kRecentReveals));
    std::sort(recent.begin(), recent.end());
    const qsizetype middle = recent.size() / 2;
    if (recent.size() % 2 == 1)
        return static_cast<double>(recent[middle]);
    // For 100, 200, 300 and 900 ms the middle index is 2, giving (200 + 300) / 2.0 = 250.
    return (recent[middle - 1] + recent[middle]) / 2.0;
}

QList<CodeMedian> slowestCodes(const QList<CodeTiming>& timings, int count)
{
    QList<CodeMedian> medians;
    for (const CodeTiming& timing : timings) {
        // A code with no reveal times has no median and is left out of the ranking.
        if (const std::optional<double> median = medianOfRecent(timing.lastMilliseconds))
            medians.append(CodeMedian{timing.code, *median});
    }
    const QStringList& order = allCodes();
    std::sort(medians.begin(), medians.end(), [&order](const CodeMedian& a, const CodeMedian& b) {
        if (a.medianMs != b.medianMs)
            return a.medianMs > b.medianMs;
        // Ties fall back to each code's position in allCodes(), which indexOf finds by a linear
        // search.
        return order.indexOf(a.code) < order.indexOf(b.code);
    });
    if (medians.size() > count)
        medians.resize(count);
    return medians;
}
