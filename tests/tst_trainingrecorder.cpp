/*
 * Drives TrainingRecorder against a RecordsStore kept in a fresh temporary folder. The recorder's
 * clock is replaced by m_now, so each test sets reaction times exactly by adding milliseconds. A
 * draw (codeDrawn or wordDrawn) starts a timing, and the first reveal after it ends the timing and
 * writes a row to code_reveal or word_reveal. Code-side times also feed recentTimes, which the
 * weighted drawCode uses. Results are read back with SQL on the store's file, through the store's
 * own queries, or through a second recorder built on the same store.
 */
#include "TestMain.h"
#include "TestSupport.h"
#include "common/Random.h"
#include "common/RandomCode.h"
#include "pages/CodeCells.h"
#include "pages/TrainingRecorder.h"
#include "store/RecordsStore.h"

#include <QTemporaryDir>
#include <QTest>

class TestTrainingRecorder : public QObject {
    Q_OBJECT

private slots:
    void init();
    void firstRevealOfADrawOnly();
    void drawNeverRevealedLeavesNoRecord();
    void wordSide();
    void longWaitIsNoReactionTime_data();
    void longWaitIsNoReactionTime();
    void runIsScored_data();
    void runIsScored();
    void drawIsTodaysUnlessAskedOtherwise();
    void weightedDrawFavoursSlowCodes();
    void recentTimesFollowAClear();
    void unwritableFolderNeverStopsADrill();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordsStore> m_store;
    std::unique_ptr<TrainingRecorder> m_recorder;
    qint64 m_now = 0;
};

// Runs before each test slot. The recorder is destroyed before the store it was given by
// reference, and both before the old folder, so the recorder never outlives its store. Each test
// then starts on an empty store in a new folder.
void TestTrainingRecorder::init()
{
    m_recorder.reset();
    m_store.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<RecordsStore>(m_dir->path());
    m_recorder = std::make_unique<TrainingRecorder>(*m_store);
    m_now = 100000;
    // The lambda captures this, so the recorder reads m_now at every call and sees each addition
    // the tests make.
    m_recorder->setClock([this] { return m_now; });
}

void TestTrainingRecorder::firstRevealOfADrawOnly()
{
    // The second reveal of the "07" draw, 5000 ms later, adds nothing. The draw of "7" starts a
    // new timing, so the table holds 1400 and 800. Codes are kept as given, so "07" and "7" are
    // separate rows.
    m_recorder->codeDrawn("07");
    m_now += 1400;
    m_recorder->codeRevealed();
    m_now += 5000;
    m_recorder->codeRevealed();
    m_recorder->codeDrawn("7");
    m_now += 800;
    m_recorder->codeRevealed();
    const QString path = m_store->filePath();
    QCOMPARE(
        sqlValue(path, "select group_concat(code || '=' || ms, ' ') from code_reveal").toString(),
        QStringLiteral("07=1400 7=800"));
    // The at column holds wall-clock milliseconds, not the injected clock. It must lie within a
    // minute of now even though m_now is only near 100000.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(
        sqlValue(path, "select max(at) from code_reveal").toLongLong());
    QVERIFY(qAbs(at.secsTo(QDateTime::currentDateTime())) < 60);
    QCOMPARE(m_recorder->recentTimes().value("07"), QList<qint64>{1400});
}

void TestTrainingRecorder::drawNeverRevealedLeavesNoRecord()
{
    // A new draw replaces a pending one without writing it. "37" waits 3000 ms unrevealed and
    // leaves no row, and "39" is never revealed at all.
    m_recorder->codeDrawn("37");
    m_now += 3000;
    m_recorder->codeDrawn("38");
    m_now += 1000;
    m_recorder->codeRevealed();
    m_recorder->codeDrawn("39");
    QCOMPARE(
        sqlValue(m_store->filePath(), "select group_concat(code || '=' || ms) from code_reveal")
            .toString(),
        QStringLiteral("38=1000"));
}

