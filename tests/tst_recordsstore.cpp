/*
 * Exercises RecordsStore against real SQLite files in temporary folders. It covers creating the
 * file on the first record, reading per-code timings and runs, keeping a setting across a clear,
 * and dropping and counting records whose write fails. It also checks that damaged, foreign or
 * later-version files are read but never written until startNew sets them aside, that earlier
 * layouts are upgraded, and how many Qt SQL connections stay open. Most tests build a store, write
 * through it, then inspect the file itself through runSql, sqlValue and integrityOf. Tests for
 * read-only and full-disk faults mount a small scratch file system through ScratchMount and skip
 * when that cannot be done.
 */
#include "ScratchMount.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "store/RecordsStore.h"
#include "store/SqliteConnection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Each private slot is one Qt Test case. A slot with a _data twin runs once per row that the twin
// adds, and reads that row with QFETCH.
class TestRecordsStore : public QObject {
    Q_OBJECT

private slots:
    void readingWithoutAFileMakesNone();
    void firstRecordMakesTheFile();
    void lastFiveTimesPerCode_data();
    void lastFiveTimesPerCode();
    void runsComeNewestFirst();
    void settingOutlivesTheStoreAndAClear();
    void emptyTextsAreRecordedAsEmpty_data();
    void emptyTextsAreRecordedAsEmpty();
    void unwritableFolderDropsRecords();
    void failedWriteDropsThatRecordOnly_data();
    void failedWriteDropsThatRecordOnly();
    void damagedFileIsNeverWritten_data();
    void damagedFileIsNeverWritten();
    void damagedRollbackFileKeepsEveryByte_data();
    void damagedRollbackFileKeepsEveryByte();
    void startNewNeverOverwritesAnEarlierCopy();
    void everyKnownLayoutIsBroughtUpToDate_data();
    void everyKnownLayoutIsBroughtUpToDate();
    void laterVersionIsReadButNotWritten();
    void oneConnectionAtATimeAndNoneLeft_data();
    void oneConnectionAtATimeAndNoneLeft();
    void lastFiveWordTimesPerCode_data();
    void lastFiveWordTimesPerCode();
    void wordTimesOfAnEarlierLayoutOnAReadOnlyDisk();
};

namespace {

// One timestamp shared by every record the tests write, so stored values and comparisons do not
// depend on the clock.
const QDateTime kNoon(QDate(2026, 12, 13), QTime(12, 0));

// The kinds of write failure that FaultInPlace can set up. failedWriteDropsThatRecordOnly uses
// them as data rows.
enum class Fault { Constraint, Busy, ReadOnlyFile, FullDisk };

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY inside a void helper only returns from this helper on failure; the calling test goes on
// and reports the failure recorded by QTest.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The layout that records had during their development, before version 2: no user has it, and
// this program takes it for another program's.
void writeFirstLayout(const QString& path, int version)
{
    runSql(path, {"create table reveals (code text not null, ms integer not null,"
                  " at integer not null)",
                  "create table runs (at integer not null, codes integer, seconds integer,"
                  " question text, answer text, correct integer, passed integer)",
                  "insert into reveals values ('07', 1500, 1781352000)",
                  "insert into runs values (1781352000, 2, 30, '3707', null, 3, 0)",
                  QStringLiteral("pragma user_version = %1").arg(version)});
}

// SQLite's own command-line program, as a user copying the file would run it.
bool runSqlite(const QString& path, const QString& command)
{
    // The shell gets the database path and one command as arguments. Success needs a normal exit
    // with code 0, and waitForFinished is false when the process could not start or took longer
    // than its default wait.
    QProcess sqlite;
    sqlite.start("sqlite3", {path, command});
    return sqlite.waitForFinished() && sqlite.exitStatus() == QProcess::NormalExit &&
           sqlite.exitCode() == 0;
}

// Lists set-aside files matching the pattern, sorted by name, so the tests can count and compare
// them.
QStringList damagedCopies(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("records-damaged-*.db")}, QDir::Files,
                                  QDir::Name);
}

// A records file of many reveals, whose pages past the first are then overwritten.
void writeFileWithBrokenPages(const QString& folder)
{
    {
        // The inner scope destroys the store, and its connection with it, before the raw bytes are
        // touched.
        RecordsStore store(folder);
        // 2000 reveals over 100 codes make a file larger than two 4096-byte blocks, which the size
        // check below relies on.
        for (int i = 0; i < 2000; ++i)
            store.addCodeReveal(QString::number(i % 100), i, kNoon);
    }
    QFile file(QDir(folder).filePath(RecordsStore::fileName()));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.size() > 8192);
    // Overwrites the 4096 bytes after the first block with 0xa5, leaving the file header in place
    // so the file still opens as SQLite.
    file.seek(4096);
    file.write(QByteArray(4096, '\xa5'));
}

} // namespace

