/*
 * Checks the code grid and the weighted draw of codes by reveal time. The grid places 110 distinct
 * codes, with the one-digit codes on row 0 and the two-digit codes below, and codeAt and cellOf
 * must map back and forth. medianOfRecent reduces a code's reveal times to one median, and
 * drawWeights turns a map of medians into one weight per grid code. codeDrawnByWeights picks a
 * code by those weights, and the last test counts many such draws against the weights with a
 * chi-square check.
 */
#include "TestMain.h"
#include "common/Random.h"
#include "pages/CodeCells.h"
#include "pages/RevealMedian.h"
#include "pages/WeightedDraw.h"

#include <QHash>
#include <QTest>

using Medians = QHash<QString, double>;

class TestWeightedDraw : public QObject {
    Q_OBJECT

private slots:
    void gridHoldsEachCodeOnce_data();
    void gridHoldsEachCodeOnce();
    void gridHasEveryCode();
    void medianOfRecent_data();
    void medianOfRecent();
    void weights_data();
    void weights();
    void drawFollowsTheWeights_data();
    void drawFollowsTheWeights();
};

void TestWeightedDraw::gridHoldsEachCodeOnce_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("code");
    QTest::addRow("first one-digit code") << 0 << 0 << "0";
    QTest::addRow("last one-digit code") << 0 << 9 << "9";
    // Row r ≥ 1 holds the codes whose tens digit is r − 1: row 1, column 7 is 07 and row 4, column
    // 7 is 37.
    QTest::addRow("leading zero") << 1 << 7 << "07";
    QTest::addRow("middle") << 4 << 7 << "37";
    QTest::addRow("last") << 10 << 9 << "99";
    // Outside the grid codeAt gives an empty string, and that empty code maps to no cell.
    QTest::addRow("below the grid") << 11 << 0 << "";
    QTest::addRow("left of the grid") << 3 << -1 << "";
}

void TestWeightedDraw::gridHoldsEachCodeOnce()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, code);
    QCOMPARE(codeAt(row, column), code);
    const std::optional<GridCell> cell = cellOf(code);
    QCOMPARE(cell.has_value(), !code.isEmpty());
    if (cell) {
        QCOMPARE(cell->row, row);
        QCOMPARE(cell->column, column);
    }
}

void TestWeightedDraw::gridHasEveryCode()
{
    const QStringList& codes = allCodes();
    QCOMPARE(codes.size(), 110);
    // 110 = 10 one-digit codes + 100 two-digit codes, all distinct.
    QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), 110);
    QVERIFY(!cellOf("100"));
    QVERIFY(!cellOf("a"));
    QVERIFY(!cellOf(""));
}

void TestWeightedDraw::medianOfRecent_data()
{
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<double>("median");
    QTest::addRow("none") << QList<qint64>{} << -1.0;
    QTest::addRow("one") << QList<qint64>{1400} << 1400.0;
    // An even count takes the mean of the two middle values: (1000 + 2000) / 2 = 1500.
    QTest::addRow("two, the mean") << QList<qint64>{1000, 2000} << 1500.0;
    QTest::addRow("five, unsorted") << QList<qint64>{900, 100, 500, 300, 700} << 500.0;
    // Only the last five, 100 to 500, count; the two 9000s are dropped, and the median is 300.
    QTest::addRow("seven, only the last five")
        << QList<qint64>{9000, 9000, 100, 200, 300, 400, 500} << 300.0;
}

void TestWeightedDraw::medianOfRecent()
{
    QFETCH(QList<qint64>, times);
    QFETCH(double, median);
    const std::optional<double> found = ::medianOfRecent(times);
    QCOMPARE(found.value_or(-1.0), median);
}

void TestWeightedDraw::weights_data()
{
    QTest::addColumn<Medians>("medians");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("weight");
    // With 37 the slowest at 4000, weights scale as median / 4000 × 1000000: 07 gets 1000 / 4000 →
    // 250000 and 7 gets 2000 / 4000 → 500000.
    const Medians some{{"37", 4000}, {"07", 1000}, {"7", 2000}};
    QTest::addRow("the slowest") << some << "37" << 1000000;
    QTest::addRow("a quarter of the slowest") << some << "07" << 250000;
    QTest::addRow("\"7\" is not \"07\"") << some << "7" << 500000;
    // A code with no median weighs as much as the slowest revealed one.
    QTest::addRow("never revealed weighs as the slowest") << some << "99" << 1000000;
    QTest::addRow("nothing revealed: all the same") << Medians{} << "5" << 1;
    // A median of 0 would scale to weight 0; the expected weight of 1 keeps every code drawable.
    QTest::addRow("a tiny time still has a chance")
        << Medians{{"37", 3600000}, {"1", 0}} << "1" << 1;
}

void TestWeightedDraw::weights()
{
    QFETCH(Medians, medians);
    QFETCH(QString, code);
    QFETCH(int, weight);
    const QList<int> weights = drawWeights(medians);
    QCOMPARE(weights.size(), 110);
    QCOMPARE(weights[allCodes().indexOf(code)], weight);
}

void TestWeightedDraw::drawFollowsTheWeights_data()
{
    QTest::addColumn<Medians>("medians");
    Medians spread;
    for (int i = 0; i < 100; ++i)
        spread.insert(allCodes()[i], 500 + 50 * i); // the last ten never revealed
    QTest::addRow("nothing revealed") << Medians{};
    QTest::addRow("times spread, ten never revealed") << spread;
    QTest::addRow("one slow code among fast ones")
        << Medians{{"37", 9000}, {"0", 300}, {"00", 300}, {"99", 600}};
}

void TestWeightedDraw::drawFollowsTheWeights()
{
    QFETCH(Medians, medians);
    const QList<int> weights = drawWeights(medians);
    double total = 0;
    for (int weight : weights)
        total += weight;
    // A fixed seed, so the draw sequence and the statistic are the same on every run.
    Randomize(20261213);
    constexpr int kDraws = 220000;
    QHash<QString, int> counts;
    for (int i = 0; i < kDraws; ++i)
        ++counts[codeDrawnByWeights(weights)];
    double chiSquare = 0;
    for (int i = 0; i < weights.size(); ++i) {
        // With nothing revealed all 110 weights are 1, so each code expects 220000 / 110 = 2000
        // draws; weights of at least 1 keep this divisor above zero.
        const double expected = weights[i] / total * kDraws;
        const double difference = counts.value(allCodes()[i]) - expected;
        chiSquare += difference * difference / expected;
    }
    // 109 degrees of freedom: 160 is beyond the 0.1% tail of a draw with these chances.
    QVERIFY2(chiSquare < 160, qPrintable(QString::number(chiSquare)));
}

NUMEMO_TEST_GUILESS_MAIN(TestWeightedDraw)
#include "tst_weighteddraw.moc"
