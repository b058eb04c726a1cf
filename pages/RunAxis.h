#pragma once

#include <QList>

// The run axis of the chart of timed runs. Runs are whole, so its labels are too: a tick sits
// on every run, or on every second, fifth, tenth… run when there are too many to label each.
struct RunAxis {
    double first = 0;     // where the axis begins
    double last = 0;      // where it ends
    int tickInterval = 1; // ticks at the multiples of this between first and last
};

// The axis for `runs` runs with at most `maxTicks` ticks. Runs count from 1; one run (or none)
// sits in the middle of the axis, where its point can be seen whole.
RunAxis runAxis(int runs, int maxTicks);

// The runs at which the axis has its ticks, first to last.
QList<int> runTicks(const RunAxis& axis);
