#include "pages/ReviewSession.h"

#include "pages/ReviewDay.h"
#include "store/RecordsStore.h"

ReviewSession::ReviewSession(RecordsStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    m_monotonic.start();
    m_clock = [this] { return m_monotonic.elapsed(); };
    m_wallClock = [] { return QDateTime::currentDateTime(); };
    connect(&m_store, &RecordsStore::recordsReset, this, [this] {
        m_loaded = false;
        m_current.reset();
    });
}

void ReviewSession::load(const QList<ReviewCode>& codes)
{
    m_deck.setCodes(codes);
    if (!m_loaded) {
        m_loaded = true;
        m_deck.setStates(m_store.reviewCards());
        m_deck.setSettings(m_store.reviewSettings());
    }
    emit countsChanged();
}

qint64 ReviewSession::today() const
{
    return reviewDayOf(m_wallClock(), m_zone);
}

const std::optional<ReviewDeck::Card>& ReviewSession::showNext()
{
    m_current = m_deck.next(today());
    m_shownAt = m_clock();
    m_answerMs.reset();
    return m_current;
}

qint64 ReviewSession::reveal()
{
    if (m_answerMs || !m_current)
        return m_answerMs.value_or(0);
    m_answerMs = m_clock() - m_shownAt;
    const ReviewDeck::Card& card = *m_current;
    if (card.direction == ReviewDirection::ShowCode)
        m_store.addCodeReveal(card.code.code, *m_answerMs, m_wallClock());
    else
        m_store.addWordReveal(card.key.word, card.code.code, *m_answerMs, m_wallClock());
    return *m_answerMs;
}

std::optional<CodeReview> ReviewSession::grade(Grade grade)
{
    if (!m_current)
        return std::nullopt;
    const qint64 answerMs = m_answerMs.value_or(m_clock() - m_shownAt);
    const QDateTime when = m_wallClock();
    const CodeReview review =
        m_deck.grade(*m_current, grade, answerMs, when, reviewDayOf(when, m_zone));
    // The schedule goes on in memory even when the records cannot take the review.
    m_store.addCodeReview(review);
    m_current.reset();
    m_answerMs.reset();
    emit countsChanged();
    return review;
}

void ReviewSession::setSettings(const ReviewSettings& settings)
{
    m_deck.setSettings(settings);
    m_store.setReviewSettings(settings);
    emit countsChanged();
}
