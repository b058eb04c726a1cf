#include "TestSupport.h"
#include "store/RecordsStore.h"
#include "store/SqliteConnection.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class TestRecordsStore : public QObject {
    Q_OBJECT

private slots:
    void readingWithoutAFileMakesNone();
    void firstRecordMakesTheFile();
    void lastFiveTimesPerCode_data();
    void lastFiveTimesPerCode();
    void runsComeNewestFirst();
    void settingOutlivesTheStoreAndAClear();
    void unwritableFolderDropsRecords();
    void fileHeldByAnotherProgramDropsThatRecordOnly();
    void damagedFileIsNeverWritten_data();
    void damagedFileIsNeverWritten();
    void startNewNeverOverwritesAnEarlierCopy();
    void firstLayoutIsMigratedWithItsRows_data();
    void firstLayoutIsMigratedWithItsRows();
    void laterVersionIsNotWritten();
    void oneConnectionAtATimeAndNoneLeft_data();
    void oneConnectionAtATimeAndNoneLeft();
    void lastFiveWordTimesPerCode_data();
    void lastFiveWordTimesPerCode();
};

namespace {

const QDateTime kNoon(QDate(2026, 12, 13), QTime(12, 0));

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList damagedCopies(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("records-damaged-*.db")}, QDir::Files,
                                  QDir::Name);
}

// A records file of many reveals, whose pages past the first are then overwritten.
void writeFileWithBrokenPages(const QString& folder)
{
    {
        RecordsStore store(folder);
        for (int i = 0; i < 2000; ++i)
            store.addCodeReveal(QString::number(i % 100), i, kNoon);
    }
    QFile file(QDir(folder).filePath(RecordsStore::fileName()));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.size() > 8192);
    file.seek(4096);
    file.write(QByteArray(4096, '\xa5'));
}

} // namespace

void TestRecordsStore::readingWithoutAFileMakesNone()
{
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
    QVERIFY(store.addCodeReveal(QStringLiteral("07"), 1400, kNoon));
    QVERIFY(store.addWordReveal(QStringLiteral("雨衣"), QStringLiteral("11"), 2100, kNoon));
    const QString path = store.filePath();
    QCOMPARE(path, QDir(dir.path()).filePath("records.db"));
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(store.problem(), QString());
    QCOMPARE(sqlValue(path, "pragma user_version").toInt(), RecordsStore::kSchemaVersion);
    QCOMPARE(sqlValue(path, "pragma journal_mode").toString(), QStringLiteral("wal"));
    QCOMPARE(sqlValue(path, "select code || ' ' || ms || ' ' || at from code_reveal").toString(),
             QStringLiteral("07 1400 %1").arg(kNoon.toMSecsSinceEpoch()));
    QCOMPARE(sqlValue(path, "select word || ' ' || code || ' ' || ms from word_reveal").toString(),
             QStringLiteral("雨衣 11 2100"));
    QCOMPARE(store.wordReveals(), 1);
}

void TestRecordsStore::lastFiveTimesPerCode_data()
{
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<QList<qint64>>("lastFive");
    QTest::addRow("one") << QList<qint64>{900} << QList<qint64>{900};
    QTest::addRow("five") << QList<qint64>{5, 4, 3, 2, 1} << QList<qint64>{5, 4, 3, 2, 1};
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
    store.addRun(TrainingRun{kNoon, 2, 30, 12, "3707", "3717", 3, false});
    store.addRun(TrainingRun{kNoon.addSecs(60), 3, 40, 40, "112233", "112233", 6, true});
    const QList<RunSummary> runs = store.runsNewestFirst();
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs[0].when, kNoon.addSecs(60));
    QCOMPARE(runs[0].digits, 6);
    QCOMPARE(runs[0].passed, true);
    QCOMPARE(runs[1].when, kNoon);
    QCOMPARE(runs[1].codes, 2);
    QCOMPARE(runs[1].digits, 4);
    QCOMPARE(runs[1].digitsCorrect, 3);
    QCOMPARE(runs[1].secondsSpent, 12);
    QCOMPARE(runs[1].passed, false);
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
        QVERIFY(store.setWeightedDraw(true));
        store.addCodeReveal(QStringLiteral("37"), 1000, kNoon);
        store.addRun(TrainingRun{kNoon, 1, 10, 10, "37", "37", 2, true});
        QSignalSpy reset(&store, &RecordsStore::recordsReset);
        QVERIFY(store.clearRecords());
        QCOMPARE(reset.count(), 1);
        QVERIFY(store.codeTimings().isEmpty());
        QVERIFY(store.runsNewestFirst().isEmpty());
    }
    RecordsStore again(dir.path());
    QCOMPARE(again.weightedDraw(), true);
    QVERIFY(again.codeTimings().isEmpty());
}

