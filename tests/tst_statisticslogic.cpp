/*
 * Tests the plain functions behind the statistics chart. runAxis and runTicks place whole-run
 * ticks on the run axis within a tick budget. robustRange picks a colour range that ignores stray
 * extremes, and scalePosition maps a value into it as 0 to 1. Each case is a data row with exact
 * numbers, and no application object is made.
 */
#include "TestMain.h"
#include "pages/ColourScale.h"
#include "pages/RunAxis.h"

#include <QTest>

// The plain functions behind the statistics page's chart axis and grid colours.
class TestStatisticsLogic : public QObject {
    Q_OBJECT

private slots:
    void runAxisTicksOnWholeRuns_data();
    void runAxisTicksOnWholeRuns();
    void robustRange_data();
    void robustRange();
    void scalePosition_data();
    void scalePosition();
};

void TestStatisticsLogic::runAxisTicksOnWholeRuns_data()
{
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("maxTicks");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("last");
    QTest::addColumn<QList<int>>("ticks");
    // With no run or one run, the axis spans 0.5 to 1.5, so the single tick 1 sits in its middle.
    QTest::addRow("no run yet") << 0 << 8 << 0.5 << 1.5 << QList<int>{1};
    QTest::addRow("one run in the middle") << 1 << 8 << 0.5 << 1.5 << QList<int>{1};
    QTest::addRow("two runs") << 2 << 8 << 1.0 << 2.0 << QList<int>{1, 2};
    QTest::addRow("seven runs, each labelled")
        << 7 << 8 << 1.0 << 7.0 << QList<int>{1, 2, 3, 4, 5, 6, 7};
    QTest::addRow("eight runs fill the ticks")
        << 8 << 8 << 1.0 << 8.0 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
    // Nine runs exceed eight ticks, so the step rises to 2. Across the rows the step goes 1, 2, 5,
    // 10 and 500 as runs grow.
    QTest::addRow("nine runs, every second") << 9 << 8 << 1.0 << 9.0 << QList<int>{2, 4, 6, 8};
    QTest::addRow("seven runs on a narrow axis") << 7 << 6 << 1.0 << 7.0 << QList<int>{2, 4, 6};
    QTest::addRow("forty runs, every fifth")
        << 40 << 8 << 1.0 << 40.0 << QList<int>{5, 10, 15, 20, 25, 30, 35, 40};
    // 41 runs at a step of 5 still give eight ticks, 5 to 40. 45 runs would need nine, so the next
    // row steps by 10.
    QTest::addRow("forty-one runs, still every fifth")
        << 41 << 8 << 1.0 << 41.0 << QList<int>{5, 10, 15, 20, 25, 30, 35, 40};
    QTest::addRow("forty-five runs, every tenth")
        << 45 << 8 << 1.0 << 45.0 << QList<int>{10, 20, 30, 40};
    QTest::addRow("2000 runs") << 2000 << 8 << 1.0 << 2000.0 << QList<int>{500, 1000, 1500, 2000};
    // With room for one tick, only the last run is labelled.
    QTest::addRow("no room for more than one") << 5 << 1 << 1.0 << 5.0 << QList<int>{5};
}

void TestStatisticsLogic::runAxisTicksOnWholeRuns()
{
    QFETCH(int, runs);
    QFETCH(int, maxTicks);
    const RunAxis axis = runAxis(runs, maxTicks);
    QTEST(axis.first, "first");
    QTEST(axis.last, "last");
    QTEST(runTicks(axis), "ticks");
    // Checked on every row: a budget below one still allows a single tick.
    QVERIFY(runTicks(axis).size() <= std::max(1, maxTicks));
}

void TestStatisticsLogic::robustRange_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addRow("none") << QList<double>{} << 0.0 << 0.0;
    QTest::addRow("one") << QList<double>{1400} << 1400.0 << 1400.0;
    // 1000 and 3000 give 1100 and 2900, 5% of the 2000 span in from each end.
    QTest::addRow("two, between them") << QList<double>{1000, 3000} << 1100.0 << 2900.0;
    QTest::addRow("order does not matter") << QList<double>{3000, 1000} << 1100.0 << 2900.0;
    QList<double> eleven;
    for (int i = 0; i <= 10; ++i)
        eleven.append(1000 + 100 * i);
    // 1000 to 2000 in steps of 100 gives 1050 to 1950, again 5% of the span in from each end.
    QTest::addRow("eleven evenly spaced") << eleven << 1050.0 << 1950.0;
    // Twenty codes from 1.0 to 2.9 s and one left for a minute: the scale ends at the slowest
    // of the twenty, not at the minute.
    QList<double> withOutlier;
    for (int i = 0; i < 20; ++i)
        withOutlier.append(1000 + 100 * i);
    withOutlier.append(60000);
    QTest::addRow("one slow code") << withOutlier << 1100.0 << 2900.0;
    QList<double> withFastOutlier = withOutlier;
    withFastOutlier.last() = 10;
    // Swapping the slow outlier for 10 gives 1000 to 2800, so a stray fast value is trimmed like a
    // slow one.
    QTest::addRow("one fast code") << withFastOutlier << 1000.0 << 2800.0;
}

void TestStatisticsLogic::robustRange()
{
    QFETCH(QList<double>, values);
    const ScaleRange range = ::robustRange(values);
    QTEST(range.low, "low");
    QTEST(range.high, "high");
}

void TestStatisticsLogic::scalePosition_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("position");
    QTest::addRow("at the low end") << 1000.0 << 1000.0 << 3000.0 << 0.0;
    // The position is (value − low) / (high − low): 2000 in 1000 to 3000 gives 0.5.
    QTest::addRow("in the middle") << 2000.0 << 1000.0 << 3000.0 << 0.5;
    QTest::addRow("at the high end") << 3000.0 << 1000.0 << 3000.0 << 1.0;
    QTest::addRow("below, clamped") << 10.0 << 1000.0 << 3000.0 << 0.0;
    QTest::addRow("above, clamped") << 60000.0 << 1000.0 << 3000.0 << 1.0;
    // A range of zero width gives 0 rather than dividing by zero.
    QTest::addRow("empty range") << 1400.0 << 1400.0 << 1400.0 << 0.0;
}

void TestStatisticsLogic::scalePosition()
{
    QFETCH(double, value);
    QFETCH(double, low);
    QFETCH(double, high);
    QTEST(::scalePosition(value, ScaleRange{low, high}), "position");
}

NUMEMO_TEST_APPLESS_MAIN(TestStatisticsLogic)
#include "tst_statisticslogic.moc"
