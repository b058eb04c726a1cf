/*
 * Tests the FSRS scheduler against reference values read from a CSV file whose path is set at
 * build time. Each named sequence there gives a requested retention and ordered reviews, each with
 * elapsed days and a grade and the stability, difficulty and interval expected after it.
 * followsTheReference replays each sequence from a new card and carries every result's memory
 * state into the next call, while tableCoversTheCases requires the table to be large and varied
 * enough to mean something. Smaller tests pin first-review intervals per grade and the fall of
 * retrievability with time.
 */
#include "TestMain.h"
#include "pages/FsrsScheduler.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <QTest>

#include <cmath>

namespace {
// One reviewed step: days since the previous review, the grade from 1 to 4, and the stability,
// difficulty and interval in days expected after it.
struct VectorStep {
    int elapsedDays;
    int grade;
    double stability;
    double difficulty;
    int interval;
};

// The retention applies to every step of the sequence, and steps stay in file order.
struct VectorSequence {
    double retention = 0;
    QList<VectorStep> steps;
};

// The reference scheduler's table, written by scripts/fsrs-vectors.
QMap<QString, VectorSequence> readVectors()
{
    QMap<QString, VectorSequence> sequences;
    QFile file(QStringLiteral(FSRS_VECTORS_FILE));
    // An unreadable file gives an empty map, which tableCoversTheCases rejects through its size
    // check.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return sequences;
    file.readLine(); // the header
    while (!file.atEnd()) {
        // Fields are name, retention, an unread column, elapsed days, grade, stability, difficulty
        // and interval. Lines with any other field count, a blank line for instance, are skipped.
        const QList<QByteArray> f = file.readLine().trimmed().split(',');
        if (f.size() != 8)
            continue;
        // Rows are grouped by name, and a sequence is only created when a step is appended, so
        // steps.first() below never meets an empty list.
        VectorSequence& sequence = sequences[QString::fromUtf8(f[0])];
        sequence.retention = f[1].toDouble();
        sequence.steps.append(
            {f[3].toInt(), f[4].toInt(), f[5].toDouble(), f[6].toDouble(), f[7].toInt()});
    }
    return sequences;
}

bool closeRelative(double actual, double expected)
{
    // The tolerance is relative: for an expected 5.0 anything within 5e-6 passes, and an expected
    // 0 needs an exact match.
    return std::abs(actual - expected) <= 1e-6 * std::abs(expected);
}
} // namespace

class TestFsrsScheduler : public QObject {
    Q_OBJECT

private slots:
    void tableCoversTheCases();
    void followsTheReference_data();
    void followsTheReference();
    void newCard_data();
    void newCard();
    void recallFallsWithTime_data();
    void recallFallsWithTime();
};

void TestFsrsScheduler::tableCoversTheCases()
{
    const QMap<QString, VectorSequence> sequences = readVectors();
    QVERIFY(sequences.size() >= 30);
    QSet<int> firstGrades;
    QSet<double> retentions;
    bool yearGap = false;
    bool lapse = false;
    bool ahead = false;
    for (const VectorSequence& sequence : sequences) {
        firstGrades.insert(sequence.steps.first().grade);
        retentions.insert(sequence.retention);
        for (qsizetype i = 1; i < sequence.steps.size(); ++i) {
            yearGap |= sequence.steps[i].elapsedDays >= 365;
            lapse |= sequence.steps[i].grade == 1;
            // Reviewing ahead means fewer days passed than the interval the previous step
            // scheduled.
            ahead |= sequence.steps[i].elapsedDays < sequence.steps[i - 1].interval;
        }
    }
    QCOMPARE(firstGrades, (QSet<int>{1, 2, 3, 4}));
    QCOMPARE(retentions, (QSet<double>{0.8, 0.9, 0.95}));
    QVERIFY(yearGap);
    QVERIFY(lapse);
    QVERIFY(ahead);
}

void TestFsrsScheduler::followsTheReference_data()
{
    QTest::addColumn<double>("retention");
    QTest::addColumn<QList<VectorStep>>("steps");
    const QMap<QString, VectorSequence> sequences = readVectors();
    for (auto it = sequences.cbegin(); it != sequences.cend(); ++it)
        QTest::addRow("%s", qPrintable(it.key())) << it->retention << it->steps;
}

void TestFsrsScheduler::followsTheReference()
{
    QFETCH(double, retention);
    QFETCH(QList<VectorStep>, steps);
    FsrsParameters parameters;
    parameters.requestRetention = retention;
    // A default-constructed state stands for a new card. Each step's result becomes the next
    // step's input, so one early mismatch shows up at every later step too.
    MemoryState state;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const VectorStep& step = steps[i];
        const Scheduled next =
            scheduleReview(state, static_cast<Grade>(step.grade), step.elapsedDays, parameters);
        const QByteArray where = "step " + QByteArray::number(i + 1);
        QVERIFY2(closeRelative(next.state.stability, step.stability),
                 where + ": stability " + QByteArray::number(next.state.stability, 'g', 12));
        QVERIFY2(closeRelative(next.state.difficulty, step.difficulty),
                 where + ": difficulty " + QByteArray::number(next.state.difficulty, 'g', 12));
        QVERIFY2(next.intervalDays == step.interval,
                 where + ": interval " + QByteArray::number(next.intervalDays));
        state = next.state;
    }
}

void TestFsrsScheduler::newCard_data()
{
    QTest::addColumn<int>("grade");
    QTest::addColumn<int>("interval");
    QTest::addRow("忘了") << 1 << 1;
    QTest::addRow("模糊") << 2 << 2;
    QTest::addRow("记得") << 3 << 3;
    QTest::addRow("秒答") << 4 << 8;
}

void TestFsrsScheduler::newCard()
{
    QFETCH(int, grade);
    QFETCH(int, interval);
    // A new card reviewed after 0 days with default parameters gets intervals 1, 2, 3 and 8 days
    // for grades 1 to 4.
    QCOMPARE(scheduleReview({}, static_cast<Grade>(grade), 0).intervalDays, interval);
}

void TestFsrsScheduler::recallFallsWithTime_data()
{
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<double>("recall");
    QTest::addRow("just reviewed") << 0.0 << 1.0;
    QTest::addRow("after its stability") << 10.0 << 0.9;
}

void TestFsrsScheduler::recallFallsWithTime()
{
    QFETCH(double, elapsed);
    QFETCH(double, recall);
    // With stability 10, recall is 1 right after review and 0.9 once 10 days have passed, so
    // stability is the number of days until recall falls to 90%.
    QVERIFY(std::abs(retrievability(10, elapsed) - recall) < 1e-6);
}

NUMEMO_TEST_APPLESS_MAIN(TestFsrsScheduler)
#include "tst_fsrsscheduler.moc"