void TestTrainingRecorder::wordSide()
{
    // A reveal with nothing drawn writes nothing and does not even create the database file.
    m_recorder->wordRevealed(); // nothing drawn yet
    QVERIFY(!QFileInfo::exists(m_store->filePath()));
    m_recorder->wordDrawn("雨衣", "11");
    m_now += 2500;
    m_recorder->wordRevealed();
    m_recorder->wordRevealed();
    QCOMPARE(sqlValue(m_store->filePath(),
                      "select group_concat(word || ' ' || code || ' ' || ms) from word_reveal")
                 .toString(),
             QStringLiteral("雨衣 11 2500"));
    // Word reveals do not show up in the store's codeTimings.
    QVERIFY(m_store->codeTimings().isEmpty());
    // The weighted draw of codes goes by the code reveals alone.
    QVERIFY(m_recorder->recentTimes().isEmpty());
}

void TestTrainingRecorder::longWaitIsNoReactionTime_data()
{
    // Each wait is run on both sides. 60000 ms is still recorded and 60001 ms is not, which pins
    // the boundary.
    QTest::addColumn<bool>("wordSide");
    QTest::addColumn<qint64>("wait");
    QTest::addColumn<bool>("recorded");
    for (const bool wordSide : {false, true}) {
        const char* side = wordSide ? "word" : "code";
        QTest::addRow("%s, 1.4 s", side) << wordSide << qint64(1400) << true;
        QTest::addRow("%s, a minute to the millisecond", side) << wordSide << qint64(60000) << true;
        QTest::addRow("%s, just over a minute", side) << wordSide << qint64(60001) << false;
        QTest::addRow("%s, a coffee break", side) << wordSide << qint64(15 * 60000) << false;
    }
}

// A draw left waiting (the toolbar's draw on the way elsewhere, a break) is no reaction time: it
// is not recorded, and the weighted draw does not take it either.
void TestTrainingRecorder::longWaitIsNoReactionTime()
{
    QFETCH(bool, wordSide);
    QFETCH(qint64, wait);
    QFETCH(bool, recorded);
    // Comparing with isReactionTime keeps this table and that function from drifting apart.
    QCOMPARE(isReactionTime(wait), recorded);
    if (wordSide)
        m_recorder->wordDrawn("雨衣", "11");
    else
        m_recorder->codeDrawn("11");
    m_now += wait;
    if (wordSide)
        m_recorder->wordRevealed();
    else
        m_recorder->codeRevealed();
    // Only the first reveal of a draw counts, even when that one was not recorded.
    m_now += 1000;
    if (wordSide)
        m_recorder->wordRevealed();
    else
        m_recorder->codeRevealed();
    const char* table = wordSide ? "word_reveal" : "code_reveal";
    const QString path = m_store->filePath();
    // When nothing was recorded the store may not have made its file. A missing file therefore
    // counts as zero rows instead of being queried.
    const int rows =
        QFileInfo::exists(path)
            ? sqlValue(path, QStringLiteral("select count(*) from %1").arg(table)).toInt()
            : 0;
    QCOMPARE(rows, recorded ? 1 : 0);
    if (recorded)
        QCOMPARE(sqlValue(path, QStringLiteral("select ms from %1").arg(table)).toLongLong(), wait);
    // Only code reveals enter recentTimes. A word reveal leaves the list for "11" empty even when
    // its row was written.
    QCOMPARE(m_recorder->recentTimes().value("11"),
             !wordSide && recorded ? QList<qint64>{wait} : QList<qint64>{});
}

void TestTrainingRecorder::runIsScored_data()
{
    // Digits are compared place by place. In "37\n07" the line break sits where "0" was and the
    // rest shifts, so only the "37" places match, giving 2. "3717" differs in one place, giving 3.
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("correct");
    QTest::addRow("right") << "3707"
                           << "3707" << 4;
    QTest::addRow("one wrong") << "3707"
                               << "3717" << 3;
    QTest::addRow("a line break takes a digit's place") << "3707"
                                                        << "37\n07" << 2;
    QTest::addRow("nothing typed") << "3707"
                                   << "" << 0;
}

