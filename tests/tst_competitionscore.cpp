/*
 * Checks the competition scoring and the list of disciplines. scoreAttempt marks an answer against
 * its question under one of three ScoringRule values and gives points per row, a total and a count
 * of right digits. betterOutcome compares an outcome with a best, competitionDisciplines gives
 * eight fixed disciplines, and customDiscipline clamps the values asked of it. The helpers write
 * answers with chosen wrong or blank cells, so every expected row score can be worked out by hand.
 */
#include "TestMain.h"
#include "pages/CompetitionDiscipline.h"
#include "pages/CompetitionScore.h"

#include <QTest>

// Lets ScoringRule be a column type in the QTest data tables below.
Q_DECLARE_METATYPE(ScoringRule)

class TestCompetitionScore : public QObject {
    Q_OBJECT

private slots:
    void scoresAnAttempt_data();
    void scoresAnAttempt();
    void comparesOutcomes_data();
    void comparesOutcomes();
    void offersTheDisciplines_data();
    void offersTheDisciplines();
    void keepsTheOwnDisciplineWithinLimits_data();
    void keepsTheOwnDisciplineWithinLimits();
};

namespace {

// A question of `length` digits that is easy to check by eye and has no long runs.
QString question(int length, int base = 10)
{
    QString digits;
    for (int index = 0; index < length; ++index)
        digits.append(QChar(u'0' + (index * 7 + 3) % base));
    return digits;
}

// One change to a written answer: the cell index and whether it becomes a wrong digit or a blank.
struct Edit {
    int at;
    enum { Wrong, Blank } kind;
};

// The question written back up to `written` cells, with the edits made.
QString answer(const QString& question, int written, std::initializer_list<Edit> edits = {})
{
    // Cells past `written` are left off, so the answer can be shorter than the question, and each
    // edit's `at` must be below `written`.
    QString text = question.left(written);
    for (const Edit& edit : edits) {
        const QChar right = text.at(edit.at);
        // Wrong replaces the digit with the next one mod 10, so 9 becomes 0 and the cell always
        // differs from the question; Blank puts a space.
        text[edit.at] = edit.kind == Edit::Blank ? QLatin1Char(' ')
                                                 : QChar(u'0' + (right.digitValue() + 1) % 10);
    }
    return text;
}

// A plain list of ints, used for expected row points and, in the limits test, for four discipline
// values.
QList<int> rows(std::initializer_list<int> points)
{
    return QList<int>(points);
}

// `count` rows all scoring `length`, as a fully right answer does.
QList<int> fullRows(int count, int length)
{
    return QList<int>(count, length);
}

} // namespace

