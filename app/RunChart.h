#pragma once

#include "app/RunChartModule.h"
#include "pages/RunAxis.h"

#include <QCoreApplication>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

class QFont;
class QWidget;

// The chart of the timed runs on the statistics page. Qt Charts (and the OpenGL libraries it
// needs) is loaded with the chart module when the first chart is made, not at every start of the
// program. Where the module cannot be loaded, a one-line label in the chart's place says so and
// the rest of the page works without it.
class RunChart {
    Q_DECLARE_TR_FUNCTIONS(RunChart)

public:
    // Makes the chart, or the label in its place, as a child of `parent`.
    RunChart(QWidget* parent, const QFont& font);

    // The chart view or the label; owned by the parent.
    QWidget* widget() const { return m_widget; }
    // Whether the chart is there rather than the label.
    bool isDrawn() const { return m_show != nullptr; }

    // Runs along `runs`, values from 0 to `topValue`. Does nothing without the chart.
    void showRuns(const QList<QPointF>& correct, const QList<QPointF>& pace, const RunAxis& runs,
                  double topValue, int valueTicks);

    static QString moduleFileName();
    // Where the module is looked for, first to last: beside the program, then where the build
    // made it, so that tests and benchmarks run from the build tree find it too.
    static QStringList moduleFolders();
    // Looks for the module only in `folder` from the next chart on; an empty text goes back to
    // the usual folders. For tests.
    static void setModuleFolder(const QString& folder);

private:
    QWidget* m_widget = nullptr;
    decltype(&numemo_runchart_show) m_show = nullptr;
};