// Registers Fault with the meta-type system so it can be a QTest data column and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(Fault)

void TestRecordsStore::readingWithoutAFileMakesNone()
{
    // Reads alone must create no file: the folder stays empty, the setting reads false and the
    // state is Ready.
    QTemporaryDir dir;
    RecordsStore store(dir.path());
    QVERIFY(store.codeTimings().isEmpty());
    QVERIFY(store.runsNewestFirst().isEmpty());
    QCOMPARE(store.weightedDraw(), false);
    QCOMPARE(store.wordReveals(), 0);
    QCOMPARE(store.state(), RecordsStore::State::Ready);
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void TestRecordsStore::firstRecordMakesTheFile()
{
    QTemporaryDir dir;
    RecordsStore store(dir.path());
    // One code reveal and one word reveal; the checks that follow read the new file directly
    // instead of going through the store.
    QVERIFY(store.addCodeReveal(QStringLiteral("07"), 1400, kNoon));
    QVERIFY(store.addWordReveal(QStringLiteral("雨衣"), QStringLiteral("11"), 2100, kNoon));
    const QString path = store.filePath();
    QCOMPARE(path, QDir(dir.path()).filePath("records.db"));
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(store.problem(), QString());
    QCOMPARE(sqlValue(path, "pragma user_version").toInt(), RecordsStore::kSchemaVersion);
    // The new file is expected in write-ahead-log mode.
    QCOMPARE(sqlValue(path, "pragma journal_mode").toString(), QStringLiteral("wal"));
    // The time is stored as milliseconds since the epoch, so the expected row is the code, the ms
    // value and kNoon.toMSecsSinceEpoch(), joined by spaces.
    QCOMPARE(sqlValue(path, "select code || ' ' || ms || ' ' || at from code_reveal").toString(),
             QStringLiteral("07 1400 %1").arg(kNoon.toMSecsSinceEpoch()));
    QCOMPARE(sqlValue(path, "select word || ' ' || code || ' ' || ms from word_reveal").toString(),
             QStringLiteral("雨衣 11 2100"));
    QCOMPARE(store.wordReveals(), 1);
}

void TestRecordsStore::lastFiveTimesPerCode_data()
{
    // Each row gives the times recorded for code "07" in order and the last five expected back,
    // oldest first.
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<QList<qint64>>("lastFive");
    QTest::addRow("one") << QList<qint64>{900} << QList<qint64>{900};
    QTest::addRow("five") << QList<qint64>{5, 4, 3, 2, 1} << QList<qint64>{5, 4, 3, 2, 1};
    // With seven times the first two recorded, 70 and 60, fall outside the last five, leaving 50
    // through 10 in recorded order.
    QTest::addRow("seven, the oldest two left out")
        << QList<qint64>{70, 60, 50, 40, 30, 20, 10} << QList<qint64>{50, 40, 30, 20, 10};
}

void TestRecordsStore::lastFiveTimesPerCode()
{
    QFETCH(QList<qint64>, times);
    QFETCH(QList<qint64>, lastFive);
    QTemporaryDir dir;
    RecordsStore store(dir.path());
    // Reveals of another code in between, and "7" beside "07", must not mix in.
    for (qint64 time : times) {
        store.addCodeReveal(QStringLiteral("07"), time, kNoon);
        store.addCodeReveal(QStringLiteral("7"), 99999, kNoon);
    }
    const QList<CodeTiming> timings = store.codeTimings();
    // The text codes "07" and "7" must be kept apart: two timings, each with as many reveals as
    // times were recorded.
    QCOMPARE(timings.size(), 2);
    for (const CodeTiming& timing : timings) {
        QCOMPARE(timing.reveals, times.size());
        if (timing.code == QLatin1String("07"))
            QCOMPARE(timing.lastMilliseconds, lastFive);
        else
            QCOMPARE(timing.code, QStringLiteral("7"));
    }
}

void TestRecordsStore::runsComeNewestFirst()
{
    QTemporaryDir dir;
    RecordsStore store(dir.path());
    // The run fields here are, in order, time, codes, seconds allowed, seconds spent, question,
    // answer, digits correct and passed, as the checks below bear out.
    store.addRun(TrainingRun{kNoon, 2, 30, 12, "3707", "3717", 3, false});
    store.addRun(TrainingRun{kNoon.addSecs(60), 3, 40, 40, "112233", "112233", 6, true});
    const QList<RunSummary> runs = store.runsNewestFirst();
    QCOMPARE(runs.size(), 2);
    // The run added second, with the later time, comes first.
    QCOMPARE(runs[0].when, kNoon.addSecs(60));
    // The expected digit counts match the questions' lengths: 6 for "112233", 4 for "3707".
    QCOMPARE(runs[0].digits, 6);
    QCOMPARE(runs[0].passed, true);
    QCOMPARE(runs[1].when, kNoon);
    QCOMPARE(runs[1].codes, 2);
    QCOMPARE(runs[1].digits, 4);
    QCOMPARE(runs[1].digitsCorrect, 3);
    QCOMPARE(runs[1].secondsSpent, 12);
    QCOMPARE(runs[1].passed, false);
    // The lowest id is the first run written, so its question, answer and seconds allowed come
    // back as stored.
    QCOMPARE(sqlValue(store.filePath(),
                      "select question || '/' || answer || '/' || seconds_allowed from run"
                      " order by id limit 1")
                 .toString(),
             QStringLiteral("3707/3717/30"));
}

void TestRecordsStore::settingOutlivesTheStoreAndAClear()
{
    QTemporaryDir dir;
    {
        RecordsStore store(dir.path());
        // The setting is written before the clear so the test can show that clearRecords leaves it
        // alone.
        QVERIFY(store.setWeightedDraw(true));
        store.addCodeReveal(QStringLiteral("37"), 1000, kNoon);
        store.addRun(TrainingRun{kNoon, 1, 10, 10, "37", "37", 2, true});
        QSignalSpy reset(&store, &RecordsStore::recordsReset);
        // clearRecords must emit recordsReset exactly once and leave both reveals and runs empty.
        QVERIFY(store.clearRecords());
        QCOMPARE(reset.count(), 1);
        QVERIFY(store.codeTimings().isEmpty());
        QVERIFY(store.runsNewestFirst().isEmpty());
    }
    // A new store on the same folder reads the setting back from the file, showing it outlived
    // both the clear and the first store.
    RecordsStore again(dir.path());
    QCOMPARE(again.weightedDraw(), true);
    QVERIFY(again.codeTimings().isEmpty());
}

void TestRecordsStore::emptyTextsAreRecordedAsEmpty_data()
{
    QTest::addColumn<QString>("text");
    // A null and an empty QString must both be written as the empty text, not as SQL null.
    QTest::addRow("null, as an empty run's question is") << QString();
    QTest::addRow("empty") << QStringLiteral("");
}

// A timed run of no codes has an empty question; it is the run it was, and the records go on.
void TestRecordsStore::emptyTextsAreRecordedAsEmpty()
{
    QFETCH(QString, text);
    QTemporaryDir dir;
    RecordsStore store(dir.path());
    QVERIFY(store.addRun(TrainingRun{kNoon, 0, 1, 1, text, text, 0, true}));
    QVERIFY(store.addWordReveal(text, text, 900, kNoon));
    QVERIFY(store.addCodeReveal(text, 900, kNoon));
    // A normal reveal after the empty ones must still go in, with no record dropped.
    QVERIFY(store.addCodeReveal(QStringLiteral("37"), 1000, kNoon));
    QCOMPARE(store.droppedRecords(), 0);
    QCOMPARE(store.runsNewestFirst().size(), 1);
    // An empty question gives a run of 0 digits.
    QCOMPARE(store.runsNewestFirst().first().digits, 0);
    QCOMPARE(sqlValue(store.filePath(), "select count(*) from run where question = ''"
                                        " and answer = ''")
                 .toInt(),
             1);
    QCOMPARE(sqlValue(store.filePath(), "select count(*) from word_reveal where word = ''").toInt(),
             1);
    // The empty code is a code of its own beside "37", hence two timings.
    QCOMPARE(store.codeTimings().size(), 2);
}

void TestRecordsStore::unwritableFolderDropsRecords()
{
    // unwritableFolder() comes from the test support code; the store is expected to stay Ready
    // there and to refuse writes.
    RecordsStore store(unwritableFolder());
    QVERIFY(store.codeTimings().isEmpty());
    QCOMPARE(store.state(), RecordsStore::State::Ready);
    QCOMPARE(store.addCodeReveal(QStringLiteral("37"), 1000, kNoon), false);
    QCOMPARE(store.state(), RecordsStore::State::Ready);
    QCOMPARE(store.droppedRecords(), 1);
    // The failure text must begin with the expected phrase and be a single line.
    QVERIFY2(store.lastWriteFailure().startsWith(QStringLiteral("记录文件无法创建：文件夹")),
             qPrintable(store.lastWriteFailure()));
    QVERIFY(!store.lastWriteFailure().contains(QLatin1Char('\n')));
    QCOMPARE(store.addRun(TrainingRun{kNoon, 1, 10, 10, "37", "37", 2, true}), false);
    QCOMPARE(store.droppedRecords(), 2);
    // The setting write fails without counting as a dropped record, yet the in-memory value still
    // changes.
    QCOMPARE(store.setWeightedDraw(true), false);
    QCOMPARE(store.droppedRecords(), 2);  // a setting is no record
    QCOMPARE(store.weightedDraw(), true); // for this session still
    // No file may appear after any of the failed writes.
    QVERIFY(!QFileInfo::exists(store.filePath()));
}

namespace {

// Keeps one fault in place for as long as it lives, or until lift().
class FaultInPlace {
public:
    // m_disk is only used for ReadOnlyFile; for the other faults the test passes a null pointer.
    FaultInPlace(Fault fault, const QString& path, ScratchMount* disk)
        : m_fault(fault)
        , m_path(path)
        , m_disk(disk)
    {
    }

    // Sets the fault up, returning whether that worked, so the test can QVERIFY it before opening
    // the store under test.
    bool apply()
    {
        switch (m_fault) {
        case Fault::Constraint:
            // As a rule of another program's would refuse one record.
            runSql(m_path, {"create trigger refuse before insert on code_reveal"
                            " when new.code = 'x' begin select raise(abort, 'refused'); end"});
            return true;
        case Fault::Busy:
            // A second connection opened on the file takes an exclusive transaction and holds it
            // until m_holder is reset.
            m_holder = std::make_unique<SqliteConnection>(m_path, SqliteConnection::Settings{});
            return m_holder->open() == SqliteConnection::Opening::Opened &&
                   QSqlQuery(m_holder->database()).exec("begin exclusive");
        case Fault::ReadOnlyFile:
            return m_disk->makeReadOnly();
        case Fault::FullDisk:
            // Writes a filler file beside the records file; the test runs this only on its small
            // scratch mount.
            return fillDisk(QFileInfo(m_path).dir().filePath("filler"));
        }
        return false;
    }

    // Whether the fault goes away while the program runs, so that the next record goes in.
    bool lift()
    {
        // Constraint returns true without dropping the trigger, since only code 'x' is refused and
        // the next record uses another code.
        switch (m_fault) {
        case Fault::Constraint:
            return true;
        case Fault::Busy:
            m_holder.reset();
            return true;
        case Fault::ReadOnlyFile:
            // A read-only mount stays read-only, so the test stops before checking a later write.
            return false;
        case Fault::FullDisk:
            // Removing the filler frees space; the result depends on whether the removal
            // succeeded.
            return QFile::remove(QFileInfo(m_path).dir().filePath("filler"));
        }
        return false;
    }

private:
    Fault m_fault;
    QString m_path;
    ScratchMount* m_disk;
    // Holds the locking connection for Busy; left null for every other fault.
    std::unique_ptr<SqliteConnection> m_holder;
};

} // namespace

void TestRecordsStore::failedWriteDropsThatRecordOnly_data()
{
    // reason is a piece of text that lastWriteFailure must contain for that fault.
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("reason");
    QTest::addRow("a constraint refuses it") << Fault::Constraint << "refused";
    QTest::addRow("another program holds the write lock") << Fault::Busy << "另一个程序";
    QTest::addRow("read-only file") << Fault::ReadOnlyFile << "不能写入";
    QTest::addRow("full disk") << Fault::FullDisk << "磁盘已满";
}

// A record that cannot be written is dropped and counted, what the file holds is still read,
// and the next record goes in as soon as it can.
void TestRecordsStore::failedWriteDropsThatRecordOnly()
{
    QFETCH(Fault, fault);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    std::unique_ptr<ScratchMount> disk;
    // Only these two faults need a file system of their own, mounted over the temporary folder at
    // 256k.
    if (fault == Fault::ReadOnlyFile || fault == Fault::FullDisk) {
        disk = std::make_unique<ScratchMount>(dir.path(), "256k");
        if (!disk->mounted())
            QSKIP("a small file system could not be mounted here (needs root and mount rights)");
    }
    const QString path = QDir(dir.path()).filePath(RecordsStore::fileName());
    {
        // Records are written before the fault so there is something to read back while writes
        // fail.
        RecordsStore earlier(dir.path());
        QVERIFY(earlier.addCodeReveal(QStringLiteral("37"), 1000, kNoon));
        QVERIFY(earlier.addCodeReveal(QStringLiteral("37"), 1200, kNoon));
        QVERIFY(earlier.addRun(TrainingRun{kNoon, 2, 30, 12, "3707", "3707", 4, true}));
    }
    FaultInPlace inPlace(fault, path, disk.get());
    // The fault goes in after the earlier store is gone and before the store under test opens the
    // file.
    QVERIFY(inPlace.apply());

    RecordsStore store(dir.path());
    QCOMPARE(store.codeTimings().size(), 1);
    QCOMPARE(store.addCodeReveal(QStringLiteral("x"), 900, kNoon), false);
    // A failed write must not mark the file Damaged: the state stays Ready and exactly one record
    // is counted as dropped.
    QCOMPARE(store.state(), RecordsStore::State::Ready);
    QCOMPARE(store.droppedRecords(), 1);
    QVERIFY2(store.lastWriteFailure().contains(reason), qPrintable(store.lastWriteFailure()));
    QVERIFY(!store.lastWriteFailure().contains(QLatin1Char('\n')));
    const QList<CodeTiming> timings = store.codeTimings();
    QCOMPARE(timings.size(), 1);
    // What the file held is still read in full: both times for "37" and the one run.
    QCOMPARE(timings.first().lastMilliseconds, (QList<qint64>{1000, 1200}));
    QCOMPARE(store.runsNewestFirst().size(), 1);

    // Faults that cannot be lifted end the test here, after the checks above.
    if (!inPlace.lift())
        return;
    // Once lifted, the next record goes in without adding to the dropped count, and the file still
    // passes an integrity check.
    QVERIFY(store.addCodeReveal(QStringLiteral("38"), 800, kNoon));
    QCOMPARE(store.droppedRecords(), 1);
    QCOMPARE(store.codeTimings().size(), 2);
    QCOMPARE(integrityOf(path), QStringLiteral("ok"));
}

void TestRecordsStore::damagedFileIsNeverWritten_data()
{
    // 0 plain text, 1 overwritten pages, 2 tables of another program, 3 and 4 the first layout
    // with user_version 1 and 0.
    QTest::addColumn<int>("damage");
    QTest::addRow("not a database") << 0;
    QTest::addRow("overwritten pages") << 1;
    QTest::addRow("tables of another program") << 2;
    QTest::addRow("the first layout, which never shipped") << 3;
    QTest::addRow("the first layout before versions were kept") << 4;
}

void TestRecordsStore::damagedFileIsNeverWritten()
{
    QFETCH(int, damage);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(RecordsStore::fileName());
    if (damage == 0)
        writeBytes(path, QByteArray("这不是数据库\n").repeated(500));
    else if (damage == 1)
        writeFileWithBrokenPages(dir.path());
    else if (damage == 2)
        runSql(path, {"create table customers (name text)", "insert into customers values ('x')"});
    else
        writeFirstLayout(path, damage == 3 ? 1 : 0);
    // The bytes before any store opens the file, compared after the store is gone to prove nothing
    // was written.
    const QByteArray before = contents(path);

    {
        RecordsStore store(dir.path());
        // Reading first, so the state below reflects the file having been opened.
        store.codeTimings();
        QCOMPARE(store.state(), RecordsStore::State::Damaged);
        QVERIFY(!store.problem().isEmpty());
        QCOMPARE(store.addCodeReveal(QStringLiteral("37"), 1000, kNoon), false);
        QCOMPARE(store.addRun(TrainingRun{kNoon, 1, 10, 10, "37", "37", 2, true}), false);
        QCOMPARE(store.clearRecords(), false);
        // Every kind of write is refused, the setting included.
        QCOMPARE(store.setWeightedDraw(true), false);
    }
    QCOMPARE(contents(path), before);
    // A write-ahead log may be left behind only if it is empty.
    QVERIFY(!QFileInfo::exists(path + "-wal") || QFileInfo(path + "-wal").size() == 0);

    RecordsStore store(dir.path());
    store.codeTimings();
    QSignalSpy reset(&store, &RecordsStore::recordsReset);
    // startNew must emit recordsReset once, return to Ready and set the damaged file aside as
    // exactly one copy.
    QVERIFY(store.startNew());
    QCOMPARE(reset.count(), 1);
    QCOMPARE(store.state(), RecordsStore::State::Ready);
    const QStringList copies = damagedCopies(dir.path());
    QCOMPARE(copies.size(), 1);
    // The set-aside copy is the path the store reports, holding the old bytes, and the records
    // path is gone until the next record recreates it.
    QCOMPARE(QDir(dir.path()).filePath(copies[0]), store.setAsidePath());
    QCOMPARE(contents(store.setAsidePath()), before);
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(store.addCodeReveal(QStringLiteral("37"), 1000, kNoon));
    QCOMPARE(store.codeTimings().size(), 1);
}

void TestRecordsStore::startNewNeverOverwritesAnEarlierCopy()
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(RecordsStore::fileName());
    // Copies from this second and the next are there already.
    const QDateTime now = QDateTime::currentDateTime();
    for (int second = 0; second < 2; ++second) {
        const QString stamp = now.addSecs(second).toString("yyyyMMdd-hhmmss");
        writeBytes(QDir(dir.path()).filePath("records-damaged-" + stamp + ".db"), "earlier");
    }
    writeBytes(path, "garbage, not a database at all");
    RecordsStore store(dir.path());
    store.codeTimings();
    QVERIFY(store.startNew());
    const QStringList copies = damagedCopies(dir.path());
    // Two older copies plus the new one; both older ones must still hold their original text.
    QCOMPARE(copies.size(), 3);
    int earlier = 0;
    for (const QString& copy : copies)
        earlier += contents(QDir(dir.path()).filePath(copy)) == "earlier" ? 1 : 0;
    QCOMPARE(earlier, 2);
    QCOMPARE(contents(store.setAsidePath()), QByteArray("garbage, not a database at all"));
}