// ByRows as the rows show: a row all right scores its length, and one wrong or blank cell halves
// it, rounding up. Two mistakes score 0. The last written row counts only the cells written, and
// rows after it score nothing. Total is the sum of rowPoints; digitsCorrect counts every right
// cell whatever the row scored.
void TestCompetitionScore::scoresAnAttempt_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("rowLength");
    QTest::addColumn<ScoringRule>("rule");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("digitsCorrect");
    QTest::addColumn<QList<int>>("rowPoints");

    const auto byRows = ScoringRule::ByRows;
    const QString q80 = question(80);
    const QString q120 = question(120);
    // 1000 digits in rows of 40 make 25 full rows of 40 points.
    QTest::addRow("rows: a full page all right")
        << question(1000) << question(1000) << 40 << byRows << 1000 << 1000 << fullRows(25, 40);
    QTest::addRow("rows: one wrong digit halves its row")
        << q80 << answer(q80, 80, {{5, Edit::Wrong}}) << 40 << byRows << 60 << 79 << rows({20, 40});
    QTest::addRow("rows: one blank cell halves its row")
        << q80 << answer(q80, 80, {{45, Edit::Blank}}) << 40 << byRows << 60 << 79
        << rows({40, 20});
    // Any character that is not a digit counts as a blank cell, so it still halves its row: 20 +
    // 40.
    QTest::addRow("rows: a character other than a digit is a blank cell")
        << q80 << answer(q80, 80).replace(10, 1, u'x') << 40 << byRows << 60 << 79
        << rows({20, 40});
    QTest::addRow("rows: two mistakes in a row score nothing")
        << q80 << answer(q80, 80, {{3, Edit::Wrong}, {17, Edit::Blank}}) << 40 << byRows << 40 << 78
        << rows({0, 40});
    // 69 cells written: the second row has 29, all right, and scores 29, not 40.
    QTest::addRow("rows: a partial last row all right, a point a digit")
        << q80 << answer(q80, 69) << 40 << byRows << 69 << 69 << rows({40, 29});
    // 29 cells with one mistake: 29 / 2 rounded up is 15, total 55. The next row has 28 cells and
    // gives 14.
    QTest::addRow("rows: a partial last row of odd length with one mistake, half rounded up")
        << q80 << answer(q80, 69, {{50, Edit::Wrong}}) << 40 << byRows << 55 << 68
        << rows({40, 15});
    QTest::addRow("rows: a partial last row of even length with one mistake")
        << q80 << answer(q80, 68, {{50, Edit::Wrong}}) << 40 << byRows << 54 << 67
        << rows({40, 14});
    QTest::addRow("rows: a partial last row with two mistakes")
        << q80 << answer(q80, 69, {{50, Edit::Wrong}, {51, Edit::Blank}}) << 40 << byRows << 40
        << 67 << rows({40, 0});
    // 60 cells written, so the last row counts 20 cells. The blank at 45 lies inside them and
    // halves them to 10.
    QTest::addRow("rows: a blank inside the last written row is a mistake")
        << q80 << answer(q80, 60, {{45, Edit::Blank}}) << 40 << byRows << 50 << 59
        << rows({40, 10});
    // The middle row of 40 blanks scores 0, but the row after it still scores 40, since only the
    // last written row sets where scoring stops.
    QTest::addRow("rows: a blank row before the last written one scores nothing")
        << q120 << answer(q120, 120).replace(40, 40, QString(40, u' ')) << 40 << byRows << 80 << 80
        << rows({40, 0, 40});
    QTest::addRow("rows: rows after the last written one score nothing")
        << q120 << answer(q120, 40) << 40 << byRows << 40 << 40 << rows({40, 0, 0});
    QTest::addRow("rows: nothing written")
        << q80 << QString() << 40 << byRows << 0 << 0 << rows({0, 0});
    QTest::addRow("rows: only blanks written")
        << q80 << QString(80, u' ') << 40 << byRows << 0 << 0 << rows({0, 0});
    // The answer runs 5 cells past the 45-digit question; those are dropped, and the short second
    // row of 5 scores 5.
    QTest::addRow("rows: digits written past the question's end are ignored")
        << question(45) << question(45) + "12345" << 40 << byRows << 45 << 45 << rows({40, 5});
    // '5' is no binary digit and counts as a mistake in the second row of 30, halving it to 15.
    QTest::addRow("rows: binary in rows of 30")
        << question(60, 2) << answer(question(60, 2), 60).replace(31, 1, u'5') << 30 << byRows << 45
        << 59 << rows({30, 15});

    const auto byDigits = ScoringRule::ByDigits;
    // ByDigits gives a point for each right cell; rowPoints splits them into rows of 20, for
    // example the edits at 3, 30 and 79 give 19, 19, 20, 19.
    QTest::addRow("digits: all right")
        << q80 << q80 << 20 << byDigits << 80 << 80 << fullRows(4, 20);
    QTest::addRow("digits: a point for every right digit, wherever it is")
        << q80 << answer(q80, 80, {{3, Edit::Wrong}, {30, Edit::Blank}, {79, Edit::Wrong}}) << 20
        << byDigits << 77 << 77 << rows({19, 19, 20, 19});
    QTest::addRow("digits: a short answer")
        << q80 << answer(q80, 25) << 20 << byDigits << 25 << 25 << rows({20, 5, 0, 0});

    // ToFirstMistake scores only the right cells before the first wrong or blank one, while
    // digitsCorrect still counts all right cells: a wrong first digit scores 0 with 39 right.
    const auto toFirstMistake = ScoringRule::ToFirstMistake;
    const QString q40 = question(40);
    QTest::addRow("first mistake: all right")
        << q40 << q40 << 20 << toFirstMistake << 40 << 40 << rows({20, 20});
    QTest::addRow("first mistake: the first digit wrong")
        << q40 << answer(q40, 40, {{0, Edit::Wrong}}) << 20 << toFirstMistake << 0 << 39
        << rows({0, 0});
    QTest::addRow("first mistake: a blank in the middle")
        << q40 << answer(q40, 40, {{25, Edit::Blank}}) << 20 << toFirstMistake << 25 << 39
        << rows({20, 5});
    // Characters past the question's end neither score nor count as a mistake.
    QTest::addRow("first mistake: digits after the trial's end are ignored")
        << question(30) << question(30) + "999" << 20 << toFirstMistake << 30 << 30
        << rows({20, 10});
    QTest::addRow("first mistake: nothing written")
        << q40 << QString() << 20 << toFirstMistake << 0 << 0 << rows({0, 0});
}

