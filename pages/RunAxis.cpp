#include "pages/RunAxis.h"

#include <cmath>

namespace {

// The steps 1, 2, 5, 10, 20, 50, …: the counts that people read at a glance.
int roundStep(int index)
{
    constexpr int kMantissas[] = {1, 2, 5};
    int step = kMantissas[index % 3];
    for (int decade = 0; decade < index / 3; ++decade)
        step *= 10;
    return step;
}

int ticksBetween(double first, double last, int interval)
{
    return static_cast<int>(std::floor(last / interval) - std::ceil(first / interval)) + 1;
}

} // namespace

RunAxis runAxis(int runs, int maxTicks)
{
    if (runs <= 1)
        return RunAxis{0.5, 1.5, 1};
    RunAxis axis{1, static_cast<double>(runs), 1};
    // Steps up to 500,000,000: more than any count of runs, and all within an int.
    for (int index = 0; index < 27; ++index) {
        axis.tickInterval = roundStep(index);
        if (ticksBetween(axis.first, axis.last, axis.tickInterval) <= std::max(1, maxTicks))
            break;
    }
    return axis;
}

QList<int> runTicks(const RunAxis& axis)
{
    QList<int> ticks;
    const int interval = std::max(1, axis.tickInterval);
    for (int run = static_cast<int>(std::ceil(axis.first / interval)) * interval; run <= axis.last;
         run += interval)
        ticks.append(run);
    return ticks;
}
