#include "pages/ChartPoints.h"

QList<QPointF> chartPoints(const QList<double>& values, int maxPoints)
{
    QList<QPointF> points;
    const qsizetype count = values.size();
    if (count == 0 || maxPoints < 1)
        return points;
    const qsizetype groups = std::min<qsizetype>(count, maxPoints);
    points.reserve(groups);
    for (qsizetype group = 0; group < groups; ++group) {
        const qsizetype first = group * count / groups;
        const qsizetype end = (group + 1) * count / groups;
        double sum = 0;
        for (qsizetype i = first; i < end; ++i)
            sum += values[i];
        // Runs are numbered from 1; a group sits at the middle of the runs it holds.
        points.append(QPointF((first + end - 1) / 2.0 + 1, sum / (end - first)));
    }
    return points;
}