void TestCompetitionScore::scoresAnAttempt()
{
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(int, rowLength);
    QFETCH(ScoringRule, rule);
    QFETCH(int, total);
    QFETCH(int, digitsCorrect);
    QFETCH(QList<int>, rowPoints);
    // Each row of the table is scored once; all three parts of the result are compared.
    const CompetitionScore score = scoreAttempt(question, answer, rowLength, rule);
    QCOMPARE(score.rowPoints, rowPoints);
    QCOMPARE(score.total, total);
    QCOMPARE(score.digitsCorrect, digitsCorrect);
}

// A higher score is better whatever the time, and a lower one never is. At an equal score, only a
// perfect recall that is strictly faster beats the perfect best, so 50.0 against 50.0 is not
// better.
void TestCompetitionScore::comparesOutcomes_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<bool>("perfect");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("better");
    // Against a best of 60 points, perfect, memorised in 50 seconds.
    QTest::addRow("a higher score, slower") << 61 << false << 90.0 << true;
    QTest::addRow("a lower score, faster") << 59 << false << 10.0 << false;
    QTest::addRow("an equal perfect recall, faster") << 60 << true << 40.5 << true;
    QTest::addRow("an equal perfect recall, slower") << 60 << true << 55.0 << false;
    QTest::addRow("an equal perfect recall, as fast") << 60 << true << 50.0 << false;
    QTest::addRow("an equal score not perfect, faster") << 60 << false << 10.0 << false;
}

void TestCompetitionScore::comparesOutcomes()
{
    QFETCH(int, score);
    QFETCH(bool, perfect);
    QFETCH(double, seconds);
    QFETCH(bool, better);
    // Braced in the order of the data columns: score, perfect, seconds.
    const AttemptOutcome best{60, true, 50.0};
    QCOMPARE(betterOutcome({score, perfect, seconds}, best), better);
}