void TestRecordsStore::unwritableFolderDropsRecords()
{
    RecordsStore store(unwritableFolder());
    QVERIFY(store.codeTimings().isEmpty());
    QCOMPARE(store.state(), RecordsStore::State::Ready);
    QCOMPARE(store.addCodeReveal(QStringLiteral("37"), 1000, kNoon), false);
    QCOMPARE(store.state(), RecordsStore::State::Unavailable);
    QVERIFY2(store.problem().startsWith(QStringLiteral("记录文件无法创建：文件夹")),
             qPrintable(store.problem()));
    QVERIFY(!store.problem().contains(QLatin1Char('\n')));
    QCOMPARE(store.addRun(TrainingRun{kNoon, 1, 10, 10, "37", "37", 2, true}), false);
    QCOMPARE(store.setWeightedDraw(true), false);
    QCOMPARE(store.weightedDraw(), true); // for this session still
    QVERIFY(!QFileInfo::exists(store.filePath()));
}

void TestRecordsStore::fileHeldByAnotherProgramDropsThatRecordOnly()
{
    QTemporaryDir dir;
    RecordsStore store(dir.path());
    QVERIFY(store.addCodeReveal(QStringLiteral("37"), 1000, kNoon));
    {
        SqliteConnection other(store.filePath(), {});
        QVERIFY(other.open() == SqliteConnection::Opening::Opened);
        QSqlQuery hold(other.database());
        QVERIFY(hold.exec("begin exclusive"));
        QCOMPARE(store.addCodeReveal(QStringLiteral("38"), 1000, kNoon), false);
        QCOMPARE(store.state(), RecordsStore::State::Ready);
        // Reading goes on beside the other program's write.
        QCOMPARE(store.codeTimings().size(), 1);
        QVERIFY(hold.exec("rollback"));
    }
    QVERIFY(store.addCodeReveal(QStringLiteral("39"), 1000, kNoon));
    QCOMPARE(sqlValue(store.filePath(), "select group_concat(code) from code_reveal").toString(),
             QStringLiteral("37,39"));
}

void TestRecordsStore::damagedFileIsNeverWritten_data()
{
    QTest::addColumn<int>("damage");
    QTest::addRow("not a database") << 0;
    QTest::addRow("overwritten pages") << 1;
    QTest::addRow("tables of another program") << 2;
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
    else
        runSql(path, {"create table customers (name text)", "insert into customers values ('x')"});
    const QByteArray before = contents(path);

    {
        RecordsStore store(dir.path());
        store.codeTimings();
        QCOMPARE(store.state(), RecordsStore::State::Damaged);
        QVERIFY(!store.problem().isEmpty());
        QCOMPARE(store.addCodeReveal(QStringLiteral("37"), 1000, kNoon), false);
        QCOMPARE(store.addRun(TrainingRun{kNoon, 1, 10, 10, "37", "37", 2, true}), false);
        QCOMPARE(store.clearRecords(), false);
        QCOMPARE(store.setWeightedDraw(true), false);
    }
    QCOMPARE(contents(path), before);
    QVERIFY(!QFileInfo::exists(path + "-wal") || QFileInfo(path + "-wal").size() == 0);

    RecordsStore store(dir.path());
    store.codeTimings();
    QSignalSpy reset(&store, &RecordsStore::recordsReset);
    QVERIFY(store.startNew());
    QCOMPARE(reset.count(), 1);
    QCOMPARE(store.state(), RecordsStore::State::Ready);
    const QStringList copies = damagedCopies(dir.path());
    QCOMPARE(copies.size(), 1);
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
    QCOMPARE(copies.size(), 3);
    int earlier = 0;
    for (const QString& copy : copies)
        earlier += contents(QDir(dir.path()).filePath(copy)) == "earlier" ? 1 : 0;
    QCOMPARE(earlier, 2);
    QCOMPARE(contents(store.setAsidePath()), QByteArray("garbage, not a database at all"));
}

