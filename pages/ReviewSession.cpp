#include "pages/ReviewSession.h"

#include "pages/ReviewDay.h"
#include "pages/ReviewTexts.h"
#include "pages/TrainingRecorder.h"
#include "store/RecordsStore.h"

#include <QTimer>

#include <algorithm>

namespace {
constexpr auto kClockBackSetting = "review_clock_back_day";
} // namespace

ReviewSession::ReviewSession(RecordsStore& store, TrainingRecorder& recorder, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_recorder(recorder)
    , m_dayTimer(new QTimer(this))
{
    m_monotonic.start();
    m_clock = [this] { return m_monotonic.elapsed(); };
    m_wallClock = [] { return QDateTime::currentDateTime(); };
    connect(&m_store, &RecordsStore::recordsReset, this, [this] {
        m_loaded = false;
        m_current.reset();
    });
    m_dayTimer->setObjectName(QStringLiteral("ReviewDayTimer"));
    m_dayTimer->setSingleShot(true);
    // A coarse timer may be late by a twentieth of its wait.
    m_dayTimer->setTimerType(Qt::PreciseTimer);
    connect(m_dayTimer, &QTimer::timeout, this, &ReviewSession::checkDay);
    restartDay();
}

void ReviewSession::setWallClock(WallClock clock)
{
    m_wallClock = std::move(clock);
    restartDay();
}

void ReviewSession::setTimeZone(const QTimeZone& zone)
{
    m_zone = zone;
    restartDay();
}

void ReviewSession::restartDay()
{
    m_day = today();
    waitForNextDay();
}

void ReviewSession::load(const QList<ReviewCode>& codes)
{
    m_deck.setCodes(codes);
    if (!m_loaded)
        readStates();
    emit countsChanged();
}

void ReviewSession::readStates()
{
    QString failure;
    const QList<ReviewCardState> states = m_store.reviewCards(&failure);
    m_loaded = failure.isEmpty();
    if (!m_loaded) {
        m_loadFailure = unreadRecordsLine(failure);
        m_current.reset();
        return;
    }
    m_loadFailure.clear();
    m_deck.setStates(states);
    m_deck.setSettings(m_store.reviewSettings());
    pinClockBackDay();
}

// The day on which cards last reviewed after today were first found is kept in the records:
// they count as reviewed on it at every later start too, and so come due, where counting them
// as reviewed on the day of each start would put them off again and again.
void ReviewSession::pinClockBackDay()
{
    const QString name = QString::fromLatin1(kClockBackSetting);
    const QString stored = m_store.setting(name);
    const qint64 day = today();
    if (!m_deck.reviewedAfter(day)) {
        m_deck.setClockBackDay(std::nullopt);
        if (!stored.isEmpty())
            m_store.setSetting(name, QString());
        return;
    }
    bool isNumber = false;
    const qint64 storedDay = stored.toLongLong(&isNumber);
    // A date set back further still starts again from today.
    const qint64 pinned = isNumber && storedDay <= day ? storedDay : day;
    if (!isNumber || pinned != storedDay)
        m_store.setSetting(name, QString::number(pinned));
    m_deck.setClockBackDay(pinned);
}

qint64 ReviewSession::today() const
{
    return reviewDayOf(m_wallClock(), m_zone);
}

const std::optional<ReviewDeck::Card>& ReviewSession::showNext()
{
    m_current.reset();
    if (m_loaded) {
        const qint64 day = today();
        m_current = m_deck.next(day);
        if (!m_current && m_ahead)
            m_current = m_deck.nextAhead(day);
    }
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
        m_recorder.codeRevealedAfter(card.code.code, *m_answerMs, m_wallClock());
    else
        m_recorder.wordRevealedAfter(card.key.word, card.code.code, *m_answerMs, m_wallClock());
    return *m_answerMs;
}

ReviewSession::Graded ReviewSession::grade(Grade grade)
{
    if (!m_current || !m_loaded)
        return {};
    const qint64 answerMs = m_answerMs.value_or(m_clock() - m_shownAt);
    const QDateTime when = m_wallClock();
    const int reviewsBefore = m_deck.reviewsOf(*m_current);
    const CodeReview review =
        m_deck.grade(*m_current, grade, answerMs, when, reviewDayOf(when, m_zone));
    m_current.reset();
    m_answerMs.reset();
    Graded graded;
    // The schedule goes on in memory even when the records cannot take the review, but never
    // over another copy's grade: the file's states are read again, that copy's grades with them.
    if (m_store.addCodeReview(review, reviewsBefore) ==
        RecordsStore::ReviewWrite::GradedMeanwhile) {
        graded.gradedElsewhere = true;
        readStates();
    } else {
        graded.review = review;
    }
    emit countsChanged();
    return graded;
}

void ReviewSession::setSettings(const ReviewSettings& settings)
{
    m_deck.setSettings(settings);
    m_store.setReviewSettings(settings);
    emit countsChanged();
}

void ReviewSession::checkDay()
{
    const qint64 day = today();
    if (day != m_day) {
        m_day = day;
        // A new day's cards come first; reviewing ahead is asked for again.
        m_ahead = false;
        if (m_loaded)
            pinClockBackDay();
        emit dayChanged();
        emit countsChanged();
    }
    waitForNextDay();
}

void ReviewSession::waitForNextDay()
{
    const qint64 untilNextDay = now().msecsTo(startOfReviewDay(today() + 1, m_zone));
    m_dayTimer->start(static_cast<int>(std::clamp<qint64>(untilNextDay, 1, kLongestDayWaitMs)));
}
