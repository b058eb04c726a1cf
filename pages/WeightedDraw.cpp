/*
 * Turns each code's median reveal time into an integer weight, in the order of allCodes(), and
 * draws a code with chance in proportion to its weight, so slower codes come up more often.
 */
#include "pages/WeightedDraw.h"

#include "common/Random.h"
#include "pages/CodeCells.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kSlowestWeight = 1000000;
constexpr double kNeverRevealed = -1;
} // namespace

QList<int> drawWeights(const QHash<QString, double>& medianByCode)
{
    // One look-up per code: hashing the 110 codes is most of what a draw costs.
    const QStringList& codes = allCodes();
    QList<double> medians;
    medians.reserve(codes.size());
    double slowest = 0;
    for (const QString& code : codes) {
        const auto found = medianByCode.constFind(code);
        medians.append(found == medianByCode.cend() ? kNeverRevealed : *found);
        // Starting from 0 means the negative never-revealed mark never becomes the slowest.
        slowest = std::max(slowest, medians.constLast());
    }
    QList<int> weights;
    weights.reserve(codes.size());
    for (double median : std::as_const(medians)) {
        // With no positive median at all, every code weighs 1 and the draw is even.
        if (slowest <= 0) {
            weights.append(1);
            continue;
        }
        if (median == kNeverRevealed)
            median = slowest;
        // For example, with the slowest at 4000 ms a 1000 ms median weighs 250,000; the floor of 1
        // keeps even the fastest code drawable.
        weights.append(
            std::max(1, static_cast<int>(std::lround(median / slowest * kSlowestWeight))));
    }
    return weights;
}

QString codeDrawnByWeights(const QList<int>& weights)
{
    int total = 0;
    for (int weight : weights)
        total += weight;
    int drawn = Random(total);
    for (qsizetype i = 0; i < weights.size(); ++i) {
        // Walks the weights as consecutive spans: with weights {1, 3}, a drawn 2 passes the first
        // and lands in the second.
        if (drawn < weights[i])
            return allCodes()[i];
        drawn -= weights[i];
    }
    return allCodes().constLast();
}

QString weightedRandomCode(const QHash<QString, double>& medianByCode)
{
    return codeDrawnByWeights(drawWeights(medianByCode));
}