void TestRecordsStore::damagedRollbackFileKeepsEveryByte_data()
{
    // false copies with VACUUM INTO; true copies with .backup and then switches the copy to
    // rollback-journal mode.
    QTest::addColumn<bool>("backup");
    QTest::addRow("copied by VACUUM INTO") << false;
    QTest::addRow("copied by .backup, then journal_mode = delete") << true;
}

// A copy made by SQLite's own tools keeps its log in the file's rollback journal. When it is
// damaged, reading and trying to write it leave it as it was: not even its log mode changes.
void TestRecordsStore::damagedRollbackFileKeepsEveryByte()
{
    QFETCH(bool, backup);
    if (QStandardPaths::findExecutable("sqlite3").isEmpty())
        QSKIP("SQLite's shell, which makes the copies, is not installed here");
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(RecordsStore::fileName());
    {
        // The source file is built in its own temporary folder and closed when the scope ends,
        // leaving only the copy at path.
        QTemporaryDir original;
        RecordsStore store(original.path());
        for (int i = 0; i < 2000; ++i)
            store.addCodeReveal(QString::number(i % 100), i, kNoon);
        const QString source = store.filePath();
        QVERIFY(
            runSqlite(source, backup ? ".backup '" + path + "'" : "vacuum into '" + path + "'"));
        if (backup)
            QVERIFY(runSqlite(path, "pragma journal_mode = delete"));
    }
    // Both kinds of copy must be in delete journal mode with the current schema version before the
    // damage.
    QCOMPARE(sqlValue(path, "pragma journal_mode").toString(), QStringLiteral("delete"));
    QCOMPARE(sqlValue(path, "pragma user_version").toInt(), RecordsStore::kSchemaVersion);
    // Pages past the first overwritten, the header left as it was.
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Over 16384 bytes, so the 4096 bytes written at 8192 lie wholly inside the file and past
        // its header.
        QVERIFY(file.size() > 16384);
        file.seek(8192);
        file.write(QByteArray(4096, '\xa5'));
    }
    const QByteArray before = contents(path);

    // Every read and write the store offers is tried, and none may change a byte or switch the
    // file to WAL, which would create a -wal file.
    RecordsStore store(dir.path());
    store.codeTimings();
    store.runsNewestFirst();
    store.weightedDraw();
    store.addCodeReveal(QStringLiteral("37"), 1000, kNoon);
    store.addRun(TrainingRun{kNoon, 1, 10, 10, "37", "37", 2, true});
    store.setWeightedDraw(true);
    QCOMPARE(store.state(), RecordsStore::State::Damaged);
    QCOMPARE(contents(path), before);
    QVERIFY(!QFileInfo::exists(path + "-wal"));
}

