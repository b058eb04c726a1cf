// The competition attempts and the page's choices in records.db, and the schema version that
// brought them to files of earlier versions.

#include "TestMain.h"
#include "TestSupport.h"
#include "store/CompetitionAttempt.h"
#include "store/RecordsStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Each slot opens a RecordsStore on records.db inside m_folder and reads that file directly with
// sqlValue, or writes it with runSql, to check what the store put there.
class TestCompetitionRecords : public QObject {
    Q_OBJECT

private slots:
    void init();

    void newFileHoldsTheAttempts();
    void earlierVersionsKeepEveryRecord_data();
    void earlierVersionsKeepEveryRecord();
    void bestIsTheHighestScoreThenTheFastestPerfectRecall();
    void attemptsComeNewestFirstPerDisciplineAndSettings();
    void choicesOutliveTheStore();

private:
    // The same file the store opens in m_folder, so raw SQL in a test sees exactly what the store
    // wrote.
    QString path() const { return QDir(m_folder.path()).filePath(RecordsStore::fileName()); }

    // One folder for the whole test object; init empties it of the records file before every slot.
    QTemporaryDir m_folder;
};

namespace {

// A fixed time from which every attempt's `when` is counted, so stored milliseconds and the
// newest-first order can be predicted.
const QDateTime kNoon(QDate(2026, 12, 13), QTime(12, 0));

// Builds an attempt whose answer is a prefix of `digitsCorrect` sevens of a question of `digits`
// sevens. `minute` moves `when` forward, so later calls are newer: minute 7 gives kNoon plus 420
// seconds.
CompetitionAttempt attempt(const QString& discipline, int score, int digitsCorrect, int digits,
                           qint64 memoriseMs, int minute = 0)
{
    CompetitionAttempt made;
    made.when = kNoon.addSecs(60 * minute);
    made.discipline = discipline;
    // Every attempt made here shares these settings, so lookups by discipline and settings find
    // them unless a test changes the field.
    made.settings = QStringLiteral("80/20/60/240/digits");
    made.question = QString(digits, u'7');
    made.answer = QString(digitsCorrect, u'7');
    made.memoriseSecondsAllowed = 60;
    made.memoriseMsUsed = memoriseMs;
    made.recallSecondsAllowed = 240;
    // Fixed recall time; it appears as 100000 in the row that newFileHoldsTheAttempts expects.
    made.recallMsUsed = 100000;
    made.score = score;
    made.digitsCorrect = digitsCorrect;
    made.digits = digits;
    return made;
}

// The tables of schema version 2, as files made before the competition page hold them, with a
// record of each kind.
const QStringList kVersionTwo = {
    "create table code_reveal (id integer primary key, code text not null,"
    " ms integer not null, at integer not null)",
    "create index code_reveal_by_code on code_reveal (code, id, ms)",
    "create table code_summary (code text primary key, reveals integer not null) without rowid",
    "create trigger code_reveal_counted after insert on code_reveal begin"
    " insert into code_summary (code, reveals) values (new.code, 1)"
    " on conflict (code) do update set reveals = reveals + 1; end",
    "create table word_reveal (id integer primary key, word text not null, code text not null,"
    " ms integer not null, at integer not null)",
    "create table run (id integer primary key, at integer not null, codes integer not null,"
    " seconds_allowed integer not null, seconds_spent integer not null, question text not null,"
    " answer text not null, digits_correct integer not null, passed integer not null)",
    "create table setting (name text primary key, value text not null)",
    "insert into code_reveal (code, ms, at) values ('07', 1500, 1)",
    "insert into word_reveal (word, code, ms, at) values ('锄头', '07', 900, 2)",
    "insert into run (at, codes, seconds_allowed, seconds_spent, question, answer,"
    " digits_correct, passed) values (3, 2, 100, 40, '0712', '0712', 4, 1)",
    "insert into setting (name, value) values ('weighted_draw', '1')",
    "pragma user_version = 2",
};

} // namespace

// Runs before each slot: the file is removed so every slot starts with no database, and a slot's
// records never leak into the next.
void TestCompetitionRecords::init()
{
    QVERIFY(m_folder.isValid());
    QFile::remove(path());
}

