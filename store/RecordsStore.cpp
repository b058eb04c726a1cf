#include "store/RecordsStore.h"

#include "store/CompetitionAttempt.h"
#include "store/SqlFailure.h"
#include "store/SqliteConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QThread>

#include <algorithm>
#include <vector>

namespace {

// How long to wait before trying again for a lock that SQLite does not wait for itself.
constexpr int kLockRetryMs = 5;

// A WAL file's shared-memory index and a page of its log.
constexpr qint64 kRoomForAWrite = 64 * 1024;

bool meansDamage(const QSqlError& error)
{
    const int code = primaryCode(error);
    return code == SqliteCode::Corrupt || code == SqliteCode::NotADatabase;
}

bool meansBusy(const QSqlError& error)
{
    const int code = primaryCode(error);
    return code == SqliteCode::Busy || code == SqliteCode::Locked;
}

// An error that says no more than SQLite's result code, for the words that go with it.
QSqlError errorOfCode(int code)
{
    return QSqlError(QString(), QString(), QSqlError::StatementError, QString::number(code));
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

// Qt binds a null text as NULL, which the tables refuse; an empty question or word is ''.
QVariant textValue(const QString& value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

constexpr auto kWeightedDrawSetting = "weighted_draw";
constexpr auto kNewPerDaySetting = "review_new_per_day";
constexpr auto kRetentionSetting = "review_retention";

// How many of a code's latest reveal times the statistics read.
constexpr qsizetype kLatestTimes = 5;

// The times of the latest reveals, oldest first, from "id ms" pairs in any order.
QList<qint64> latestTimes(const QString& pairs)
{
    struct Reveal {
        qint64 id = 0;
        qint64 ms = 0;
    };
    std::vector<Reveal> reveals;
    const QList<QStringView> numbers = QStringView(pairs).split(QLatin1Char(' '));
    for (qsizetype i = 0; i + 1 < numbers.size(); i += 2)
        reveals.push_back(Reveal{numbers[i].toLongLong(), numbers[i + 1].toLongLong()});
    const auto latestFirst = [](const Reveal& a, const Reveal& b) { return a.id > b.id; };
    const auto kept = std::min<std::size_t>(reveals.size(), kLatestTimes);
    std::partial_sort(reveals.begin(), reveals.begin() + kept, reveals.end(), latestFirst);
    QList<qint64> times;
    for (auto reveal = reveals.rend() - kept; reveal != reveals.rend(); ++reveal)
        times.append(reveal->ms);
    return times;
}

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
    m_prepared = false;
    m_snapshot = false;
    m_insertCodeReveal.reset();
    m_insertWordReveal.reset();
    m_insertCodeReview.reset();
    m_file.reset();
}

bool RecordsStore::isOpen() const
{
    return m_file && m_file->database().isOpen();
}

// Opens the file for reading unless it is open. Returns why it cannot be read, in one line, or
// an empty text: it is open, or there is no file to read.
QString RecordsStore::openForReading()
{
    if (isOpen() || !QFileInfo::exists(m_path))
        return {};
    // A damaged file that could not be opened again for reading stays unread.
    if (m_state == State::Damaged)
        return m_problem;
    QSqlError error = open(SqliteConnection::Access::ReadWrite);
    // A WAL file on a read-only or full disk cannot have its shared-memory index made, and is
    // read as it is; a write still tries the usual way.
    if (error.isValid() && !meansBusy(error))
        error = open(SqliteConnection::Access::Snapshot);
    if (isOpen())
        return {};
    if (!error.isValid())
        return m_problem;
    const QString failure = describeFailure(text("记录文件无法读取"), error);
    // Another program holding the file keeps it from being read for now only.
    if (!meansBusy(error)) {
        m_state = State::Unreadable;
        m_problem = failure;
    }
    return failure;
}

// Opens the file and finds out whose it is. Returns the failure to open or read it, or no
// error; damage, a later program's file and tables not ours are settled by the state.
QSqlError RecordsStore::open(SqliteConnection::Access access)
{
    closeFile();
    m_file = std::make_unique<SqliteConnection>(m_path, settingsFor(access));
    m_snapshot = access == SqliteConnection::Access::Snapshot;
    QSqlError error;
    if (m_file->open() != SqliteConnection::Opening::Opened)
        error = m_file->lastError();
    else
        error = inspect();
    if (error.isValid())
        closeFile();
    return error;
}

// Decides from what the file holds, by reading alone, whether it is this program's to read and
// write. Returns the failure to read it, or no error.
QSqlError RecordsStore::inspect()
{
    QSqlError error;
    const std::optional<RecordsSchema::Layout> layout =
        RecordsSchema::readLayout(m_file->database(), &error);
    if (!layout) {
        // SQLite opens any file; only reading it shows whether it is a database.
        if (!meansDamage(error))
            return error;
        becomeDamaged(text("记录文件已损坏或不是数据库。"));
        reopenReadOnly();
        return {};
    }
    if (layout->version > kSchemaVersion) {
        // A later program's file is read as far as its tables agree, and left to that program.
        m_state = State::Later;
        m_problem = text("记录文件来自更新版本的程序，不再写入。");
    } else if (!RecordsSchema::isOurs(*layout)) {
        becomeDamaged(text("记录文件里的表不是本程序的。"));
        reopenReadOnly();
    } else {
        m_state = State::Ready;
        m_problem.clear();
    }
    return {};
}

// Opens the file for writing, makes it if need be, checks it and brings it up to date, in that
// order, so that nothing is written to a file that is not sound and ours. Returns the failure,
// or an empty text.
QString RecordsStore::prepareForWriting()
{
    if (m_state == State::Later || m_state == State::Damaged)
        return m_problem;
    if (m_snapshot)
        closeFile();
    if (!isOpen()) {
        // Only a record makes the file; a read opens the file that is there or nothing.
        const bool creating = !QFileInfo::exists(m_path);
        if (creating && !QFileInfo(m_folder).isDir())
            return text("记录文件无法创建：文件夹“%1”不存在。").arg(m_folder);
        const QSqlError error = open(creating ? SqliteConnection::Access::ReadWriteOrCreate
                                              : SqliteConnection::Access::ReadWrite);
        if (error.isValid()) {
            return creating && !QFileInfo::exists(m_path)
                       ? text("记录文件无法创建：文件夹“%1”不可写。").arg(m_folder)
                       : writeFailure(error);
        }
        if (m_state != State::Ready)
            return m_problem;
    }
    if (!m_checked) {
        if (const QString failure = checkSoundness(); !failure.isEmpty())
            return failure;
    }
    if (m_prepared)
        return {};
    if (const QSqlError error = useWriteAheadLog(); error.isValid())
        return preparationFailed(error);
    const RecordsSchema::Result result = RecordsSchema::bringUpToDate(m_file->database());
    switch (result.outcome) {
    case RecordsSchema::Outcome::UpToDate:
        m_prepared = true;
        return {};
    case RecordsSchema::Outcome::Later:
        m_state = State::Later;
        m_problem = text("记录文件来自更新版本的程序，不再写入。");
        return m_problem;
    case RecordsSchema::Outcome::NotOurs:
        becomeDamaged(text("记录文件里的表不是本程序的。"));
        reopenReadOnly();
        return m_problem;
    case RecordsSchema::Outcome::Failed:
        break;
    }
    return preparationFailed(result.error);
}

// A power cut may lose the last records, never damage the file: WAL with "normal" syncing costs a
// reveal no wait for the disk. SQLite does not wait for the lock that changing the log mode takes,
// as it waits for a write's, so the change is tried again for as long as a write would wait.
QSqlError RecordsStore::useWriteAheadLog()
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QSqlError error;
        {
            QSqlQuery query(m_file->database());
            if (query.exec(QStringLiteral("pragma journal_mode = wal")) &&
                query.exec(QStringLiteral("pragma synchronous = normal")))
                return {};
            error = query.lastError();
        }
        if (!meansBusy(error) || waited.elapsed() >= kBusyTimeoutMs)
            return error;
        QThread::msleep(kLockRetryMs);
    }
}