void TestRecordsStore::everyKnownLayoutIsBroughtUpToDate_data()
{
    // statements build the file, and earlierReveals is how many code reveals that file already
    // holds.
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<int>("earlierReveals");
    // An empty file and a database with no tables must be treated as new, not as damaged.
    QTest::addRow("an empty file") << QStringList{} << 0;
    QTest::addRow("a database without tables")
        << QStringList{"pragma page_size = 4096", "vacuum"} << 0;
    // The version 2 layout holds one code reveal for "07" and two word reveals with code "07".
    QTest::addRow("version 2")
        << QStringList{"create table code_reveal (id integer primary key, code text not null,"
                       " ms integer not null, at integer not null)",
                       "create index code_reveal_by_code on code_reveal (code, id, ms)",
                       "create table code_summary (code text primary key,"
                       " reveals integer not null) without rowid",
                       "create trigger code_reveal_counted after insert on code_reveal begin"
                       " insert into code_summary (code, reveals) values (new.code, 1)"
                       " on conflict (code) do update set reveals = reveals + 1; end",
                       "create table word_reveal (id integer primary key, word text not null,"
                       " code text not null, ms integer not null, at integer not null)",
                       "create table run (id integer primary key, at integer not null,"
                       " codes integer not null, seconds_allowed integer not null,"
                       " seconds_spent integer not null, question text not null,"
                       " answer text not null, digits_correct integer not null,"
                       " passed integer not null)",
                       "create table setting (name text primary key, value text not null)",
                       "insert into code_reveal (code, ms, at) values ('07', 1500, 0)",
                       "insert into word_reveal (word, code, ms, at) values ('锄头', '07', 900, 0)",
                       "insert into word_reveal (word, code, ms, at) values ('令旗', '07', 700, 0)",
                       "pragma user_version = 2"}
        << 1;
}

