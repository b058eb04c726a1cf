#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSqlError>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

struct CompetitionAttempt;
class QSqlQuery;
class SqliteConnection;

// The reveal times of one code: how often it was revealed, and the times of its last reveals.
struct CodeTiming {
    QString code;
    int reveals = 0;
    QList<qint64> lastMilliseconds; // the last five at most, oldest first
};

// A timed recall run that reached its verdict.
struct TrainingRun {
    QDateTime when;
    int codes = 0;
    int secondsAllowed = 0;
    int secondsSpent = 0; // memorizing, up to the start of the recall
    QString question;
    QString answer;
    int digitsCorrect = 0;
    bool passed = false;
};

// A run as the statistics list it, without its texts, which may be long.
struct RunSummary {
    QDateTime when;
    int codes = 0;
    int digits = 0;
    int digitsCorrect = 0;
    int secondsSpent = 0;
    bool passed = false;
};

// The training records in "records.db" beside the code table. The file is made at the first
// record; reading before that finds no records and makes nothing. Records are worth less than a
// drill: a write that fails is dropped, the store says why in one line and writes nothing more,
// and no failure reaches the caller as more than a false result.
class RecordsStore : public QObject {
    Q_OBJECT

public:
    enum class State {
        Ready,       // written to, or made at the next record
        Unavailable, // cannot be made, opened or written: records are dropped
        Damaged      // read as far as it goes, never written; startNew() puts it aside
    };

    static constexpr int kSchemaVersion = 3;
    // Short: a record that has to wait for another program longer than this is dropped rather
    // than hold up a drill.
    static constexpr int kBusyTimeoutMs = 250;

    explicit RecordsStore(const QString& folder, QObject* parent = nullptr);
    ~RecordsStore() override;

    static QString fileName() { return QStringLiteral("records.db"); }
    QString filePath() const { return m_path; }

    // What is known so far; the first read or write of a session may find out more.
    State state() const { return m_state; }
    // Why records are not written, in one line for the user; empty when they are.
    QString problem() const { return m_problem; }

    bool addCodeReveal(const QString& code, qint64 milliseconds, const QDateTime& when);
    bool addWordReveal(const QString& word, const QString& code, qint64 milliseconds,
                       const QDateTime& when);
    bool addRun(const TrainingRun& run);

    // Whether the left-hand draw favours slow codes; off until set.
    bool weightedDraw();
    // Remembered in the file where it can be; for this session in any case.
    bool setWeightedDraw(bool on);

    // A remembered choice of the pages, empty when none is kept; remembered where it can be.
    QString setting(const QString& name);
    bool setSetting(const QString& name, const QString& value);

    // The competition disciplines' finished attempts. Those listed carry no question or answer.
    bool addAttempt(const CompetitionAttempt& attempt);
    std::optional<CompetitionAttempt> bestAttempt(const QString& discipline,
                                                  const QString& settings);
    QList<CompetitionAttempt> attemptsNewestFirst(const QString& discipline,
                                                  const QString& settings, int limit);

    // Every code revealed at least once, in no particular order.
    QList<CodeTiming> codeTimings();
    int wordReveals();
    QList<RunSummary> runsNewestFirst();

    // Deletes every reveal and run; the setting stays.
    bool clearRecords();
    // Puts a damaged file aside under a name of its own, never overwriting one, so that the next
    // record starts a new file; setAsidePath() is then the name it got.
    bool startNew();
    QString setAsidePath() const { return m_setAsidePath; }

signals:
    // The records went away at once (cleared, or a new file begun): caches must be dropped.
    void recordsReset();

private:
    bool isOpen() const;
    bool openForReading();
    bool openForWriting();
    bool openFile(bool create);
    QSqlError prepareSchema(QSqlQuery& query, int version, bool firstLayout);
    bool migrateFromFirstLayout(QSqlQuery& query);
    bool checkSoundness();
    void readFailed(const QSqlError& error);
    void reopenReadOnly();
    void closeFile();
    bool writeFailed(const QSqlError& error);
    QSqlError deleteRecords();
    void becomeUnavailable(const QString& reason);
    void becomeDamaged(const QString& reason);
    bool execPrepared(QSqlQuery& query);
    bool execOnce(const QString& statement, const QVariantList& values);
    QList<CompetitionAttempt> readAttempts(const QString& order, const QString& discipline,
                                           const QString& settings, int limit);

    const QString m_folder;
    const QString m_path;
    State m_state = State::Ready;
    QString m_problem;
    QString m_setAsidePath;
    bool m_checked = false;
    std::optional<bool> m_weightedDraw;
    // Replaced at each opening; the prepared queries below go before it does.
    std::unique_ptr<SqliteConnection> m_file;
    std::unique_ptr<QSqlQuery> m_insertCodeReveal;
    std::unique_ptr<QSqlQuery> m_insertWordReveal;
};
