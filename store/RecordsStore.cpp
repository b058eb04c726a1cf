#include "store/RecordsStore.h"

#include "store/CompetitionAttempt.h"
#include "store/SqlFailure.h"
#include "store/SqliteConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// SQLite's primary result codes that decide what a failure means for the records.
enum SqliteCode { Busy = 5, Locked = 6, Corrupt = 11, NotADatabase = 26 };

int primaryCode(const QSqlError& error)
{
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber);
    return isNumber ? code & 0xff : -1;
}

bool meansDamage(const QSqlError& error)
{
    const int code = primaryCode(error);
    return code == Corrupt || code == NotADatabase;
}

QString text(const char* source)
{
    return QCoreApplication::translate("records", source);
}

// Reading and writing alike wait only briefly for another program's lock.
SqliteConnection::Settings settingsFor(SqliteConnection::Access access)
{
    return {.access = access, .busyTimeoutMs = RecordsStore::kBusyTimeoutMs, .pragmas = {}};
}

const char* const kSchema[] = {
    "create table code_reveal (id integer primary key, code text not null,"
    " ms integer not null, at integer not null)",
    // The statistics read the last reveals of each code from this index alone.
    "create index code_reveal_by_code on code_reveal (code, id, ms)",
    // Counting a code's reveals would read all of them each time the statistics are shown.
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
};

// Version 3 adds the attempts at the competition disciplines.
const char* const kCompetitionSchema[] = {
    "create table competition_attempt (id integer primary key, at integer not null,"
    " discipline text not null, settings text not null, question text not null,"
    " answer text not null, memorise_allowed integer not null, memorise_ms integer not null,"
    " recall_allowed integer not null, recall_ms integer not null, score integer not null,"
    " digits_correct integer not null, new_best integer not null)",
    "create index competition_attempt_by_discipline on competition_attempt"
    " (discipline, settings, id)",
};

constexpr int kVersionBeforeCompetition = 2;

constexpr auto kWeightedDrawSetting = "weighted_draw";

} // namespace

