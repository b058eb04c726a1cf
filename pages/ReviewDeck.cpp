/*
 * Holds the review cards, their states and the settings in memory, and answers what is due and
 * what to review next. setCodes gives the cards and setStates gives the states keyed by card key;
 * stateOf joins the two, and a card without a state is new. Every due day passes through dueDayOf,
 * which moves a review dated after today back to the clock-back day or today while keeping its
 * interval. grade schedules the card with FSRS and updates its state in place, so later calls see
 * the result at once.
 */
#include "pages/ReviewDeck.h"

#include <QSet>

#include <algorithm>

void ReviewDeck::setCodes(const QList<ReviewCode>& codes)
{
    m_cards.clear();
    // Two cards per code: ShowCode first, then ShowWord.
    m_cards.reserve(codes.size() * 2);
    for (const ReviewCode& code : codes) {
        for (ReviewDirection direction : {ReviewDirection::ShowCode, ReviewDirection::ShowWord})
            m_cards.append({code, direction, cardKeyOf(code, direction)});
    }
}

void ReviewDeck::setStates(const QList<ReviewCardState>& states)
{
    m_states.clear();
    m_states.reserve(states.size());
    // A later state with the same key replaces the earlier one.
    for (const ReviewCardState& state : states)
        m_states.insert(state.key, state);
}

const ReviewCardState* ReviewDeck::stateOf(const Card& card) const
{
    const auto found = m_states.constFind(card.key);
    // The pointer points into m_states and holds only until the hash changes, as setStates or
    // grade can make it.
    return found == m_states.cend() ? nullptr : &*found;
}

int ReviewDeck::learned() const
{
    // Only present cards are counted; states of cards without a current code are left out.
    return static_cast<int>(std::count_if(m_cards.cbegin(), m_cards.cend(),
                                          [this](const Card& card) { return stateOf(card); }));
}

// A card last reviewed on a day after today, when the computer's date went back, counts as
// reviewed on the day that was found, or today: it keeps its interval from then, rather than
// waiting for a day that may be years away.
qint64 ReviewDeck::lastReviewDayOf(const ReviewCardState& state, qint64 today) const
{
    if (state.lastDay <= today)
        return state.lastDay;
    // With today 100 and lastDay 120, a clock-back day of 95 gives 95, no clock-back day gives
    // 100, and a clock-back day of 130 is capped by min to 100.
    return std::min(m_clockBackDay.value_or(today), today);
}

qint64 ReviewDeck::dueDayOf(const ReviewCardState& state, qint64 today) const
{
    // The interval moves with the review day. lastDay 120 and dueDay 130, seen on today 100 with
    // no clock-back day, give due day 110.
    return lastReviewDayOf(state, today) + (state.dueDay - state.lastDay);
}

int ReviewDeck::reviewsOf(const Card& card) const
{
    const ReviewCardState* state = stateOf(card);
    return state ? state->reviews : 0;
}

bool ReviewDeck::reviewedAfter(qint64 today) const
{
    // Scans every state, including those of cards not present.
    return std::any_of(m_states.cbegin(), m_states.cend(),
                       [today](const ReviewCardState& state) { return state.lastDay > today; });
}

// Counted over all cards with a history, so that a card whose code lost its words still took
// one of the day's new places.
int ReviewDeck::introducedOn(qint64 day) const
{
    return static_cast<int>(
        std::count_if(m_states.cbegin(), m_states.cend(),
                      [day](const auto& state) { return state.firstDay == day; }));
}

ReviewDeck::Counts ReviewDeck::counts(qint64 today) const
{
    Counts counts;
    int unseen = 0;
    for (const Card& card : m_cards) {
        const ReviewCardState* state = stateOf(card);
        if (!state)
            ++unseen;
        else if (dueDayOf(*state, today) <= today)
            ++counts.due;
    }
    // With newPerDay 20 and 5 introduced today, 15 places are left. The max keeps the result at 0
    // when more were introduced than newPerDay now allows.
    const int places = std::max(0, m_settings.newPerDay - introducedOn(today));
    // Three unseen cards with 15 places give fresh = 3.
    counts.fresh = std::min(unseen, places);
    return counts;
}

template <typename Offered>
std::optional<ReviewDeck::Card> ReviewDeck::nextAmong(qint64 today, Offered offered) const
{
    const Card* longestDue = nullptr;
    qint64 longestDueDay = 0;
    const Card* firstNew = nullptr;
    // Among due cards the earliest due day wins, and the strict < keeps the first in card order
    // between equals. The first new card is likewise the first in card order.
    for (const Card& card : m_cards) {
        if (!offered(card))
            continue;
        const ReviewCardState* state = stateOf(card);
        if (!state) {
            if (!firstNew)
                firstNew = &card;
        } else if (const qint64 due = dueDayOf(*state, today);
                   due <= today && (!longestDue || due < longestDueDay)) {
            longestDue = &card;
            longestDueDay = due;
        }
    }
    // A due card always comes before a new one, and a new card is offered only while today's
    // introductions stay below newPerDay.
    if (longestDue)
        return *longestDue;
    if (firstNew && introducedOn(today) < m_settings.newPerDay)
        return *firstNew;
    return std::nullopt;
}

