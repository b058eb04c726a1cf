/*
 * Turns measured values into a range for a colour scale and places single values on it:
 * robustRange sorts its own copy and takes the 5th and 95th percentiles, which scalePosition then
 * maps to 0..1.
 */
#include "pages/ColourScale.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLowFraction = 0.05;
constexpr double kHighFraction = 0.95;

// The value at `fraction` of the way through sorted values, between the two nearest.
double percentile(const QList<double>& sorted, double fraction)
{
    // Example: 11 sorted values at 0.05 give rank 0.5, halfway between the first two; with one
    // value `above` is clamped to 0.
    const double rank = fraction * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<qsizetype>(std::floor(rank));
    const qsizetype above = std::min(below + 1, sorted.size() - 1);
    const double share = rank - static_cast<double>(below);
    return sorted[below] + share * (sorted[above] - sorted[below]);
}

} // namespace

ScaleRange robustRange(QList<double> values)
{
    if (values.isEmpty())
        return {};
    std::sort(values.begin(), values.end());
    return ScaleRange{percentile(values, kLowFraction), percentile(values, kHighFraction)};
}

double scalePosition(double value, const ScaleRange& range)
{
    const double span = range.high - range.low;
    if (span <= 0)
        return 0;
    return std::clamp((value - range.low) / span, 0.0, 1.0);
}
