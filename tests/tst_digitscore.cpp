/*
 * Checks the digit-scoring, pace and chart-thinning helpers with Qt data-driven tests, where each
 * _data method fills a table and its slot fetches one row at a time and compares the helper's
 * result with it. scoreDigits is held to a place-by-place comparison of the answer against the
 * question, in which blanks, line breaks and foreign characters each take up a position.
 * digitsPerMinute is held to a per-minute rate, and chartPoints to averaging neighbouring values
 * into at most a given number of points.
 */
#include "TestMain.h"
#include "pages/ChartPoints.h"
#include "pages/DigitScore.h"

#include <QTest>

// Registers QList<TextSpan> with the meta-type system so it can be a QTest column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(QList<TextSpan>)

class TestDigitScore : public QObject {
    Q_OBJECT

private slots:
    void scoresPlaceByPlace_data();
    void scoresPlaceByPlace();
    void pace_data();
    void pace();
    void chartPointsAverageNeighbours_data();
    void chartPointsAverageNeighbours();
};

namespace {
// Builds spans one unit long, one per position, so a row can list wrong places as plain indexes:
// at({2, 3}) gives {2, 1} and {3, 1}, and at({}) means nothing is marked.
QList<TextSpan> at(std::initializer_list<int> positions)
{
    QList<TextSpan> spans;
    for (int position : positions)
        spans.append(TextSpan{position, 1});
    return spans;
}
} // namespace

void TestDigitScore::scoresPlaceByPlace_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("correct");
    QTest::addColumn<QList<TextSpan>>("wrong");
    QTest::addRow("all right") << "37079"
                               << "37079" << 5 << at({});
    QTest::addRow("empty answer") << "37079"
                                  << "" << 0 << at({});
    QTest::addRow("empty question") << ""
                                    << "12" << 0 << at({0, 1});
    QTest::addRow("one wrong") << "37079"
                               << "37179" << 4 << at({2});
    // Traced: in 6526 against "65 26", places 0 and 1 match, the blank at 2 meets '2', the '2' at
    // 3 meets '6', and the '6' at 4 lies past the question, so 2 are right and 2, 3 and 4 are
    // marked.
    QTest::addRow("a blank takes its place, as the verdict compares")
        << "6526"
        << "65 26" << 2 << at({2, 3, 4});
    // Every answer character sits one place to the right of its digit, so no place matches, and
    // the fifth character is marked as extra.
    QTest::addRow("a leading blank moves every digit") << "3707"
                                                       << " 3707" << 0 << at({0, 1, 2, 3, 4});
    QTest::addRow("a line break takes its place") << "3707"
                                                  << "37\n07" << 2 << at({2, 3, 4});
    QTest::addRow("a line break after the digits is one character too many") << "3707"
                                                                             << "3707\n"
                                                                             << 4 << at({4});
    QTest::addRow("blanks for the digits not remembered") << "370791"
                                                          << "37  91" << 4 << at({2, 3});
    // Places the answer never reaches are neither counted nor marked, so a short answer loses only
    // the digits it lacks.
    QTest::addRow("short answer") << "370791"
                                  << "370" << 3 << at({});
    QTest::addRow("extra digits count nothing and are marked") << "3707"
                                                               << "370712" << 4 << at({4, 5});
    // The answer is not realigned. Places 2 to 4 hold 4, 5 and 6 against 3, 4 and 5, and the
    // question's last place goes unanswered and unmarked.
    QTest::addRow("a dropped digit shifts the rest") << "123456"
                                                     << "12456" << 2 << at({2, 3, 4});
    QTest::addRow("a letter is wrong in its place") << "1234"
                                                    << "12a4" << 3 << at({2});
    QTest::addRow("a full-width digit is not the digit") << "1234"
                                                         << "12３4" << 3 << at({2});
    QTest::addRow("an ideographic space takes its place") << "1234"
                                                          << "12\u30003 4" << 2 << at({2, 3, 4, 5});
    // Places are compared by character but marked in UTF-16 units. The emoji fills one place
    // against '2', so "34" still lines up with the question's last two digits for 3 right, and its
    // mark is the single span starting at unit 1 and two units long.
    QTest::addRow("a character outside the BMP is one wrong place")
        << "1234" << QString("1") + QString::fromUcs4(U"\U0001F600") + "34" << 3
        << QList<TextSpan>{{1, 2}};
}

void TestDigitScore::scoresPlaceByPlace()
{
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(int, correct);
    QFETCH(QList<TextSpan>, wrong);
    const DigitScore score = scoreDigits(question, answer);
    QCOMPARE(score.correct, correct);
    QCOMPARE(score.wrong, wrong);
    // Every digit right and nothing marked exactly when the verdict is "remembered".
    QCOMPARE(score.correct == question.size() && score.wrong.isEmpty(), answer == question);
}

void TestDigitScore::pace_data()
{
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<double>("perMinute");
    // 10 right in 30 seconds is 10 / 30 * 60 = 20 a minute.
    QTest::addRow("half a minute") << 10 << 30 << 20.0;
    QTest::addRow("two minutes") << 40 << 120 << 20.0;
    QTest::addRow("nothing right") << 0 << 60 << 0.0;
    // 4 right in 0 seconds is scored as 4 in one second, which gives 240 a minute.
    QTest::addRow("no time counts as a second") << 4 << 0 << 240.0;
}

void TestDigitScore::pace()
{
    QFETCH(int, correct);
    QFETCH(int, seconds);
    QFETCH(double, perMinute);
    QCOMPARE(digitsPerMinute(correct, seconds), perMinute);
}

void TestDigitScore::chartPointsAverageNeighbours_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("maxPoints");
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addRow("none") << QList<double>{} << 10 << QList<QPointF>{};
    QTest::addRow("fewer than the most: each run")
        << QList<double>{5, 7, 9} << 10 << QList<QPointF>{{1, 5}, {2, 7}, {3, 9}};
    QTest::addRow("pairs") << QList<double>{1, 3, 5, 7} << 2 << QList<QPointF>{{1.5, 2}, {3.5, 6}};
    // Five values into two points split as 2 then 3. The x of a point is the mean of its values'
    // one-based places, so the first group gives (1.5, 1.5), and places 3, 4 and 5 with values 3,
    // 4 and 5 give (4, 4).
    QTest::addRow("groups as equal as they can be")
        << QList<double>{1, 2, 3, 4, 5} << 2 << QList<QPointF>{{1.5, 1.5}, {4, 4}};
    QTest::addRow("one point for all") << QList<double>{2, 4, 6} << 1 << QList<QPointF>{{2, 4}};
}

void TestDigitScore::chartPointsAverageNeighbours()
{
    QFETCH(QList<double>, values);
    QFETCH(int, maxPoints);
    QFETCH(QList<QPointF>, points);
    QCOMPARE(chartPoints(values, maxPoints), points);
}

NUMEMO_TEST_GUILESS_MAIN(TestDigitScore)
#include "tst_digitscore.moc"
