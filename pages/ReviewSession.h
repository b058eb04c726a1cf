#pragma once

#include "pages/ReviewDeck.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimeZone>

#include <functional>
#include <optional>

class QTimer;
class RecordsStore;
class TrainingRecorder;

// The code review as the trainee goes through it: the deck read from the records once they can be
// read, the card on show and how long the answer took, and each grade kept in the records. The
// window makes it at once and loads it after the first paint; the review page and the drill
// page's button share it.
class ReviewSession : public QObject {
    Q_OBJECT

public:
    // Milliseconds from a fixed point that never goes back, for the answer times.
    using Clock = std::function<qint64()>;
    // The present moment, for the review day.
    using WallClock = std::function<QDateTime()>;

    // What became of a grade.
    struct Graded {
        // Scheduled and kept; none when no card was on show or the grade was not kept.
        std::optional<CodeReview> review;
        // Another copy of the program graded the card since its state was read: the grade is
        // not kept, and the states are read again.
        bool gradedElsewhere = false;
    };

    // The longest the day's timer waits: it runs on a clock that stops while the computer
    // sleeps, and the wall clock may be set meanwhile, so it looks again within the hour.
    static constexpr int kLongestDayWaitMs = 60 * 60 * 1000;

    // The answer times go to `recorder`, which takes every reveal of the program by one rule.
    ReviewSession(RecordsStore& store, TrainingRecorder& recorder, QObject* parent = nullptr);

    // For tests: clocks that they move themselves, and a zone of their own.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setWallClock(WallClock clock);
    void setTimeZone(const QTimeZone& zone);
    const QTimeZone& timeZone() const { return m_zone; }

    // Reads the cards' states and the settings until they have been read; later calls only take
    // the codes.
    void load(const QList<ReviewCode>& codes);
    // Whether the states were read: until then no card is shown or graded, as a grade
    // scheduled from a state that was not read would overwrite the one in the file.
    bool loaded() const { return m_loaded; }
    // Why the states could not be read, in one line; empty once they were.
    QString loadFailure() const { return m_loadFailure; }

    qint64 today() const;
    QDateTime now() const { return m_wallClock(); }
    const ReviewDeck& deck() const { return m_deck; }
    ReviewDeck::Counts counts() const { return m_deck.counts(today()); }
    // Whether a card was last reviewed on a day after today.
    bool clockWentBack() const { return m_deck.reviewedAfter(today()); }

    // The next card, its timing started; nothing when none is due today, nor ahead while
    // reviewing ahead.
    const std::optional<ReviewDeck::Card>& showNext();
    const std::optional<ReviewDeck::Card>& current() const { return m_current; }
    // Whether there are cards to review ahead, and from now on until the day ends, taking them
    // once today's are done.
    bool canReviewAhead() const { return m_loaded && m_deck.nextAhead(today()).has_value(); }
    void reviewAhead() { m_ahead = true; }
    // The time from the card's showing to now; the first reveal is recorded as the drills'
    // are.
    qint64 reveal();
    bool revealed() const { return m_answerMs.has_value(); }
    // Schedules and keeps the shown card's review; the card is then done.
    Graded grade(Grade grade);

    const ReviewSettings& settings() const { return m_deck.settings(); }
    void setSettings(const ReviewSettings& settings);

    // Looks whether a new review day began; the day's timer calls it at each day's start.
    void checkDay();

signals:
    // The counts may have changed: a grade, new settings, other codes, a new day.
    void countsChanged();
    // A new review day began.
    void dayChanged();

private:
    void readStates();
    void pinClockBackDay();
    void restartDay();
    void waitForNextDay();

    RecordsStore& m_store;
    TrainingRecorder& m_recorder;
    ReviewDeck m_deck;
    QElapsedTimer m_monotonic;
    Clock m_clock;
    WallClock m_wallClock;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    std::optional<ReviewDeck::Card> m_current;
    qint64 m_shownAt = 0;
    std::optional<qint64> m_answerMs;
    bool m_loaded = false;
    QString m_loadFailure;
    bool m_ahead = false;
    qint64 m_day = 0;
    QTimer* m_dayTimer;
};