RecordsStore::RecordsStore(const QString& folder, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
    , m_path(QDir(folder).filePath(fileName()))
{
}

RecordsStore::~RecordsStore()
{
    closeFile();
}

void RecordsStore::closeFile()
{
    m_checked = false;
    m_insertCodeReveal.reset();
    m_insertWordReveal.reset();
    m_file.reset();
}

bool RecordsStore::isOpen() const
{
    return m_file && m_file->database().isOpen();
}

bool RecordsStore::openForReading()
{
    if (isOpen())
        return true;
    if (m_state == State::Unavailable || !QFileInfo::exists(m_path))
        return false;
    return openFile(false);
}

bool RecordsStore::openForWriting()
{
    if (m_state != State::Ready)
        return false;
    if (isOpen())
        return m_checked || checkSoundness();
    return openFile(true) && m_state == State::Ready;
}

bool RecordsStore::openFile(bool create)
{
    const bool creating = create && !QFileInfo::exists(m_path);
    if (creating && !QFileInfo(m_folder).isDir()) {
        becomeUnavailable(text("记录文件无法创建：文件夹“%1”不存在。").arg(m_folder));
        return false;
    }
    closeFile();
    // Only a record makes the file; a read opens the file that is there or nothing.
    m_file = std::make_unique<SqliteConnection>(
        m_path, settingsFor(creating ? SqliteConnection::Access::ReadWriteOrCreate
                                     : SqliteConnection::Access::ReadWrite));
    if (m_file->open() != SqliteConnection::Opening::Opened) {
        if (creating)
            becomeUnavailable(text("记录文件无法创建：文件夹“%1”不可写。").arg(m_folder));
        else
            becomeUnavailable(describeFailure(text("记录文件无法打开"), m_file->lastError()));
        closeFile();
        return false;
    }

    QSqlQuery query(m_file->database());
    // SQLite opens any file; only reading it shows whether it is a database, and a sound one.
    if (!query.exec(QStringLiteral("select count(*) from sqlite_master"))) {
        const QSqlError error = query.lastError();
        query = QSqlQuery();
        if (meansDamage(error)) {
            becomeDamaged(text("记录文件已损坏或不是数据库。"));
            reopenReadOnly();
        } else {
            closeFile();
            becomeUnavailable(describeFailure(text("记录文件无法读取"), error));
        }
        return m_state != State::Unavailable;
    }
    // What the file holds decides before anything is written to it, even its log mode.
    if (!query.exec(QStringLiteral("pragma user_version")) || !query.next()) {
        const QSqlError error = query.lastError();
        query = QSqlQuery();
        closeFile();
        becomeUnavailable(describeFailure(text("记录文件无法读取"), error));
        return false;
    }
    const int version = query.value(0).toInt();
    QStringList tables;
    if (query.exec(QStringLiteral("select name from sqlite_master where type = 'table'"))) {
        while (query.next())
            tables.append(query.value(0).toString());
    }
    const bool firstLayout = version == 1 || (version == 0 && tables.contains("reveals"));
    // The full check reads the whole file, so a read alone leaves it to the first write; reads
    // meet damage in their own pages as errors. The check may close the connection, so the query
    // goes first.
    query = QSqlQuery();
    if ((create || version != kSchemaVersion) && !checkSoundness())
        return isOpen();
    query = QSqlQuery(m_file->database());
    if (version > kSchemaVersion) {
        // A later program's file is read as far as its tables agree, and left to that program.
        becomeUnavailable(text("记录文件来自更新版本的程序，不再写入。"));
        return true;
    }
    const bool knownVersion = firstLayout || version == kVersionBeforeCompetition;
    if (version < kSchemaVersion && !knownVersion && !tables.isEmpty()) {
        query = QSqlQuery();
        becomeDamaged(text("记录文件里的表不是本程序的。"));
        reopenReadOnly();
        return true;
    }

    // A power cut may lose the last records, never damage the file: WAL with "normal" syncing
    // costs a reveal no wait for the disk.
    QSqlError error;
    if (!query.exec(QStringLiteral("pragma journal_mode = wal")) ||
        !query.exec(QStringLiteral("pragma synchronous = normal")))
        error = query.lastError();
    else if (version < kSchemaVersion)
        error = prepareSchema(query, version, firstLayout);
    if (error.isValid()) {
        query = QSqlQuery();
        // Another program holding the file: the next record tries again from the start.
        if (writeFailed(error))
            closeFile();
        return false;
    }
    return true;
}

bool RecordsStore::checkSoundness()
{
    QSqlQuery query(m_file->database());
    if (query.exec(QStringLiteral("pragma quick_check(1)")) && query.next() &&
        query.value(0).toString() == QLatin1String("ok")) {
        m_checked = true;
        return true;
    }
    const QSqlError error = query.lastError();
    query = QSqlQuery();
    const int code = primaryCode(error);
    if (code == Busy || code == Locked) {
        // Another program holds the file for now; the next record tries again.
        closeFile();
        return false;
    }
    becomeDamaged(text("记录文件已损坏。"));
    // A writable connection could still write on closing, when it folds the log into the file;
    // one that only reads never does.
    reopenReadOnly();
    return false;
}

void RecordsStore::readFailed(const QSqlError& error)
{
    if (!meansDamage(error) || m_state == State::Damaged)
        return;
    becomeDamaged(text("记录文件已损坏。"));
    reopenReadOnly();
}

void RecordsStore::reopenReadOnly()
{
    closeFile();
    m_file =
        std::make_unique<SqliteConnection>(m_path, settingsFor(SqliteConnection::Access::ReadOnly));
    m_file->open();
}

// Makes the tables of a new file, or brings an older file's up to date, all or nothing. Returns
// the failure, or no error.
QSqlError RecordsStore::prepareSchema(QSqlQuery& query, int version, bool firstLayout)
{
    QSqlDatabase db = m_file->database();
    if (!db.transaction())
        return db.lastError();
    bool done = true;
    if (firstLayout) {
        done = migrateFromFirstLayout(query);
    } else if (version != kVersionBeforeCompetition) {
        for (const char* statement : kSchema)
            done = done && query.exec(QString::fromUtf8(statement));
    }
    for (const char* statement : kCompetitionSchema)
        done = done && query.exec(QString::fromUtf8(statement));
    done = done && query.exec(QStringLiteral("pragma user_version = %1").arg(kSchemaVersion));
    QSqlError error = query.lastError();
    if (done) {
        if (db.commit())
            return {};
        error = db.lastError();
    }
    db.rollback();
    return error;
}

// The first layout kept the code reveals in "reveals" (seconds since 1970 in "at") and the runs
// in "runs" with the seconds allowed only; it had no word reveals and no settings. A run's
// memorizing time is taken as the time it allowed, the only figure that layout knew.
bool RecordsStore::migrateFromFirstLayout(QSqlQuery& query)
{
    for (const char* statement : kSchema) {
        if (!query.exec(QString::fromUtf8(statement)))
            return false;
    }
    return query.exec(QStringLiteral("insert into code_reveal (code, ms, at)"
                                     " select code, ms, at * 1000 from reveals order by rowid")) &&
           query.exec(QStringLiteral(
               "insert into run (at, codes, seconds_allowed, seconds_spent, question, answer,"
               " digits_correct, passed)"
               " select at * 1000, codes, seconds, seconds, question, answer, correct, passed"
               " from runs order by rowid")) &&
           query.exec(QStringLiteral("drop table reveals")) &&
           query.exec(QStringLiteral("drop table runs"));
}

// Returns whether the failure was a passing one (another program holding the file): that
// record alone is dropped. Any other failure stops the writing for this session.
bool RecordsStore::writeFailed(const QSqlError& error)
{
    const int code = primaryCode(error);
    if (code == Busy || code == Locked)
        return true;
    if (meansDamage(error)) {
        becomeDamaged(text("记录文件已损坏。"));
        reopenReadOnly();
    } else {
        closeFile();
        becomeUnavailable(describeFailure(text("记录文件无法写入"), error));
    }
    return false;
}

void RecordsStore::becomeUnavailable(const QString& reason)
{
    m_state = State::Unavailable;
    m_problem = reason;
}

void RecordsStore::becomeDamaged(const QString& reason)
{
    m_state = State::Damaged;
    m_problem = reason;
}

// For the prepared queries that closeFile() lets go of before the connection.
bool RecordsStore::execPrepared(QSqlQuery& query)
{
    if (query.exec())
        return true;
    writeFailed(query.lastError());
    return false;
}

// The query is gone before a failure may close the connection it ran on.
bool RecordsStore::execOnce(const QString& statement, const QVariantList& values)
{
    QSqlError error;
    {
        QSqlQuery query(m_file->database());
        query.prepare(statement);
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (query.exec())
            return true;
        error = query.lastError();
    }
    writeFailed(error);
    return false;
}

bool RecordsStore::addCodeReveal(const QString& code, qint64 milliseconds, const QDateTime& when)
{
    if (!openForWriting())
        return false;
    if (!m_insertCodeReveal) {
        m_insertCodeReveal = std::make_unique<QSqlQuery>(m_file->database());
        m_insertCodeReveal->prepare(
            QStringLiteral("insert into code_reveal (code, ms, at) values (?, ?, ?)"));
    }
    m_insertCodeReveal->bindValue(0, code);
    m_insertCodeReveal->bindValue(1, milliseconds);
    m_insertCodeReveal->bindValue(2, when.toMSecsSinceEpoch());
    return execPrepared(*m_insertCodeReveal);
}

bool RecordsStore::addWordReveal(const QString& word, const QString& code, qint64 milliseconds,
                                 const QDateTime& when)
{
    if (!openForWriting())
        return false;
    if (!m_insertWordReveal) {
        m_insertWordReveal = std::make_unique<QSqlQuery>(m_file->database());
        m_insertWordReveal->prepare(
            QStringLiteral("insert into word_reveal (word, code, ms, at) values (?, ?, ?, ?)"));
    }
    m_insertWordReveal->bindValue(0, word);
    m_insertWordReveal->bindValue(1, code);
    m_insertWordReveal->bindValue(2, milliseconds);
    m_insertWordReveal->bindValue(3, when.toMSecsSinceEpoch());
    return execPrepared(*m_insertWordReveal);
}

bool RecordsStore::addRun(const TrainingRun& run)
{
    if (!openForWriting())
        return false;
    return execOnce(QStringLiteral("insert into run (at, codes, seconds_allowed, seconds_spent,"
                                   " question, answer, digits_correct, passed)"
                                   " values (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {run.when.toMSecsSinceEpoch(), run.codes, run.secondsAllowed, run.secondsSpent,
                     run.question, run.answer, run.digitsCorrect, run.passed ? 1 : 0});
}

bool RecordsStore::weightedDraw()
{
    if (m_weightedDraw)
        return *m_weightedDraw;
    bool on = false;
    if (openForReading()) {
        QSqlQuery query(m_file->database());
        query.prepare(QStringLiteral("select value from setting where name = ?"));
        query.addBindValue(QLatin1String(kWeightedDrawSetting));
        on = query.exec() && query.next() && query.value(0).toString() == QLatin1String("1");
    }
    m_weightedDraw = on;
    return on;
}

bool RecordsStore::setWeightedDraw(bool on)
{
    m_weightedDraw = on;
    if (!openForWriting())
        return false;
    return execOnce(QStringLiteral("insert or replace into setting (name, value) values (?, ?)"),
                    {QString::fromLatin1(kWeightedDrawSetting),
                     on ? QStringLiteral("1") : QStringLiteral("0")});
}

QString RecordsStore::setting(const QString& name)
{
    if (!openForReading())
        return {};
    QSqlQuery query(m_file->database());
    query.prepare(QStringLiteral("select value from setting where name = ?"));
    query.addBindValue(name);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

bool RecordsStore::setSetting(const QString& name, const QString& value)
{
    if (!openForWriting())
        return false;
    return execOnce(QStringLiteral("insert or replace into setting (name, value) values (?, ?)"),
                    {name, value});
}

bool RecordsStore::addAttempt(const CompetitionAttempt& attempt)
{
    if (!openForWriting())
        return false;
    return execOnce(
        QStringLiteral("insert into competition_attempt (at, discipline, settings, question,"
                       " answer, memorise_allowed, memorise_ms, recall_allowed, recall_ms, score,"
                       " digits_correct, new_best) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {attempt.when.toMSecsSinceEpoch(), attempt.discipline, attempt.settings, attempt.question,
         attempt.answer, attempt.memoriseSecondsAllowed, attempt.memoriseMsUsed,
         attempt.recallSecondsAllowed, attempt.recallMsUsed, attempt.score, attempt.digitsCorrect,
         attempt.newBest ? 1 : 0});
}

// The best is the highest score; between perfect recalls of the same score, the one memorised
// in less time; otherwise the earlier.
std::optional<CompetitionAttempt> RecordsStore::bestAttempt(const QString& discipline,
                                                            const QString& settings)
{
    const QList<CompetitionAttempt> best =
        readAttempts(QStringLiteral("score desc, case when digits_correct = length(question)"
                                    " then memorise_ms end asc nulls last, id asc"),
                     discipline, settings, 1);
    if (best.isEmpty())
        return std::nullopt;
    return best.constFirst();
}

QList<CompetitionAttempt> RecordsStore::attemptsNewestFirst(const QString& discipline,
                                                            const QString& settings, int limit)
{
    return readAttempts(QStringLiteral("id desc"), discipline, settings, limit);
}

// `order` is one of the texts above, never a user's.
QList<CompetitionAttempt> RecordsStore::readAttempts(const QString& order,
                                                     const QString& discipline,
                                                     const QString& settings, int limit)
{
    QList<CompetitionAttempt> attempts;
    if (!openForReading())
        return attempts;
    QSqlError error;
    {
        QSqlQuery query(m_file->database());
        query.setForwardOnly(true);
        query.prepare(
            QStringLiteral("select at, memorise_allowed, memorise_ms, recall_allowed, recall_ms,"
                           " score, digits_correct, length(question), new_best"
                           " from competition_attempt where discipline = ? and settings = ?"
                           " order by %1 limit ?")
                .arg(order));
        query.addBindValue(discipline);
        query.addBindValue(settings);
        query.addBindValue(limit);
        if (query.exec()) {
            while (query.next()) {
                CompetitionAttempt attempt;
                attempt.when = QDateTime::fromMSecsSinceEpoch(query.value(0).toLongLong(), Qt::UTC);
                attempt.discipline = discipline;
                attempt.settings = settings;
                attempt.memoriseSecondsAllowed = query.value(1).toInt();
                attempt.memoriseMsUsed = query.value(2).toLongLong();
                attempt.recallSecondsAllowed = query.value(3).toInt();
                attempt.recallMsUsed = query.value(4).toLongLong();
                attempt.score = query.value(5).toInt();
                attempt.digitsCorrect = query.value(6).toInt();
                attempt.digits = query.value(7).toInt();
                attempt.newBest = query.value(8).toInt() != 0;
                attempts.append(attempt);
            }
        }
        error = query.lastError();
    }
    // Damage closes the connection, so the query has gone before.
    readFailed(error);
    return attempts;
}

QList<CodeTiming> RecordsStore::codeTimings()
{
    QList<CodeTiming> timings;
    if (!openForReading())
        return timings;
    QSqlError error;
    {
        QSqlQuery query(m_file->database());
        query.setForwardOnly(true);
        // Five index lookups per code: a window over all reveals would sort every one of them.
        if (query.exec(QStringLiteral(
                "select s.code, s.reveals, r.ms from code_summary s join code_reveal r on r.id in"
                " (select id from code_reveal where code = s.code order by id desc limit 5)"
                " order by s.code, r.id"))) {
            while (query.next()) {
                const QString code = query.value(0).toString();
                if (timings.isEmpty() || timings.constLast().code != code)
                    timings.append(CodeTiming{code, query.value(1).toInt(), {}});
                timings.last().lastMilliseconds.append(query.value(2).toLongLong());
            }
        }
        error = query.lastError();
    }
    // Damage closes the connection, so the query has gone before.
    readFailed(error);
    return timings;
}

int RecordsStore::wordReveals()
{
    if (!openForReading())
        return 0;
    QSqlQuery query(m_file->database());
    if (query.exec(QStringLiteral("select count(*) from word_reveal")) && query.next())
        return query.value(0).toInt();
    return 0;
}

QList<RunSummary> RecordsStore::runsNewestFirst()
{
    QList<RunSummary> runs;
    if (!openForReading())
        return runs;
    QSqlError error;
    {
        QSqlQuery query(m_file->database());
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral("select at, codes, length(question), digits_correct,"
                                      " seconds_spent, passed from run order by id desc"))) {
            while (query.next()) {
                // In UTC: turning thousands of times into local time is left to the few rows
                // shown.
                runs.append(RunSummary{
                    QDateTime::fromMSecsSinceEpoch(query.value(0).toLongLong(), Qt::UTC),
                    query.value(1).toInt(), query.value(2).toInt(), query.value(3).toInt(),
                    query.value(4).toInt(), query.value(5).toInt() != 0});
            }
        }
        error = query.lastError();
    }
    // Damage closes the connection, so the query has gone before.
    readFailed(error);
    return runs;
}