// Adding to a folder with no file creates the file at the current schema version and writes every
// column. The joined select reads them in one fixed order and expects new_best stored as 1 and
// `at` as kNoon in milliseconds since the epoch.
void TestCompetitionRecords::newFileHoldsTheAttempts()
{
    RecordsStore store(m_folder.path());
    CompetitionAttempt made = attempt("speed80", 78, 78, 80, 59000);
    made.newBest = true;
    QVERIFY(store.addAttempt(made));
    QCOMPARE(sqlValue(path(), "pragma user_version").toInt(), RecordsStore::kSchemaVersion);
    QCOMPARE(sqlValue(path(), "select discipline || ' ' || settings || ' ' || question || ' ' ||"
                              " answer || ' ' || memorise_allowed || ' ' || memorise_ms || ' ' ||"
                              " recall_allowed || ' ' || recall_ms || ' ' || score || ' ' ||"
                              " digits_correct || ' ' || new_best || ' ' || at"
                              " from competition_attempt")
                 .toString(),
             QStringLiteral("speed80 80/20/60/240/digits %1 %2 60 59000 240 100000 78 78 1 %3")
                 .arg(QString(80, u'7'), QString(78, u'7'))
                 .arg(kNoon.toMSecsSinceEpoch()));
    // Reading back through the store must give the same values; the limit of 10 is above the
    // single attempt stored.
    const QList<CompetitionAttempt> listed =
        store.attemptsNewestFirst("speed80", "80/20/60/240/digits", 10);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed[0].when, kNoon);
    QCOMPARE(listed[0].score, 78);
    QCOMPARE(listed[0].digits, 80);
    QCOMPARE(listed[0].memoriseMsUsed, 59000);
    QVERIFY(listed[0].newBest);
    // 78 of 80 digits right is not perfect, even though the attempt was marked as a new best.
    QVERIFY(!listed[0].perfect());
}

// Two layouts: a version 2 file with one record of each kind, and a file with no tables.
// earlierRecords is both the count expected in each old table and, as a flag, whether the file
// held data.
void TestCompetitionRecords::earlierVersionsKeepEveryRecord_data()
{
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<int>("earlierRecords");
    QTest::addRow("version 2") << kVersionTwo << 1;
    // Setting the page size and vacuuming writes a real database file that has no tables and
    // user_version 0.
    QTest::addRow("a database without tables")
        << QStringList{"pragma page_size = 4096", "vacuum"} << 0;
}

// The first write to an earlier file brings it to version 3, all its records still there; the
// attempts go beside them.
void TestCompetitionRecords::earlierVersionsKeepEveryRecord()
{
    QFETCH(QStringList, layout);
    QFETCH(int, earlierRecords);
    // The earlier layout is written before any store opens the file.
    runSql(path(), layout);
    {
        RecordsStore store(m_folder.path());
        // Old runs are readable before any upgrade: one for version 2, none for the empty file.
        QCOMPARE(store.runsNewestFirst().size(), earlierRecords);
        // Read before the file is brought up to date: no attempts yet, and nothing written.
        QVERIFY(!store.bestAttempt("numbers5", "80/20/60/240/digits"));
        // Reading did not change the version: still 2, or 0 for the empty file.
        QCOMPARE(sqlValue(path(), "pragma user_version").toInt(), earlierRecords ? 2 : 0);
        // The first write, which must bring the file up to the current schema while keeping the
        // old tables.
        QVERIFY(store.addAttempt(attempt("numbers5", 960, 980, 1000, 300000)));
        QCOMPARE(store.state(), RecordsStore::State::Ready);
        // True only for the version 2 file, whose setting table holds weighted_draw = '1'; the
        // empty file has no such row.
        QCOMPARE(store.weightedDraw(), earlierRecords == 1);
    }
    // The store has been destroyed here, so the file is checked on its own.
    QCOMPARE(sqlValue(path(), "pragma user_version").toInt(), RecordsStore::kSchemaVersion);
    QCOMPARE(sqlValue(path(), "select count(*) from code_reveal").toInt(), earlierRecords);
    QCOMPARE(sqlValue(path(), "select count(*) from word_reveal").toInt(), earlierRecords);
    QCOMPARE(sqlValue(path(), "select count(*) from setting").toInt(), earlierRecords);
    QCOMPARE(sqlValue(path(), "select count(*) from run").toInt(), earlierRecords);
    if (earlierRecords) {
        // The reveal count for '07' is still 1, so the upgrade did not insert the old reveal again
        // and fire the counting trigger twice.
        QCOMPARE(sqlValue(path(), "select reveals from code_summary where code = '07'").toInt(), 1);
        // Question, answer and digits_correct of the old run, joined: '0712' + '0712' + '4'.
        QCOMPARE(
            sqlValue(path(), "select question || answer || digits_correct from run").toString(),
            QStringLiteral("071207124"));
    }
    QCOMPARE(sqlValue(path(), "select count(*) from competition_attempt").toInt(), 1);
    RecordsStore reopened(m_folder.path());
    // A fresh store finds the attempt; its score is 960 as stored, not the 980 digits correct.
    QCOMPARE(reopened.bestAttempt("numbers5", "80/20/60/240/digits")->score, 960);
    QCOMPARE(reopened.runsNewestFirst().size(), earlierRecords);
}