std::optional<ReviewDeck::Card> ReviewDeck::next(qint64 today) const
{
    // The codes reviewed today, each way.
    QSet<QString> reviewedToday[2];
    // Indexed by the direction's integer value; siblingReviewed reads index 1 for a ShowCode
    // card's other way and 0 otherwise.
    for (const Card& card : m_cards) {
        const ReviewCardState* state = stateOf(card);
        if (state && lastReviewDayOf(*state, today) == today)
            reviewedToday[static_cast<int>(card.direction)].insert(card.code.code);
    }
    const auto siblingReviewed = [&reviewedToday](const Card& card) {
        const int otherWay = card.direction == ReviewDirection::ShowCode ? 1 : 0;
        return reviewedToday[otherWay].contains(card.code.code);
    };
    // The first pass leaves out cards whose sibling was reviewed today. Only when it finds nothing
    // does the second pass consider every card, so those cards come last rather than never.
    if (const std::optional<Card> card =
            nextAmong(today, [&](const Card& card) { return !siblingReviewed(card); }))
        return card;
    return nextAmong(today, [](const Card&) { return true; });
}

std::optional<ReviewDeck::Card> ReviewDeck::nextAhead(qint64 today) const
{
    const Card* soonest = nullptr;
    qint64 soonestDay = 0;
    for (const Card& card : m_cards) {
        const ReviewCardState* state = stateOf(card);
        // New cards are skipped, as are cards already reviewed today or counted as today after a
        // clock-back.
        if (!state || lastReviewDayOf(*state, today) >= today)
            continue;
        const qint64 due = dueDayOf(*state, today);
        // For today 100 only due days 101 to 107 qualify, and the strict < keeps the first in card
        // order between equals.
        if (due > today && due <= today + kAheadDays && (!soonest || due < soonestDay)) {
            soonest = &card;
            soonestDay = due;
        }
    }
    if (soonest)
        return *soonest;
    return std::nullopt;
}

CodeReview ReviewDeck::grade(const Card& card, Grade grade, qint64 answerMs, const QDateTime& when,
                             qint64 day)
{
    const ReviewCardState* before = stateOf(card);
    MemoryState memory;
    // A new card is scheduled from an empty memory with 0 elapsed days.
    int elapsed = 0;
    if (before) {
        memory = {before->stability, before->difficulty};
        // A clock set back never makes a negative gap.
        elapsed = static_cast<int>(std::max<qint64>(0, day - before->lastDay));
    }
    FsrsParameters parameters;
    parameters.requestRetention = m_settings.retention;
    const Scheduled scheduled = scheduleReview(memory, grade, elapsed, parameters);

    CodeReview review{card.key,
                      static_cast<int>(grade),
                      answerMs,
                      when,
                      day,
                      m_settings.retention,
                      scheduled.state.stability,
                      scheduled.state.difficulty,
                      scheduled.intervalDays,
                      day + scheduled.intervalDays};
    // operator[] creates a default state for a new card. Its key and firstDay are then set, so
    // introducedOn counts it for this day.
    ReviewCardState& state = m_states[card.key];
    if (!before) {
        state.key = card.key;
        state.firstDay = day;
    }
    state.stability = review.stability;
    state.difficulty = review.difficulty;
    state.reviews += 1;
    state.lastDay = day;
    state.dueDay = review.dueDay;
    return review;
}

std::optional<qint64> ReviewDeck::nextDueDay(qint64 today) const
{
    std::optional<qint64> first;
    bool unseen = false;
    for (const Card& card : m_cards) {
        const ReviewCardState* state = stateOf(card);
        if (!state) {
            unseen = true;
            continue;
        }
        // A card already due counts as due tomorrow: due day 95 with today 100 gives 101.
        const qint64 due = std::max(dueDayOf(*state, today), today + 1);
        if (!first || due < *first)
            first = due;
    }
    // Unseen cards with at least one new place per day make tomorrow the answer, ahead of any
    // review.
    if (unseen && m_settings.newPerDay > 0)
        first = today + 1;
    return first;
}

QList<int> ReviewDeck::dueOnFollowingDays(qint64 today, int days) const
{
    QList<int> counts(days, 0);
    for (const Card& card : m_cards) {
        const ReviewCardState* state = stateOf(card);
        if (!state)
            continue;
        const qint64 due = dueDayOf(*state, today);
        // Index 0 is tomorrow. With today 100 and 7 days, a card due on day 103 adds to counts[2];
        // overdue cards and those beyond the window are not counted.
        if (due > today && due <= today + days)
            ++counts[due - today - 1];
    }
    return counts;
}