// Each version the program has shipped is taken to the current one by the steps from it, with
// every record it holds kept.
void TestRecordsStore::everyKnownLayoutIsBroughtUpToDate()
{
    QFETCH(QStringList, statements);
    QFETCH(int, earlierReveals);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(RecordsStore::fileName());
    // The file always exists, empty at first, before any statements run.
    writeBytes(path, {});
    if (!statements.isEmpty())
        runSql(path, statements);
    RecordsStore store(dir.path());
    // The first write brings the file up to kSchemaVersion and keeps the earlier code reveal
    // beside the new one.
    QVERIFY(store.addCodeReveal(QStringLiteral("37"), 1000, kNoon));
    QVERIFY(store.addRun(TrainingRun{kNoon, 1, 10, 10, "37", "37", 2, true}));
    QCOMPARE(store.state(), RecordsStore::State::Ready);
    QCOMPARE(sqlValue(path, "pragma user_version").toInt(), RecordsStore::kSchemaVersion);
    QCOMPARE(sqlValue(path, "select count(*) from code_reveal").toInt(), earlierReveals + 1);
    QCOMPARE(store.codeTimings().size(), earlierReveals + 1);
    // The word reveals kept, and counted by code with the ones added after.
    QVERIFY(store.addWordReveal(QStringLiteral("锄头"), QStringLiteral("07"), 800, kNoon));
    const QList<CodeTiming> words = store.wordTimingsByCode();
    QCOMPARE(words.size(), 1);
    // For version 2 that is 2 earlier word reveals plus this one, so 3 reveals, the newest time,
    // 800, last; for an empty file just 1.
    QCOMPARE(words.first().reveals, 2 * earlierReveals + 1);
    QCOMPARE(words.first().lastMilliseconds.size(), 2 * earlierReveals + 1);
    QCOMPARE(words.first().lastMilliseconds.last(), 800);
    QCOMPARE(integrityOf(path), QStringLiteral("ok"));
}

