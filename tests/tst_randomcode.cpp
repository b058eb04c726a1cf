/*
 * Checks the distribution of RandomCode with a chi-square test over a seeded run, and that
 * Random(n) stays between 0 and n − 1.
 */
#include "TestMain.h"
#include "common/Random.h"
#include "common/RandomCode.h"

#include <QHash>
#include <QTest>

class TestRandomCode : public QObject {
    Q_OBJECT

private slots:
    void drawsTheHundredAndTenCodesWithTheirChances();
    void randomStaysInRange();
};

// The 110 codes with the chance of each.
static QHash<QString, double> expectedChances()
{
    QHash<QString, double> chances;
    // There are ninety two-digit codes at 1/100 each, and twenty one-digit codes, bare and with a
    // leading zero, at 1/200 each, so 0.9 + 0.1 sums to 1.
    for (int a = 10; a < 100; ++a)
        chances.insert(QString::number(a), 1.0 / 100);
    for (int a = 0; a < 10; ++a) {
        chances.insert(QString::number(a), 1.0 / 200);
        chances.insert("0" + QString::number(a), 1.0 / 200);
    }
    return chances;
}

void TestRandomCode::drawsTheHundredAndTenCodesWithTheirChances()
{
    const QHash<QString, double> chances = expectedChances();
    QCOMPARE(chances.size(), 110);
    Randomize(20261212);
    // With 220000 draws, each two-digit code is expected 2200 times and each other code 1100
    // times.
    constexpr int kDraws = 220000;
    QHash<QString, int> counts;
    for (int i = 0; i < kDraws; ++i) {
        const QString code = RandomCode();
        // Any code outside the 110 fails at once, naming the code.
        QVERIFY2(chances.contains(code), qPrintable(code));
        ++counts[code];
    }
    double chiSquare = 0;
    for (auto it = chances.cbegin(); it != chances.cend(); ++it) {
        // A code never drawn still counts, with a difference equal to its whole expected value.
        const double expected = it.value() * kDraws;
        const double difference = counts.value(it.key()) - expected;
        chiSquare += difference * difference / expected;
    }
    // 109 degrees of freedom: 160 is beyond the 0.1% tail of a fair draw.
    QVERIFY2(chiSquare < 160, qPrintable(QString::number(chiSquare)));
}

void TestRandomCode::randomStaysInRange()
{
    Randomize(1);
    for (int n : {1, 2, 4, 100}) {
        for (int i = 0; i < 1000; ++i) {
            const int r = Random(n);
            QVERIFY(r >= 0 && r < n);
        }
    }
    // Random(0) returns 0, although 0 lies outside the empty range.
    QCOMPARE(Random(0), 0);
}

NUMEMO_TEST_GUILESS_MAIN(TestRandomCode)
#include "tst_randomcode.moc"