// A connection that met another copy's switch of the log mode may keep finding the file locked
// for good, so the next record starts again from the opening, on a fresh connection.
QString RecordsStore::preparationFailed(const QSqlError& error)
{
    const QString failure = writeFailed(error);
    if (m_state == State::Ready)
        closeFile();
    return failure;
}

// The full check reads the whole file, so a read alone leaves it to the first write; reads meet
// damage in their own pages as errors.
QString RecordsStore::checkSoundness()
{
    QSqlError error;
    bool answered = false;
    bool sound = false;
    {
        QSqlQuery query(m_file->database());
        answered = query.exec(QStringLiteral("pragma quick_check(1)")) && query.next();
        sound = answered && query.value(0).toString() == QLatin1String("ok");
        error = query.lastError();
    }
    if (sound) {
        m_checked = true;
        return {};
    }
    // Any other failure, another program holding the file above all, is for now only.
    if (!answered && !meansDamage(error))
        return writeFailure(error);
    becomeDamaged(text("记录文件已损坏。"));
    // A writable connection could still write on closing, when it folds the log into the file;
    // one that only reads never does.
    reopenReadOnly();
    return m_problem;
}

// Damage stops the writing for good; any other failure is this write's alone. Returns the
// failure in one line.
QString RecordsStore::writeFailed(const QSqlError& error)
{
    if (meansDamage(error)) {
        becomeDamaged(text("记录文件已损坏。"));
        reopenReadOnly();
        return m_problem;
    }
    // After a failure of the disk itself the next write starts from a fresh connection.
    const int code = primaryCode(error);
    if (code == SqliteCode::IoError || code == SqliteCode::CantOpen)
        closeFile();
    return writeFailure(error);
}