void TestRecordsStore::laterVersionIsReadButNotWritten()
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(RecordsStore::fileName());
    {
        RecordsStore earlier(dir.path());
        QVERIFY(earlier.addCodeReveal(QStringLiteral("37"), 1000, kNoon));
    }
    runSql(path, {"alter table code_reveal add column hand text", "pragma user_version = 9"});
    const QByteArray before = contents(path);
    RecordsStore store(dir.path());
    QCOMPARE(store.codeTimings().size(), 1);
    QCOMPARE(store.addCodeReveal(QStringLiteral("37"), 1000, kNoon), false);
    QCOMPARE(store.clearRecords(), false);
    QCOMPARE(store.state(), RecordsStore::State::Later);
    QVERIFY2(store.problem().contains(QStringLiteral("更新版本")), qPrintable(store.problem()));
    QCOMPARE(store.codeTimings().size(), 1);
    QCOMPARE(contents(path), before);
}

void TestRecordsStore::oneConnectionAtATimeAndNoneLeft_data()
{
    QTest::addColumn<int>("damage");
    QTest::addRow("no file yet") << -1;
    QTest::addRow("not a database") << 0;
    QTest::addRow("overwritten pages") << 1;
}

// Each opening replaces the store's connection: reading, writing, the read-only reopening of a
// damaged file and a new file all leave at most one, and the store takes it along when it goes.
void TestRecordsStore::oneConnectionAtATimeAndNoneLeft()
{
    QFETCH(int, damage);
    // A connection removed while still in use would leave queries that no longer work.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("still in use")));
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(RecordsStore::fileName());
    if (damage == 0)
        writeBytes(path, QByteArray("这不是数据库\n").repeated(500));
    else if (damage == 1)
        writeFileWithBrokenPages(dir.path());
    // No connection may exist before the store is created.
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    {
        RecordsStore store(dir.path());
        store.codeTimings();
        store.runsNewestFirst();
        // Reading and writing, whether the file is damaged or not, leave at most one connection
        // open.
        QVERIFY(QSqlDatabase::connectionNames().size() <= 1);
        store.addCodeReveal(QStringLiteral("37"), 1000, kNoon);
        QVERIFY(QSqlDatabase::connectionNames().size() <= 1);
        QCOMPARE(store.state() == RecordsStore::State::Damaged, damage >= 0);
        if (damage >= 0) {
            QVERIFY(store.startNew());
            // Setting a damaged file aside must close the store's connection, leaving none.
            QVERIFY(QSqlDatabase::connectionNames().isEmpty());
        }
        QVERIFY(store.addCodeReveal(QStringLiteral("38"), 1000, kNoon));
        QVERIFY(store.addRun(TrainingRun{kNoon, 1, 10, 10, "38", "38", 2, true}));
        QVERIFY(store.clearRecords());
        QVERIFY(store.codeTimings().isEmpty());
        // Normal writes and a clear leave exactly one connection while the store lives, and none
        // after it is destroyed.
        QCOMPARE(QSqlDatabase::connectionNames().size(), 1);
    }
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
}

