#pragma once

#include "store/CodeReviews.h"
#include "store/RecordsSchema.h"
#include "store/SqliteConnection.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSqlError>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

struct CompetitionAttempt;
class QSqlQuery;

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
// drill: a record that cannot be written (another program holding the file, a full disk, a
// read-only file) is dropped alone, the store counts it and says why in one line, and the next
// record is tried again. Reading is apart from writing: whatever keeps records out of the file,
// what it holds is still read. Nothing is written to a file, not even its log mode, before a
// check has found it sound and this program's.
class RecordsStore : public QObject {
    Q_OBJECT

public:
    enum class State {
        Ready,     // read, and written at each record; made at the first
        Later,     // a later program's file: read as far as its tables agree, never written
        Damaged,   // read as far as it goes, never written; startNew() puts it aside
        Unreadable // cannot be opened or read for now: each read and record tries again
    };

    static constexpr int kSchemaVersion = RecordsSchema::kVersion;
    // Short: a record that has to wait for another program longer than this is dropped rather
    // than hold up a drill.
    static constexpr int kBusyTimeoutMs = 250;

    explicit RecordsStore(const QString& folder, QObject* parent = nullptr);
    ~RecordsStore() override;

    static QString fileName() { return QStringLiteral("records.db"); }
    QString filePath() const { return m_path; }

    // What is known so far; the first read or write of a session may find out more.
    State state() const { return m_state; }
    // Why the state is not Ready, in one line for the user; empty when it is.
    QString problem() const { return m_problem; }
    // The records dropped this session in state Ready, and why the last write that failed
    // (a record, the setting or a clear) failed, in one line for the user.
    int droppedRecords() const { return m_droppedRecords; }
    QString lastWriteFailure() const { return m_lastWriteFailure; }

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
    // The other direction: for every code, the reveals of the words drawn from it, in no
    // particular order.
    QList<CodeTiming> wordTimingsByCode();
    QList<RunSummary> runsNewestFirst();

    // The code review: one row per review, and each card's state after its last one.
    enum class ReviewWrite {
        Written,
        Dropped,        // not written, as a record that cannot be (lastWriteFailure() says why)
        GradedMeanwhile // the card has reviews in the file that its grade did not follow
    };
    // Keeps the review unless the card's reviews in the file are no longer `reviewsBefore`, the
    // count its state was read with: another copy graded it meanwhile, and a review scheduled
    // from the earlier state would overwrite that copy's.
    ReviewWrite addCodeReview(const CodeReview& review, int reviewsBefore);
    // Each card's state; with `failure` given, why the file's states could not be read, or an
    // empty text when they were (none, when there is no file yet).
    QList<ReviewCardState> reviewCards(QString* failure = nullptr);
    // Every review, oldest first.
    QList<CodeReview> codeReviews();
    // The reviews from `since` on.
    ReviewTally reviewTally(const QDateTime& since);
    // Defaults for what the file does not hold, or holds out of range.
    ReviewSettings reviewSettings();
    bool setReviewSettings(const ReviewSettings& settings);

    // Deletes every reveal and run, all or nothing; the settings and the code review's history
    // stay. On failure lastWriteFailure() says why.
    bool clearRecords();
    // Puts a damaged file aside under a name of its own, never overwriting one, so that the next
    // record starts a new file; setAsidePath() is then the name it got.
    bool startNew();
    QString setAsidePath() const { return m_setAsidePath; }

signals:
    // The records went away at once (cleared, or a new file begun): caches must be dropped.
    void recordsReset();

private:
    // Each returns the failure in one line for the user, or an empty text.
    using Write = std::function<QString()>;

    bool isOpen() const;
    QString openForReading();
    QSqlError open(SqliteConnection::Access access);
    QSqlError inspect();
    QString prepareForWriting();
    QString checkSoundness();
    QSqlError useWriteAheadLog();
    QString preparationFailed(const QSqlError& error);
    QString write(const Write& attempt);
    bool record(const Write& attempt);
    QString writeFailed(const QSqlError& error);
    QString writeFailure(const QSqlError& error) const;
    template <typename Read> QString readWith(Read&& read);
    void readFailed(const QSqlError& error);
    void reopenReadOnly();
    void closeFile();
    QSqlError deleteRecords();
    void becomeDamaged(const QString& reason);
    QString execPrepared(QSqlQuery& query);
    QString execOnce(const QString& statement, const QVariantList& values);
    QString insertCodeReview(const CodeReview& review, int reviewsBefore, bool& gradedMeanwhile);
    QSqlError insertUnlessGradedMeanwhile(QSqlQuery& query, const CodeReview& review,
                                          int reviewsBefore, bool& gradedMeanwhile);
    QList<CompetitionAttempt> readAttempts(const QString& order, const QString& discipline,
                                           const QString& settings, int limit);

    const QString m_folder;
    const QString m_path;
    State m_state = State::Ready;
    QString m_problem;
    int m_droppedRecords = 0;
    QString m_lastWriteFailure;
    QString m_setAsidePath;
    // Found sound, and brought up to date with its log mode set: reset at each opening.
    bool m_checked = false;
    bool m_prepared = false;
    // Read as it is, never written: a write opens the file afresh.
    bool m_snapshot = false;
    std::optional<bool> m_weightedDraw;
    // Replaced at each opening; the prepared queries below go before it does.
    std::unique_ptr<SqliteConnection> m_file;
    std::unique_ptr<QSqlQuery> m_insertCodeReveal;
    std::unique_ptr<QSqlQuery> m_insertWordReveal;
    std::unique_ptr<QSqlQuery> m_insertCodeReview;
};