bool RecordsStore::clearRecords()
{
    if (!QFileInfo::exists(m_path) && m_state == State::Ready)
        return true;
    if (!openForWriting())
        return false;
    const QSqlError error = deleteRecords();
    if (error.isValid()) {
        writeFailed(error);
        return false;
    }
    emit recordsReset();
    return true;
}

// All or nothing. Returns the failure, or no error; what it means is left to the caller, as a
// failure may close the connection this still holds.
QSqlError RecordsStore::deleteRecords()
{
    QSqlDatabase db = m_file->database();
    if (!db.transaction())
        return db.lastError();
    QSqlQuery query(db);
    for (const char* table : {"code_reveal", "code_summary", "word_reveal", "run"}) {
        if (!query.exec(QStringLiteral("delete from ") + QLatin1String(table))) {
            const QSqlError error = query.lastError();
            query = QSqlQuery();
            db.rollback();
            return error;
        }
    }
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        db.rollback();
        return error;
    }
    return {};
}

bool RecordsStore::startNew()
{
    if (m_state != State::Damaged)
        return false;
    closeFile();
    const QFileInfo info(m_path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString target;
    for (int n = 1;; ++n) {
        const QString suffix = n == 1 ? QString() : QStringLiteral("-%1").arg(n);
        target = info.dir().filePath(QStringLiteral("records-damaged-%1%2.db").arg(stamp, suffix));
        if (!QFileInfo::exists(target) && !QFileInfo::exists(target + QStringLiteral("-wal")))
            break;
    }
    // The log belongs to the damaged file: beside a new file SQLite would read it as that
    // file's. It goes first, and comes back if the file cannot follow it. QFile::rename never
    // replaces an existing file.
    const QString log = m_path + QStringLiteral("-wal");
    const bool hasLog = QFileInfo::exists(log);
    if (hasLog && !QFile::rename(log, target + QStringLiteral("-wal"))) {
        m_problem = text("记录文件已损坏，也无法改名。");
        reopenReadOnly();
        return false;
    }
    QFile file(m_path);
    if (!file.rename(target)) {
        if (hasLog)
            QFile::rename(target + QStringLiteral("-wal"), log);
        m_problem = text("记录文件已损坏，也无法改名：%1").arg(file.errorString());
        reopenReadOnly();
        return false;
    }
    // The shared-memory index is rebuilt from the log whenever it is missing.
    QFile::remove(m_path + QStringLiteral("-shm"));
    m_setAsidePath = target;
    m_state = State::Ready;
    m_problem.clear();
    emit recordsReset();
    return true;
}