QString RecordsStore::writeFailure(const QSqlError& error) const
{
    // SQLite says only that it could not open or grow its files; the disk says why.
    const int code = primaryCode(error);
    if (code == SqliteCode::IoError || code == SqliteCode::CantOpen || code == SqliteCode::Full) {
        const QStorageInfo disk(m_folder);
        if (disk.isReadOnly())
            return describeFailure(text("记录文件无法写入"), errorOfCode(SqliteCode::ReadOnly));
        if (disk.bytesAvailable() < kRoomForAWrite)
            return describeFailure(text("记录文件无法写入"), errorOfCode(SqliteCode::Full));
    }
    return describeFailure(text("记录文件无法写入"), error);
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

void RecordsStore::becomeDamaged(const QString& reason)
{
    m_state = State::Damaged;
    m_problem = reason;
}

QString RecordsStore::write(const Write& attempt)
{
    QString failure = prepareForWriting();
    if (failure.isEmpty())
        failure = attempt();
    if (!failure.isEmpty())
        m_lastWriteFailure = failure;
    return failure;
}

// A record that cannot be written is dropped alone and counted; the next one is tried again.
// A file that is never written (a later program's, a damaged one) takes no records at all.
bool RecordsStore::record(const Write& attempt)
{
    if (m_state == State::Later || m_state == State::Damaged)
        return false;
    if (write(attempt).isEmpty())
        return true;
    ++m_droppedRecords;
    return false;
}

// For the prepared queries that closeFile() lets go of before the connection.
QString RecordsStore::execPrepared(QSqlQuery& query)
{
    if (query.exec())
        return {};
    return writeFailed(query.lastError());
}

// The query is gone before a failure may close the connection it ran on.
QString RecordsStore::execOnce(const QString& statement, const QVariantList& values)
{
    QSqlError error;
    {
        QSqlQuery query(m_file->database());
        query.prepare(statement);
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (query.exec())
            return {};
        error = query.lastError();
    }
    return writeFailed(error);
}

bool RecordsStore::addCodeReveal(const QString& code, qint64 milliseconds, const QDateTime& when)
{
    return record([&] {
        if (!m_insertCodeReveal) {
            m_insertCodeReveal = std::make_unique<QSqlQuery>(m_file->database());
            m_insertCodeReveal->prepare(
                QStringLiteral("insert into code_reveal (code, ms, at) values (?, ?, ?)"));
        }
        m_insertCodeReveal->bindValue(0, textValue(code));
        m_insertCodeReveal->bindValue(1, milliseconds);
        m_insertCodeReveal->bindValue(2, when.toMSecsSinceEpoch());
        return execPrepared(*m_insertCodeReveal);
    });
}

bool RecordsStore::addWordReveal(const QString& word, const QString& code, qint64 milliseconds,
                                 const QDateTime& when)
{
    return record([&] {
        if (!m_insertWordReveal) {
            m_insertWordReveal = std::make_unique<QSqlQuery>(m_file->database());
            m_insertWordReveal->prepare(
                QStringLiteral("insert into word_reveal (word, code, ms, at) values (?, ?, ?, ?)"));
        }
        m_insertWordReveal->bindValue(0, textValue(word));
        m_insertWordReveal->bindValue(1, textValue(code));
        m_insertWordReveal->bindValue(2, milliseconds);
        m_insertWordReveal->bindValue(3, when.toMSecsSinceEpoch());
        return execPrepared(*m_insertWordReveal);
    });
}

bool RecordsStore::addRun(const TrainingRun& run)
{
    return record([&] {
        return execOnce(QStringLiteral("insert into run (at, codes, seconds_allowed,"
                                       " seconds_spent, question, answer, digits_correct, passed)"
                                       " values (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {run.when.toMSecsSinceEpoch(), run.codes, run.secondsAllowed,
                         run.secondsSpent, textValue(run.question), textValue(run.answer),
                         run.digitsCorrect, run.passed ? 1 : 0});
    });
}

// Reads through a query on the file, unless it cannot be opened for reading, and then reports
// what the query met. Damage closes the connection, so the query goes before the report. Returns
// why the read failed in one line, or an empty text when it read what the file holds.
template <typename Read> QString RecordsStore::readWith(Read&& read)
{
    const QString unopened = openForReading();
    if (!isOpen())
        return unopened;
    QSqlError error;
    {
        QSqlQuery query(m_file->database());
        read(query);
        error = query.lastError();
    }
    readFailed(error);
    return error.isValid() ? describeFailure(text("记录文件无法读取"), error) : QString();
}

bool RecordsStore::weightedDraw()
{
    if (m_weightedDraw)
        return *m_weightedDraw;
    bool on = false;
    openForReading();
    if (isOpen()) {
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
    return write([&] {
               return execOnce(
                   QStringLiteral("insert or replace into setting (name, value) values (?, ?)"),
                   {textValue(QString::fromLatin1(kWeightedDrawSetting)),
                    textValue(on ? QStringLiteral("1") : QStringLiteral("0"))});
           })
        .isEmpty();
}

QString RecordsStore::setting(const QString& name)
{
    QString value;
    readWith([&](QSqlQuery& query) {
        query.prepare(QStringLiteral("select value from setting where name = ?"));
        query.addBindValue(textValue(name));
        if (query.exec() && query.next())
            value = query.value(0).toString();
    });
    return value;
}

bool RecordsStore::setSetting(const QString& name, const QString& value)
{
    return write([&] {
               return execOnce(
                   QStringLiteral("insert or replace into setting (name, value) values (?, ?)"),
                   {textValue(name), textValue(value)});
           })
        .isEmpty();
}

bool RecordsStore::addAttempt(const CompetitionAttempt& attempt)
{
    return record([&] {
        return execOnce(
            QStringLiteral("insert into competition_attempt (at, discipline, settings, question,"
                           " answer, memorise_allowed, memorise_ms, recall_allowed, recall_ms,"
                           " score, digits_correct, new_best)"
                           " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {attempt.when.toMSecsSinceEpoch(), textValue(attempt.discipline),
             textValue(attempt.settings), textValue(attempt.question), textValue(attempt.answer),
             attempt.memoriseSecondsAllowed, attempt.memoriseMsUsed, attempt.recallSecondsAllowed,
             attempt.recallMsUsed, attempt.score, attempt.digitsCorrect, attempt.newBest ? 1 : 0});
    });
}

// The best is the highest score; between perfect recalls of the same score, the one memorised
// in less time; otherwise the earlier. An attempt that scored nothing is no best, as it earns no
// ★ either.
std::optional<CompetitionAttempt> RecordsStore::bestAttempt(const QString& discipline,
                                                            const QString& settings)
{
    const QList<CompetitionAttempt> best =
        readAttempts(QStringLiteral("score desc, case when digits_correct = length(question)"
                                    " then memorise_ms end asc nulls last, id asc"),
                     discipline, settings, 1);
    if (best.isEmpty() || best.constFirst().score <= 0)
        return std::nullopt;
    return best.constFirst();
}

QList<CompetitionAttempt> RecordsStore::attemptsNewestFirst(const QString& discipline,
                                                            const QString& settings, int limit)
{
    return readAttempts(QStringLiteral("id desc"), discipline, settings, limit);
}

// `order` is one of the texts above, never a user's. A file not yet brought to the version with
// the attempts has none, and reads as such.
QList<CompetitionAttempt> RecordsStore::readAttempts(const QString& order,
                                                     const QString& discipline,
                                                     const QString& settings, int limit)
{
    QList<CompetitionAttempt> attempts;
    readWith([&](QSqlQuery& query) {
        query.setForwardOnly(true);
        query.prepare(
            QStringLiteral("select at, memorise_allowed, memorise_ms, recall_allowed, recall_ms,"
                           " score, digits_correct, length(question), new_best"
                           " from competition_attempt where discipline = ? and settings = ?"
                           " order by %1 limit ?")
                .arg(order));
        query.addBindValue(textValue(discipline));
        query.addBindValue(textValue(settings));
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
    });
    return attempts;
}

namespace {
// A reveal table's timings by code, from its count per code and its index by code: five index
// lookups per code, where a window over all reveals would sort every one of them.
QList<CodeTiming> latestTimingsByCode(QSqlQuery& query, QLatin1String reveals,
                                      QLatin1String summary)
{
    QList<CodeTiming> timings;
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select s.code, s.reveals, r.ms from %2 s join %1 r on r.id in"
                                   " (select id from %1 where code = s.code order by id desc"
                                   " limit 5) order by s.code, r.id")
                        .arg(reveals, summary)))
        return timings;
    while (query.next()) {
        const QString code = query.value(0).toString();
        if (timings.isEmpty() || timings.constLast().code != code)
            timings.append(CodeTiming{code, query.value(1).toInt(), {}});
        timings.last().lastMilliseconds.append(query.value(2).toLongLong());
    }
    return timings;
}
} // namespace

