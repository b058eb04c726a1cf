#pragma once

#include "pages/FsrsScheduler.h"
#include "pages/ReviewCards.h"
#include "store/CodeReviews.h"

#include <QHash>
#include <QList>

#include <optional>

// The code review's cards and what is due: the codes of the code table, each card's state from
// the records, and the settings. Everything is in memory, so choosing the next card reads no
// log; a grade is scheduled here and handed back for the records.
class ReviewDeck {
public:
    struct Card {
        ReviewCode code;
        ReviewDirection direction = ReviewDirection::ShowCode;
        ReviewCardKey key;
    };

    // The days ahead whose cards the day's end counts, and a review ahead takes.
    static constexpr int kAheadDays = 7;

    struct Counts {
        int due = 0;   // reviewed before and due by today
        int fresh = 0; // new cards still to be introduced today
        int total() const { return due + fresh; }
    };

    // The cards of these codes in code order, "看数字" before "看记法" within a code.
    void setCodes(const QList<ReviewCode>& codes);
    // Every card's state from the records, those of no present card included (their history
    // stays, and a word that comes back takes it up again).
    void setStates(const QList<ReviewCardState>& states);
    void setSettings(const ReviewSettings& settings) { m_settings = settings; }
    // The day on which the cards last reviewed after today were found so: they count as
    // reviewed on it. Without one, they count as reviewed on the day asked about.
    void setClockBackDay(std::optional<qint64> day) { m_clockBackDay = day; }
    const ReviewSettings& settings() const { return m_settings; }

    int cardCount() const { return static_cast<int>(m_cards.size()); }
    // Present cards reviewed at least once.
    int learned() const;
    // The card's reviews that its state follows; 0 for a new card.
    int reviewsOf(const Card& card) const;
    // Whether a card was last reviewed on a day after `today`: the computer's date went back.
    bool reviewedAfter(qint64 today) const;
    Counts counts(qint64 today) const;
    // The card to review next on `today`: the longest due first, then new cards in order. A card
    // whose sibling (the same code the other way) was reviewed today comes after every other: its
    // answer has just been on show.
    std::optional<Card> next(qint64 today) const;
    // A card to review ahead of time on `today`: of those due on the next kAheadDays days and not
    // reviewed today, the soonest due, in card order between equals.
    std::optional<Card> nextAhead(qint64 today) const;
    // Schedules the card's review and keeps its new state; the review is for the records.
    CodeReview grade(const Card& card, Grade grade, qint64 answerMs, const QDateTime& when,
                     qint64 day);
    // The first day after `today` on which a card is due or a new card may be introduced.
    std::optional<qint64> nextDueDay(qint64 today) const;
    // The cards coming due on each of the `days` days after `today`.
    QList<int> dueOnFollowingDays(qint64 today, int days) const;

private:
    const ReviewCardState* stateOf(const Card& card) const;
    // The next card on `today` among those `offered` allows.
    template <typename Offered> std::optional<Card> nextAmong(qint64 today, Offered offered) const;
    qint64 lastReviewDayOf(const ReviewCardState& state, qint64 today) const;
    qint64 dueDayOf(const ReviewCardState& state, qint64 today) const;
    int introducedOn(qint64 day) const;

    QList<Card> m_cards;
    QHash<ReviewCardKey, ReviewCardState> m_states;
    ReviewSettings m_settings;
    std::optional<qint64> m_clockBackDay;
};