// Each tag is the index of the discipline in competitionDisciplines(); the rows give the fields
// that entry must hold.
void TestCompetitionScore::offersTheDisciplines_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("rowLength");
    QTest::addColumn<int>("memoriseSeconds");
    QTest::addColumn<int>("recallSeconds");
    QTest::addColumn<ScoringRule>("rule");
    QTest::addColumn<QString>("alphabet");
    const QString decimal = "0123456789";
    const auto byRows = ScoringRule::ByRows;
    QTest::addRow("0") << "5 分钟数字" << 1000 << 40 << 300 << 900 << byRows << decimal;
    QTest::addRow("1") << "15 分钟数字" << 2000 << 40 << 900 << 1800 << byRows << decimal;
    QTest::addRow("2") << "30 分钟数字" << 3000 << 40 << 1800 << 3600 << byRows << decimal;
    QTest::addRow("3") << "60 分钟数字" << 5000 << 40 << 3600 << 7200 << byRows << decimal;
    QTest::addRow("4") << "一分钟 80 位" << 80 << 20 << 60 << 240 << ScoringRule::ByDigits
                       << decimal;
    QTest::addRow("5") << "30 分钟二进制" << 7500 << 30 << 1800 << 3600 << byRows << "01";
    QTest::addRow("6") << "听记数字" << 100 << 20 << 0 << 300 << ScoringRule::ToFirstMistake
                       << decimal;
    QTest::addRow("7") << "自定义" << 100 << 40 << 300 << 900 << byRows << decimal;
}

void TestCompetitionScore::offersTheDisciplines()
{
    QFETCH(QString, name);
    QFETCH(int, digits);
    QFETCH(int, rowLength);
    QFETCH(int, memoriseSeconds);
    QFETCH(int, recallSeconds);
    QFETCH(ScoringRule, rule);
    QFETCH(QString, alphabet);
    // The tag is parsed as the index, so the tags must stay "0" to "7" in list order.
    const int index = QString(QTest::currentDataTag()).toInt();
    QCOMPARE(competitionDisciplines().size(), 8);
    const CompetitionDiscipline& discipline = competitionDisciplines().at(index);
    QCOMPARE(discipline.name, name);
    QCOMPARE(discipline.digits, digits);
    QCOMPARE(discipline.rowLength, rowLength);
    QCOMPARE(discipline.memoriseSeconds, memoriseSeconds);
    QCOMPARE(discipline.recallSeconds, recallSeconds);
    QCOMPARE(discipline.rule, rule);
    QCOMPARE(discipline.alphabet, alphabet);
    // Every fixed discipline uses 25 rows per page.
    QCOMPARE(discipline.rowsPerPage, 25);
    QVERIFY(!discipline.key.isEmpty());
}

// Limits as the rows show: digits 1 to 10000, row length 10 to 60, memorise and recall time 5 to
// 7200 seconds. A value outside its range becomes the nearer end, so recall -1 gives 5 and 99999
// gives 7200.
void TestCompetitionScore::keepsTheOwnDisciplineWithinLimits_data()
{
    QTest::addColumn<QList<int>>("asked"); // digits, row, memorise, recall
    QTest::addColumn<QList<int>>("kept");
    QTest::addRow("within") << rows({45, 40, 60, 120}) << rows({45, 40, 60, 120});
    QTest::addRow("lowest") << rows({1, 10, 5, 5}) << rows({1, 10, 5, 5});
    QTest::addRow("highest") << rows({10000, 60, 7200, 7200}) << rows({10000, 60, 7200, 7200});
    QTest::addRow("below") << rows({0, 9, 4, -1}) << rows({1, 10, 5, 5});
    QTest::addRow("above") << rows({10001, 61, 7201, 99999}) << rows({10000, 60, 7200, 7200});
}

void TestCompetitionScore::keepsTheOwnDisciplineWithinLimits()
{
    QFETCH(QList<int>, asked);
    QFETCH(QList<int>, kept);
    // The four asked values are passed in the order given in the column's comment.
    const CompetitionDiscipline discipline =
        customDiscipline(asked[0], asked[1], asked[2], asked[3], ScoringRule::ByDigits);
    QCOMPARE(rows({discipline.digits, discipline.rowLength, discipline.memoriseSeconds,
                   discipline.recallSeconds}),
             kept);
    // The rule is passed through unchanged, and a custom discipline always gets
    // kCustomDisciplineKey.
    QCOMPARE(discipline.rule, ScoringRule::ByDigits);
    QCOMPARE(discipline.key, kCustomDisciplineKey);
}

NUMEMO_TEST_APPLESS_MAIN(TestCompetitionScore)
#include "tst_competitionscore.moc"
