#pragma once

#include "pages/ReviewDeck.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimeZone>

#include <functional>
#include <optional>

class RecordsStore;

// The code review as the trainee goes through it: the deck read from the records once, the card
// on show and how long the answer took, and each grade kept in the records. The window makes it
// at once and loads it after the first paint; the review page and the drill page's button share it.
class ReviewSession : public QObject {
    Q_OBJECT

public:
    // Milliseconds from a fixed point that never goes back, for the answer times.
    using Clock = std::function<qint64()>;
    // The present moment, for the review day.
    using WallClock = std::function<QDateTime()>;

    explicit ReviewSession(RecordsStore& store, QObject* parent = nullptr);

    // For tests: clocks that they move themselves, and a zone of their own.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setWallClock(WallClock clock) { m_wallClock = std::move(clock); }
    void setTimeZone(const QTimeZone& zone) { m_zone = zone; }
    const QTimeZone& timeZone() const { return m_zone; }

    // Reads the cards' states and the settings, once; later calls only take the codes.
    void load(const QList<ReviewCode>& codes);
    bool loaded() const { return m_loaded; }

    qint64 today() const;
    QDateTime now() const { return m_wallClock(); }
    const ReviewDeck& deck() const { return m_deck; }
    ReviewDeck::Counts counts() const { return m_deck.counts(today()); }

    // The next card, its timing started; nothing when none is due today.
    const std::optional<ReviewDeck::Card>& showNext();
    const std::optional<ReviewDeck::Card>& current() const { return m_current; }
    // The time from the card's showing to now; the first reveal is kept as the drills keep
    // theirs.
    qint64 reveal();
    bool revealed() const { return m_answerMs.has_value(); }
    // Schedules and keeps the shown card's review; the card is then done.
    std::optional<CodeReview> grade(Grade grade);

    const ReviewSettings& settings() const { return m_deck.settings(); }
    void setSettings(const ReviewSettings& settings);

signals:
    // The counts may have changed: a grade, new settings, other codes.
    void countsChanged();

private:
    RecordsStore& m_store;
    ReviewDeck m_deck;
    QElapsedTimer m_monotonic;
    Clock m_clock;
    WallClock m_wallClock;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    std::optional<ReviewDeck::Card> m_current;
    qint64 m_shownAt = 0;
    std::optional<qint64> m_answerMs;
    bool m_loaded = false;
};