// All five speed80 attempts are newer than none; the 79-point one is fastest but loses to any 80.
// Among the three perfect 80s (58000, 51000, 55000 ms) the fastest, 51000, is best. The 'other'
// discipline's 90 is never counted for speed80.
void TestCompetitionRecords::bestIsTheHighestScoreThenTheFastestPerfectRecall()
{
    RecordsStore store(m_folder.path());
    const QString settings = "80/20/60/240/digits";
    QVERIFY(!store.bestAttempt("speed80", settings));
    store.addAttempt(attempt("speed80", 70, 70, 80, 30000, 1));
    store.addAttempt(attempt("speed80", 80, 80, 80, 58000, 2));
    store.addAttempt(attempt("speed80", 79, 79, 80, 20000, 3));
    store.addAttempt(attempt("speed80", 80, 80, 80, 51000, 4));
    store.addAttempt(attempt("speed80", 80, 80, 80, 55000, 5));
    store.addAttempt(attempt("other", 90, 90, 90, 1000, 6));
    const std::optional<CompetitionAttempt> best = store.bestAttempt("speed80", settings);
    QVERIFY(best);
    QCOMPARE(best->score, 80);
    QCOMPARE(best->memoriseMsUsed, 51000);
    QVERIFY(best->perfect());
    // Equal scores without a perfect recall: the earlier stands.
    store.addAttempt(attempt("rows", 30, 35, 80, 9000, 7));
    store.addAttempt(attempt("rows", 30, 36, 80, 8000, 8));
    QCOMPARE(store.bestAttempt("rows", settings)->when, kNoon.addSecs(60 * 7));
    // Blank hand-ins score nothing: no best, as they earn no ★.
    store.addAttempt(attempt("blank", 0, 0, 80, 9000, 9));
    store.addAttempt(attempt("blank", 0, 0, 80, 4000, 10));
    // Two attempts scoring 0, one faster than the other, still give no best.
    QVERIFY(!store.bestAttempt("blank", settings));
}

// Five attempts at minutes 0 to 4, each scoring its minute, so the newest-first order shows as
// descending scores. The limit of 3 keeps only the newest three, and an attempt with other
// settings is listed only under those settings.
void TestCompetitionRecords::attemptsComeNewestFirstPerDisciplineAndSettings()
{
    RecordsStore store(m_folder.path());
    for (int minute = 0; minute < 5; ++minute)
        store.addAttempt(attempt("custom", minute, minute, 80, 1000, minute));
    CompetitionAttempt otherSettings = attempt("custom", 99, 99, 99, 1000, 9);
    otherSettings.settings = "99/40/60/60/rows";
    store.addAttempt(otherSettings);
    const QList<CompetitionAttempt> listed =
        store.attemptsNewestFirst("custom", "80/20/60/240/digits", 3);
    QList<int> scores;
    for (const CompetitionAttempt& made : listed)
        scores.append(made.score);
    QCOMPARE(scores, (QList<int>{4, 3, 2}));
    QCOMPARE(store.attemptsNewestFirst("custom", "99/40/60/60/rows", 3).size(), 1);
    // A discipline with no attempts gives an empty list, not an error.
    QVERIFY(store.attemptsNewestFirst("numbers5", "80/20/60/240/digits", 3).isEmpty());
}

// A setting never written reads as an empty QString. A second write to the same name replaces the
// first, and a new store on the same folder, made after the first is destroyed, reads the last
// value.
void TestCompetitionRecords::choicesOutliveTheStore()
{
    {
        RecordsStore store(m_folder.path());
        QCOMPARE(store.setting("competition.discipline"), QString());
        QVERIFY(store.setSetting("competition.discipline", "custom"));
        QVERIFY(store.setSetting("competition.discipline", "binary30"));
    }
    RecordsStore store(m_folder.path());
    QCOMPARE(store.setting("competition.discipline"), QStringLiteral("binary30"));
}

NUMEMO_TEST_GUILESS_MAIN(TestCompetitionRecords)
#include "tst_competitionrecords.moc"