void TestRecordsStore::lastFiveWordTimesPerCode_data()
{
    // Reuses the rows of the code-reveal test; here the times belong to word reveals.
    lastFiveTimesPerCode_data();
}

// The other direction of the drill, by the code of the word drawn: words of one code count
// together, and the code reveals stay apart.
void TestRecordsStore::lastFiveWordTimesPerCode()
{
    QFETCH(QList<qint64>, times);
    QFETCH(QList<qint64>, lastFive);
    QTemporaryDir dir;
    RecordsStore store(dir.path());
    QVERIFY(store.wordTimingsByCode().isEmpty());
    QVERIFY(!QFileInfo::exists(store.filePath()));
    for (int i = 0; i < times.size(); ++i) {
        // Alternating between two words of code "07" checks that words sharing a code are counted
        // together.
        store.addWordReveal(i % 2 == 0 ? QStringLiteral("令旗") : QStringLiteral("锄头"),
                            QStringLiteral("07"), times[i], kNoon);
        store.addWordReveal(QStringLiteral("拐杖"), QStringLiteral("7"), 99999, kNoon);
        // Code reveals of "07" go in alongside, and must not appear in the word timings.
        store.addCodeReveal(QStringLiteral("07"), 11111, kNoon);
    }
    const QList<CodeTiming> timings = store.wordTimingsByCode();
    QCOMPARE(timings.size(), 2);
    for (const CodeTiming& timing : timings) {
        QCOMPARE(timing.reveals, times.size());
        if (timing.code == QLatin1String("07"))
            QCOMPARE(timing.lastMilliseconds, lastFive);
        else
            QCOMPARE(timing.lastMilliseconds,
                     QList<qint64>(std::min<qsizetype>(times.size(), 5), 99999));
    }
    // Each loop pass adds two word reveals, one for each code.
    QCOMPARE(store.wordReveals(), 2 * times.size());
}

