#pragma once

#include <QList>

// The span of values that a colour scale runs over: below `low` everything has the first
// colour, above `high` the last.
struct ScaleRange {
    double low = 0;
    double high = 0;
};

// The 5th to the 95th percentile of `values` (linear between neighbouring values), so that one
// code far slower or faster than the rest does not squeeze all others into one colour. Empty
// values give an empty range at 0.
ScaleRange robustRange(QList<double> values);

// Where `value` sits on the range, from 0 at `low` to 1 at `high`, clamped; 0 on an empty range.
double scalePosition(double value, const ScaleRange& range);