QList<CodeTiming> RecordsStore::codeTimings()
{
    QList<CodeTiming> timings;
    readWith([&](QSqlQuery& query) {
        timings =
            latestTimingsByCode(query, QLatin1String("code_reveal"), QLatin1String("code_summary"));
    });
    return timings;
}

int RecordsStore::wordReveals()
{
    int count = 0;
    readWith([&](QSqlQuery& query) {
        if (query.exec(QStringLiteral("select count(*) from word_reveal")) && query.next())
            count = query.value(0).toInt();
    });
    return count;
}

QList<CodeTiming> RecordsStore::wordTimingsByCode()
{
    QList<CodeTiming> timings;
    readWith([&](QSqlQuery& query) {
        if (query.exec(QStringLiteral("select 1 from sqlite_schema where name = 'word_summary'")) &&
            query.next()) {
            timings = latestTimingsByCode(query, QLatin1String("word_reveal"),
                                          QLatin1String("word_summary"));
            return;
        }
        // A file of an earlier layout read where it cannot be brought up to date (a read-only
        // disk) has no index by code: one sort groups the reveals, and each group comes back
        // whole as "id ms" pairs, of which the latest are kept.
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral("select code, count(*), group_concat(id || ' ' || ms, ' ')"
                                      " from word_reveal group by code"))) {
            while (query.next()) {
                timings.append(CodeTiming{query.value(0).toString(), query.value(1).toInt(),
                                          latestTimes(query.value(2).toString())});
            }
        }
    });
    return timings;
}