// A file from before word reveals had their index by code, on a disk where it cannot be brought
// up to date, still shows the times by code.
void TestRecordsStore::wordTimesOfAnEarlierLayoutOnAReadOnlyDisk()
{
    QTemporaryDir dir;
    // A 1m scratch mount over the folder, made read-only after the file is written.
    ScratchMount disk(dir.path(), "1m");
    if (!disk.mounted())
        QSKIP("a small file system could not be mounted here (needs root and mount rights)");
    const QString path = QDir(dir.path()).filePath(RecordsStore::fileName());
    {
        RecordsStore earlier(dir.path());
        // Six reveals, 600 down to 100, so the last five are 500 through 100 in recorded order.
        for (const qint64 ms : {600, 500, 400, 300, 200, 100})
            QVERIFY(earlier.addWordReveal(QStringLiteral("令旗"), QStringLiteral("07"), ms, kNoon));
        QVERIFY(earlier.addWordReveal(QStringLiteral("拐杖"), QStringLiteral("7"), 900, kNoon));
    }
    // Drops the trigger, the summary table and the index by code, and marks the file as version 4,
    // so the timings must come from the reveal rows themselves.
    runSql(path, {"drop trigger word_reveal_counted", "drop table word_summary",
                  "drop index word_reveal_by_code", "pragma user_version = 4"});
    QVERIFY(disk.makeReadOnly());

    RecordsStore store(dir.path());
    const QList<CodeTiming> timings = store.wordTimingsByCode();
    QCOMPARE(timings.size(), 2);
    // The test expects "07" before "7", with all six reveals counted but only the last five times.
    QCOMPARE(timings[0].code, QStringLiteral("07"));
    QCOMPARE(timings[0].reveals, 6);
    QCOMPARE(timings[0].lastMilliseconds, (QList<qint64>{500, 400, 300, 200, 100}));
    QCOMPARE(timings[1].lastMilliseconds, QList<qint64>{900});
}

NUMEMO_TEST_GUILESS_MAIN(TestRecordsStore)
#include "tst_recordsstore.moc"
