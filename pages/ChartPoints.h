#pragma once

#include <QList>
#include <QPointF>

// The points of a chart line over runs 1 to n. Beyond `maxPoints` runs, neighbouring runs are
// averaged into one point each, in groups as equal as they can be: the chart is a few hundred
// pixels wide, and more points would only cost drawing time without showing more.
QList<QPointF> chartPoints(const QList<double>& values, int maxPoints);