QList<RunSummary> RecordsStore::runsNewestFirst()
{
    QList<RunSummary> runs;
    readWith([&](QSqlQuery& query) {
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
    });
    return runs;
}

bool RecordsStore::clearRecords()
{
    if (!QFileInfo::exists(m_path) && m_state == State::Ready)
        return true;
    const QString failure = write([this] {
        const QSqlError error = deleteRecords();
        return error.isValid() ? writeFailed(error) : QString();
    });
    if (!failure.isEmpty())
        return false;
    emit recordsReset();
    return true;
}

// All or nothing. Returns the failure, or no error; what it means is left to the caller, as a
// failure may close the connection this still holds.
QSqlError RecordsStore::deleteRecords()
{
    QSqlQuery query(m_file->database());
    if (!query.exec(QStringLiteral("begin immediate")))
        return query.lastError();
    for (const char* table :
         {"code_reveal", "code_summary", "word_reveal", "word_summary", "run"}) {
        if (!query.exec(QStringLiteral("delete from ") + QLatin1String(table))) {
            const QSqlError error = query.lastError();
            query.exec(QStringLiteral("rollback"));
            return error;
        }
    }
    if (!query.exec(QStringLiteral("commit"))) {
        const QSqlError error = query.lastError();
        query.exec(QStringLiteral("rollback"));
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

RecordsStore::ReviewWrite RecordsStore::addCodeReview(const CodeReview& review, int reviewsBefore)
{
    bool gradedMeanwhile = false;
    const bool written =
        record([&] { return insertCodeReview(review, reviewsBefore, gradedMeanwhile); });
    if (gradedMeanwhile)
        return ReviewWrite::GradedMeanwhile;
    return written ? ReviewWrite::Written : ReviewWrite::Dropped;
}

// The query is gone before a failure may close the connection it ran on.
QString RecordsStore::insertCodeReview(const CodeReview& review, int reviewsBefore,
                                       bool& gradedMeanwhile)
{
    QSqlError error;
    {
        QSqlQuery query(m_file->database());
        error = insertUnlessGradedMeanwhile(query, review, reviewsBefore, gradedMeanwhile);
    }
    return error.isValid() ? writeFailed(error) : QString();
}

// The count is checked and the review inserted under one write lock, so that no other copy's
// review comes between them. A card graded meanwhile is no failure: nothing is written.
QSqlError RecordsStore::insertUnlessGradedMeanwhile(QSqlQuery& query, const CodeReview& review,
                                                    int reviewsBefore, bool& gradedMeanwhile)
{
    const auto undone = [&query](const QSqlError& error) {
        query.exec(QStringLiteral("rollback"));
        return error;
    };
    if (!query.exec(QStringLiteral("begin immediate")))
        return query.lastError();
    query.prepare(QStringLiteral(
        "select reviews from review_card where code = ? and direction = ? and word = ?"));
    query.addBindValue(textValue(review.key.code));
    query.addBindValue(static_cast<int>(review.key.direction));
    query.addBindValue(textValue(review.key.word));
    if (!query.exec())
        return undone(query.lastError());
    const int reviewsInFile = query.next() ? query.value(0).toInt() : 0;
    query.finish();
    gradedMeanwhile = reviewsInFile != reviewsBefore;
    if (gradedMeanwhile)
        return undone({});
    if (!m_insertCodeReview) {
        m_insertCodeReview = std::make_unique<QSqlQuery>(m_file->database());
        m_insertCodeReview->prepare(CodeReviews::insertStatement());
    }
    CodeReviews::bindReview(*m_insertCodeReview, review);
    if (!m_insertCodeReview->exec())
        return undone(m_insertCodeReview->lastError());
    if (!query.exec(QStringLiteral("commit")))
        return undone(query.lastError());
    return {};
}

QList<ReviewCardState> RecordsStore::reviewCards(QString* failure)
{
    QList<ReviewCardState> cards;
    const QString unread = readWith([&](QSqlQuery& query) {
        query.setForwardOnly(true);
        // A file of a layout before the code review holds no states yet.
        if (!query.exec(QStringLiteral("select 1 from sqlite_schema where name = 'review_card'")) ||
            !query.next())
            return;
        if (query.exec(QStringLiteral("select ") + CodeReviews::cardColumns() +
                       QStringLiteral(" from review_card"))) {
            while (query.next())
                cards.append(CodeReviews::cardFrom(query));
        }
    });
    if (failure)
        *failure = unread;
    return cards;
}

QList<CodeReview> RecordsStore::codeReviews()
{
    QList<CodeReview> reviews;
    readWith([&](QSqlQuery& query) {
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral("select ") + CodeReviews::reviewColumns() +
                       QStringLiteral(" from code_review order by id"))) {
            while (query.next())
                reviews.append(CodeReviews::reviewFrom(query));
        }
    });
    return reviews;
}