void TestRecordsStore::firstLayoutIsMigratedWithItsRows_data()
{
    QTest::addColumn<int>("version");
    QTest::addRow("version 1") << 1;
    QTest::addRow("written before versions were kept") << 0;
}

void TestRecordsStore::firstLayoutIsMigratedWithItsRows()
{
    QFETCH(int, version);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(RecordsStore::fileName());
    const qint64 at = kNoon.toSecsSinceEpoch();
    runSql(path,
           {"create table reveals (code text not null, ms integer not null,"
            " at integer not null)",
            "create table runs (at integer not null, codes integer, seconds integer,"
            " question text, answer text, correct integer, passed integer)",
            QStringLiteral("insert into reveals values ('07', 1500, %1)").arg(at),
            QStringLiteral("insert into reveals values ('07', 2500, %1)").arg(at),
            QStringLiteral("insert into reveals values ('7', 800, %1)").arg(at),
            QStringLiteral("insert into runs values (%1, 2, 30, '3707', '3717', 3, 0)").arg(at),
            QStringLiteral("pragma user_version = %1").arg(version)});

    RecordsStore store(dir.path());
    QList<CodeTiming> timings = store.codeTimings();
    std::sort(timings.begin(), timings.end(),
              [](const CodeTiming& a, const CodeTiming& b) { return a.code < b.code; });
    QCOMPARE(timings.size(), 2);
    QCOMPARE(timings[0].code, QStringLiteral("07"));
    QCOMPARE(timings[0].lastMilliseconds, (QList<qint64>{1500, 2500}));
    QCOMPARE(timings[1].code, QStringLiteral("7"));
    const QList<RunSummary> runs = store.runsNewestFirst();
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs[0].when, kNoon);
    QCOMPARE(runs[0].digitsCorrect, 3);
    QCOMPARE(runs[0].secondsSpent, 30);
    QCOMPARE(sqlValue(path, "pragma user_version").toInt(), RecordsStore::kSchemaVersion);
    QVERIFY(tableDeclaration(path, "reveals").isEmpty());
    QVERIFY(store.addCodeReveal(QStringLiteral("07"), 900, kNoon));
    QCOMPARE(sqlValue(path, "select count(*) from code_reveal").toInt(), 4);
}

void TestRecordsStore::laterVersionIsNotWritten()
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(RecordsStore::fileName());
    runSql(path, {"create table code_reveal (id integer primary key, code text, ms integer,"
                  " at integer, hand text)",
                  "pragma user_version = 9"});
    const QByteArray before = contents(path);
    RecordsStore store(dir.path());
    QCOMPARE(store.addCodeReveal(QStringLiteral("37"), 1000, kNoon), false);
    QCOMPARE(store.state(), RecordsStore::State::Unavailable);
    QVERIFY2(store.problem().contains(QStringLiteral("更新版本")), qPrintable(store.problem()));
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
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    {
        RecordsStore store(dir.path());
        store.codeTimings();
        store.runsNewestFirst();
        QVERIFY(QSqlDatabase::connectionNames().size() <= 1);
        store.addCodeReveal(QStringLiteral("37"), 1000, kNoon);
        QVERIFY(QSqlDatabase::connectionNames().size() <= 1);
        QCOMPARE(store.state() == RecordsStore::State::Damaged, damage >= 0);
        if (damage >= 0) {
            QVERIFY(store.startNew());
            QVERIFY(QSqlDatabase::connectionNames().isEmpty());
        }
        QVERIFY(store.addCodeReveal(QStringLiteral("38"), 1000, kNoon));
        QVERIFY(store.addRun(TrainingRun{kNoon, 1, 10, 10, "38", "38", 2, true}));
        QVERIFY(store.clearRecords());
        QVERIFY(store.codeTimings().isEmpty());
        QCOMPARE(QSqlDatabase::connectionNames().size(), 1);
    }
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
}

void TestRecordsStore::lastFiveWordTimesPerCode_data()
{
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
        store.addWordReveal(i % 2 == 0 ? QStringLiteral("令旗") : QStringLiteral("锄头"),
                            QStringLiteral("07"), times[i], kNoon);
        store.addWordReveal(QStringLiteral("拐杖"), QStringLiteral("7"), 99999, kNoon);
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
    QCOMPARE(store.wordReveals(), 2 * times.size());
}

QTEST_GUILESS_MAIN(TestRecordsStore)
#include "tst_recordsstore.moc"
