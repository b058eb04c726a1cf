#include "pages/WeightedDraw.h"

#include "common/Random.h"
#include "pages/CodeCells.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kSlowestWeight = 1000000;
}

QList<int> drawWeights(const QHash<QString, double>& medianByCode)
{
    const QStringList& codes = allCodes();
    double slowest = 0;
    for (const QString& code : codes)
        slowest = std::max(slowest, medianByCode.value(code, 0));
    QList<int> weights;
    weights.reserve(codes.size());
    for (const QString& code : codes) {
        if (slowest <= 0) {
            weights.append(1);
            continue;
        }
        const auto found = medianByCode.constFind(code);
        const double median = found == medianByCode.cend() ? slowest : *found;
        weights.append(
            std::max(1, static_cast<int>(std::lround(median / slowest * kSlowestWeight))));
    }
    return weights;
}

QString weightedRandomCode(const QHash<QString, double>& medianByCode)
{
    const QList<int> weights = drawWeights(medianByCode);
    int total = 0;
    for (int weight : weights)
        total += weight;
    int drawn = Random(total);
    for (qsizetype i = 0; i < weights.size(); ++i) {
        if (drawn < weights[i])
            return allCodes()[i];
        drawn -= weights[i];
    }
    return allCodes().constLast();
}
