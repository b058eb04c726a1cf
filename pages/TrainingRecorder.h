#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class RecordsStore;
struct TrainingRun;

// A reveal that comes longer than this after its draw is no reaction time: the draw was left
// waiting (the toolbar's draw on the way to another page, a break), and such a time would only
// bury the real ones.
inline constexpr qint64 kLongestRevealMs = 60000;

// Whether a reveal this long after its draw is a reaction time worth recording.
bool isReactionTime(qint64 milliseconds);

// Turns what the drills do into training records: the time from drawing a code or a word to
// its first reveal, and each scored timed run. It never lets the records get in a drill's way:
// whatever the store cannot write is dropped there.
class TrainingRecorder : public QObject {
    Q_OBJECT

public:
    // Milliseconds from a fixed point that never goes back, such as QElapsedTimer's.
    using Clock = std::function<qint64()>;

    explicit TrainingRecorder(RecordsStore& store, QObject* parent = nullptr);

    // For tests, a clock that they move themselves.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // The left-hand draw: slow codes more often when the trainee asked for it (WeightedDraw.h),
    // otherwise exactly RandomCode().
    QString drawCode();

    void codeDrawn(const QString& code);
    // Only the first reveal of a draw counts, and only within kLongestRevealMs of the draw; a
    // draw never revealed leaves no record.
    void codeRevealed();
    void wordDrawn(const QString& word, const QString& code);
    void wordRevealed();
    // A reveal timed elsewhere (the code review's answers), kept by the same rule as the drills'
    // own: within kLongestRevealMs, and a code's time counts for the weighted draw.
    void codeRevealedAfter(const QString& code, qint64 milliseconds, const QDateTime& when);
    void wordRevealedAfter(const QString& word, const QString& code, qint64 milliseconds,
                           const QDateTime& when);
    // A timed run's question is shown, and its recall begins: the time between is the run's
    // memorizing time, whatever the page's count of seconds shows.
    void questionShown();
    void recallStarted();
    // A run that reached its verdict; the digits correct are counted here (DigitScore.h), the
    // memorizing time is the one measured, and a run without a time gets the present one.
    void runScored(TrainingRun run);

    // The last reveal times of each revealed code, oldest first, as the weighted draw uses them.
    const QHash<QString, QList<qint64>>& recentTimes();

private:
    struct Draw {
        QString word;
        QString code;
        qint64 drawnAt = 0;
        bool pending = false;
    };

    void forgetRecentTimes();

    RecordsStore& m_store;
    QElapsedTimer m_monotonic;
    Clock m_clock;
    Draw m_code;
    Draw m_word;
    qint64 m_questionShownAt = 0;
    qint64 m_recallStartedAt = 0;
    QHash<QString, QList<qint64>> m_recent;
    bool m_recentLoaded = false;
};