ReviewTally RecordsStore::reviewTally(const QDateTime& since)
{
    ReviewTally tally;
    readWith([&](QSqlQuery& query) {
        query.prepare(QStringLiteral(
            "select count(*), coalesce(sum(grade = 1), 0) from code_review where at >= ?"));
        query.addBindValue(since.toMSecsSinceEpoch());
        if (query.exec() && query.next())
            tally = {query.value(0).toInt(), query.value(1).toInt()};
    });
    return tally;
}

ReviewSettings RecordsStore::reviewSettings()
{
    ReviewSettings settings;
    bool isNumber = false;
    const int newPerDay = setting(QString::fromLatin1(kNewPerDaySetting)).toInt(&isNumber);
    if (isNumber && newPerDay >= 0 && newPerDay <= ReviewSettings::kMaxNewPerDay)
        settings.newPerDay = newPerDay;
    const double retention = setting(QString::fromLatin1(kRetentionSetting)).toDouble(&isNumber);
    if (isNumber && retention >= ReviewSettings::kMinRetention - 1e-9 &&
        retention <= ReviewSettings::kMaxRetention + 1e-9)
        settings.retention = retention;
    return settings;
}

bool RecordsStore::setReviewSettings(const ReviewSettings& settings)
{
    const QString statement =
        QStringLiteral("insert or replace into setting (name, value) values (?, ?)");
    return write([&] {
               QString failure = execOnce(statement, {QString::fromLatin1(kNewPerDaySetting),
                                                      QString::number(settings.newPerDay)});
               if (failure.isEmpty())
                   failure = execOnce(statement, {QString::fromLatin1(kRetentionSetting),
                                                  QString::number(settings.retention, 'f', 2)});
               return failure;
           })
        .isEmpty();
}
