/*
 * Times each draw of a code or word to its first reveal on an injectable monotonic clock, drops
 * times over kLongestRevealMs and passes the rest to the store. Code times also go into a per-code
 * list of recent reveals, loaded from the store on first use and dropped when the store's records
 * are reset; drawCode turns those lists into medians for the weighted draw. A draw must be
 * announced before its reveal, and a timed run's seconds come from the questionShown and
 * recallStarted stamps.
 */
#include "pages/TrainingRecorder.h"

#include "common/RandomCode.h"
#include "pages/DigitScore.h"
#include "pages/RevealMedian.h"
#include "pages/WeightedDraw.h"
#include "store/RecordsStore.h"

#include <QDateTime>

bool isReactionTime(qint64 milliseconds)
{
    // Exactly 60000 ms still counts as a reaction time.
    return milliseconds <= kLongestRevealMs;
}

TrainingRecorder::TrainingRecorder(RecordsStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    m_monotonic.start();
    m_clock = [this] { return m_monotonic.elapsed(); };
    // After a reset the cached times no longer match the store; clearing them makes the next use
    // reload.
    connect(&m_store, &RecordsStore::recordsReset, this, &TrainingRecorder::forgetRecentTimes);
}

QString TrainingRecorder::drawCode()
{
    if (!m_store.weightedDraw())
        return RandomCode();
    QHash<QString, double> medians;
    const QHash<QString, QList<qint64>>& recent = recentTimes();
    for (auto it = recent.cbegin(); it != recent.cend(); ++it) {
        // Codes with no median are left out, and drawWeights then gives them the slowest code's
        // weight.
        if (const std::optional<double> median = medianOfRecent(it.value()))
            medians.insert(it.key(), *median);
    }
    return weightedRandomCode(medians);
}

void TrainingRecorder::codeDrawn(const QString& code)
{
    // A new draw replaces one not yet revealed, whose time is then never recorded.
    m_code = Draw{QString(), code, m_clock(), true};
}

void TrainingRecorder::codeRevealed()
{
    if (!m_code.pending)
        return;
    // Cleared before recording, so a second reveal of the same draw returns early.
    m_code.pending = false;
    codeRevealedAfter(m_code.code, m_clock() - m_code.drawnAt, QDateTime::currentDateTime());
}

void TrainingRecorder::codeRevealedAfter(const QString& code, qint64 milliseconds,
                                         const QDateTime& when)
{
    if (!isReactionTime(milliseconds))
        return;
    // The draw itself uses the times of this session even when the file takes none.
    recentTimes();
    // Loading must come before the append: a later first load would insert the store's list over
    // this one.
    QList<qint64>& times = m_recent[code];
    times.append(milliseconds);
    // Keeps only the newest kRecentReveals times, dropping the oldest.
    if (times.size() > kRecentReveals)
        times.removeFirst();
    m_store.addCodeReveal(code, milliseconds, when);
}

void TrainingRecorder::wordDrawn(const QString& word, const QString& code)
{
    m_word = Draw{word, code, m_clock(), true};
}

void TrainingRecorder::wordRevealed()
{
    if (!m_word.pending)
        return;
    m_word.pending = false;
    wordRevealedAfter(m_word.word, m_word.code, m_clock() - m_word.drawnAt,
                      QDateTime::currentDateTime());
}

void TrainingRecorder::wordRevealedAfter(const QString& word, const QString& code,
                                         qint64 milliseconds, const QDateTime& when)
{
    // Word times go only to the store; they never feed the weighted draw.
    if (isReactionTime(milliseconds))
        m_store.addWordReveal(word, code, milliseconds, when);
}

void TrainingRecorder::questionShown()
{
    m_questionShownAt = m_clock();
    // With no recallStarted call the run's memorizing time is zero.
    m_recallStartedAt = m_questionShownAt;
}

void TrainingRecorder::recallStarted()
{
    m_recallStartedAt = m_clock();
}

void TrainingRecorder::runScored(TrainingRun run)
{
    if (!run.when.isValid())
        run.when = QDateTime::currentDateTime();
    // To the nearest second: the page's ticks come a little late, never early.
    run.secondsSpent = static_cast<int>((m_recallStartedAt - m_questionShownAt + 500) / 1000);
    // Overwrites whatever count the caller put in the run.
    run.digitsCorrect = scoreDigits(run.question, run.answer).correct;
    m_store.addRun(run);
}

const QHash<QString, QList<qint64>>& TrainingRecorder::recentTimes()
{
    if (!m_recentLoaded) {
        m_recentLoaded = true;
        for (const CodeTiming& timing : m_store.codeTimings())
            m_recent.insert(timing.code, timing.lastMilliseconds);
    }
    return m_recent;
}

void TrainingRecorder::forgetRecentTimes()
{
    m_recent.clear();
    // The next recentTimes call reads the store again.
    m_recentLoaded = false;
}
