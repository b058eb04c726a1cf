#pragma once

#include <QList>
#include <QPointF>
#include <QtGlobal>

class QFont;
class QWidget;

// The functions of the chart module (libnumemo-runchart.so), which alone links Qt Charts, so
// that the program starts without loading it. Only Qt's own types cross the boundary; the
// loader resolves these names by hand (see RunChart).

// Raised whenever a signature below changes, so that a module left over from another build is
// refused instead of being called with the wrong arguments.
inline constexpr int kRunChartInterface = 2;

extern "C" {

Q_DECL_EXPORT int numemo_runchart_interface();

// A chart view child of `parent` with the two lines of the timed runs, empty, in `font`.
Q_DECL_EXPORT QWidget* numemo_runchart_create(QWidget* parent, const QFont& font);

// Shows the points in a view made by numemo_runchart_create: runs from `firstRun` to `lastRun`
// with a tick at every multiple of `runTickInterval`, values from 0 to `topValue` with
// `valueTicks` ticks.
Q_DECL_EXPORT void numemo_runchart_show(QWidget* view, const QList<QPointF>& correct,
                                        const QList<QPointF>& pace, double firstRun, double lastRun,
                                        int runTickInterval, double topValue, int valueTicks);
}
