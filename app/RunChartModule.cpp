#include "app/RunChartModule.h"

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>

namespace {

// The series in the order numemo_runchart_create adds them.
enum Line { Correct, Pace };

// Up to this many points each get a marker: a line of one point draws nothing, and a few runs
// read better as points. More would crowd into a thick line.
constexpr qsizetype kMarkedPointsAtMost = 40;
constexpr qreal kMarkerSize = 4;

QString translated(const char* text)
{
    return QCoreApplication::translate("RunChart", text);
}

} // namespace

int numemo_runchart_interface()
{
    return kRunChartInterface;
}

QWidget* numemo_runchart_create(QWidget* parent, const QFont& font)
{
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setFont(font);
    chart->legend()->setFont(font);
    chart->legend()->setAlignment(Qt::AlignTop);

    auto* correct = new QLineSeries(chart);
    correct->setName(translated("正确位数"));
    auto* pace = new QLineSeries(chart);
    pace->setName(translated("每分钟记住位数"));
    chart->addSeries(correct);
    chart->addSeries(pace);

    auto* runAxis = new QValueAxis(chart);
    runAxis->setLabelFormat(QStringLiteral("%d"));
    runAxis->setLabelsFont(font);
    auto* valueAxis = new QValueAxis(chart);
    valueAxis->setLabelFormat(QStringLiteral("%d"));
    valueAxis->setLabelsFont(font);
    chart->addAxis(runAxis, Qt::AlignBottom);
    chart->addAxis(valueAxis, Qt::AlignLeft);
    for (QLineSeries* series : {correct, pace}) {
        series->attachAxis(runAxis);
        series->attachAxis(valueAxis);
        series->setMarkerSize(kMarkerSize);
    }
    // Labels on whole runs only: the run of a tick is a multiple of the interval.
    runAxis->setTickType(QValueAxis::TicksDynamic);
    runAxis->setTickAnchor(0);

    // The view owns the chart from here on. Made with its chart: a view made without one makes a
    // chart of its own, which setChart() would let go of and leak.
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

void numemo_runchart_show(QWidget* view, const QList<QPointF>& correct, const QList<QPointF>& pace,
                          double firstRun, double lastRun, int runTickInterval, double topValue,
                          int valueTicks)
{
    auto* chartView = qobject_cast<QChartView*>(view);
    if (!chartView)
        return;
    QChart* chart = chartView->chart();
    const QList<QAbstractSeries*> series = chart->series();
    const QList<QAbstractAxis*> runAxes = chart->axes(Qt::Horizontal);
    const QList<QAbstractAxis*> valueAxes = chart->axes(Qt::Vertical);
    if (series.size() != 2 || runAxes.size() != 1 || valueAxes.size() != 1)
        return;
    // One call each: appending point by point lays the chart out again at every point.
    const QList<QPointF>* pointsOf[] = {&correct, &pace};
    for (const Line line : {Correct, Pace}) {
        auto* lineSeries = static_cast<QLineSeries*>(series[line]);
        lineSeries->replace(*pointsOf[line]);
        lineSeries->setPointsVisible(pointsOf[line]->size() <= kMarkedPointsAtMost);
    }
    auto* runAxis = static_cast<QValueAxis*>(runAxes[0]);
    auto* valueAxis = static_cast<QValueAxis*>(valueAxes[0]);
    runAxis->setRange(firstRun, lastRun);
    runAxis->setTickInterval(runTickInterval);
    valueAxis->setRange(0, topValue);
    valueAxis->setTickCount(valueTicks);
}