void TestTrainingRecorder::runIsScored()
{
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(int, correct);
    TrainingRun run;
    run.codes = 2;
    run.secondsAllowed = 30;
    run.question = question;
    run.answer = answer;
    run.passed = question == answer;
    // secondsSpent is the time from questionShown to recallStarted: 25000 ms, or 25 s. The 30000
    // ms after the recall started is not counted.
    m_recorder->questionShown();
    m_now += 25000;
    m_recorder->recallStarted();
    m_now += 30000;
    m_recorder->runScored(run);
    const QList<RunSummary> runs = m_store->runsNewestFirst();
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs[0].digitsCorrect, correct);
    QCOMPARE(runs[0].secondsSpent, 25);
    QCOMPARE(runs[0].passed, question == answer);
    QVERIFY(qAbs(runs[0].when.secsTo(QDateTime::currentDateTime())) < 60);
}

void TestTrainingRecorder::drawIsTodaysUnlessAskedOtherwise()
{
    m_recorder->codeDrawn("37");
    m_now += 9000;
    m_recorder->codeRevealed();
    QStringList expected;
    // setWeightedDraw is never turned on here. drawCode then takes the same random values as
    // RandomCode, so reseeding with 7 before each loop must give the same 50 codes. The "37"
    // revealed after 9000 ms must not change that.
    Randomize(7);
    for (int i = 0; i < 50; ++i)
        expected.append(RandomCode());
    QStringList drawn;
    Randomize(7);
    for (int i = 0; i < 50; ++i)
        drawn.append(m_recorder->drawCode());
    QCOMPARE(drawn, expected);
}

void TestTrainingRecorder::weightedDrawFavoursSlowCodes()
{
    m_store->setWeightedDraw(true);
    // Every code revealed fast, but "37" slowly.
    for (const QString& code : allCodes()) {
        m_recorder->codeDrawn(code);
        m_now += code == QLatin1String("37") ? 10000 : 100;
        m_recorder->codeRevealed();
    }
    // The fixed seed gives the same count on every run, so the 400 to 600 window cannot flake.
    // With a total weight of 10000 + 109 × 100 = 20900, about 480 hits are expected.
    Randomize(11);
    int slow = 0;
    for (int i = 0; i < 1000; ++i)
        slow += m_recorder->drawCode() == QLatin1String("37") ? 1 : 0;
    // 10000 ms against 109 codes of 100 ms: a chance of about one in two.
    QVERIFY2(slow > 400 && slow < 600, qPrintable(QString::number(slow)));
}

void TestTrainingRecorder::recentTimesFollowAClear()
{
    m_recorder->codeDrawn("37");
    m_now += 900;
    m_recorder->codeRevealed();
    QCOMPARE(m_recorder->recentTimes().size(), 1);
    // Clearing the store empties the recorder's recentTimes at once.
    QVERIFY(m_store->clearRecords());
    QVERIFY(m_recorder->recentTimes().isEmpty());
    // A new recorder finds what an earlier session left.
    m_recorder->codeDrawn("38");
    m_now += 700;
    m_recorder->codeRevealed();
    // later is built on the same store after the write. Its recentTimes must come from what the
    // store holds.
    TrainingRecorder later(*m_store);
    QCOMPARE(later.recentTimes().value("38"), QList<qint64>{700});
}

void TestTrainingRecorder::unwritableFolderNeverStopsADrill()
{
    // The store points at a folder it cannot write to. It stays Ready and counts each failed
    // write; here two are dropped, the code reveal and the run.
    RecordsStore store(unwritableFolder());
    TrainingRecorder recorder(store);
    recorder.setClock([this] { return m_now; });
    store.setWeightedDraw(true);
    recorder.codeDrawn("37");
    m_now += 900;
    recorder.codeRevealed();
    recorder.runScored(TrainingRun{{}, 1, 10, 10, "37", "37", 0, true});
    QCOMPARE(store.state(), RecordsStore::State::Ready);
    QCOMPARE(store.droppedRecords(), 2);
    // The session's own times still steer the draw.
    QCOMPARE(recorder.recentTimes().value("37"), QList<qint64>{900});
    // drawCode still returns a code with the weighted draw on and no stored times.
    QVERIFY(!recorder.drawCode().isEmpty());
}

NUMEMO_TEST_GUILESS_MAIN(TestTrainingRecorder)
#include "tst_trainingrecorder.moc"
