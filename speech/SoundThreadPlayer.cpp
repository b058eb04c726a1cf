#include "speech/SoundThreadPlayer.h"

#include "speech/SoundThread.h"
#include "speech/TrialPlayer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSemaphore>
#include <QThread>

namespace {
// A sound server that has not answered an opening by then is said not to answer.
constexpr int AnswerMilliseconds = 1000;
// The longest a trial handed over waits for the sound thread to take its first samples; it
// takes them in a few milliseconds unless it is waiting for a server that does not answer.
constexpr int SupplyMilliseconds = 100;

struct SupplyOutcome {
    QSemaphore done;
    bool started = false;
    QString problem;
};
} // namespace

SoundThreadPlayer::SoundThreadPlayer(QObject* parent)
    : QObject(parent)
    , m_player(new TrialPlayer)
{
    m_player->moveToThread(soundThread());
    m_answerDue.setSingleShot(true);
    m_answerDue.setInterval(AnswerMilliseconds);
    connect(&m_answerDue, &QTimer::timeout, this, &SoundThreadPlayer::noAnswerYet);
    connect(m_player, &TrialPlayer::opened, this, &SoundThreadPlayer::takeAnswer);
    connect(m_player, &TrialPlayer::progressed, this, [this](int digitsBegun) {
        if (isPlaying())
            emit progressed(digitsBegun);
    });
    connect(m_player, &TrialPlayer::finished, this, [this] {
        if (!isPlaying())
            return;
        trialEnded();
        emit finished();
    });
    connect(m_player, &TrialPlayer::failed, this, [this](const QString& reason) {
        if (!isPlaying())
            return;
        trialEnded();
        m_problem = reason;
        emit failed(reason);
    });
}

SoundThreadPlayer::~SoundThreadPlayer()
{
    // After whatever the sound thread still has to do for it.
    m_player->deleteLater();
}

void SoundThreadPlayer::openAhead()
{
    if (m_state != State::Closed)
        return;
    m_state = State::Opening;
    m_problem.clear();
    const int request = ++m_request;
    m_answerDue.start();
    QMetaObject::invokeMethod(m_player,
                              [player = m_player, request] { player->openAndTell(request); });
}

void SoundThreadPlayer::awaitAnswer(int milliseconds)
{
    if (m_state != State::Opening || !m_problem.isEmpty())
        return;
    // The answer is posted to this thread: it is taken as soon as it is there.
    QDeadlineTimer deadline(milliseconds);
    while (m_state == State::Opening && !deadline.hasExpired()) {
        QThread::msleep(1);
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}

void SoundThreadPlayer::takeAnswer(int request, const QString& problem)
{
    if (request != m_request || m_state != State::Opening)
        return;
    m_answerDue.stop();
    m_state = problem.isEmpty() ? State::Open : State::Closed;
    m_problem = problem;
    emit answered(problem);
}

void SoundThreadPlayer::noAnswerYet()
{
    if (m_state != State::Opening)
        return;
    m_problem = TrialPlayer::serverNotAnswering();
    emit answered(m_problem);
}

bool SoundThreadPlayer::supply(std::shared_ptr<const TrialSound> sound)
{
    if (m_state == State::Opening && m_problem.isEmpty())
        m_problem = TrialPlayer::serverNotAnswering();
    if (m_state != State::Open)
        return false;
    m_state = State::Playing;
    auto outcome = std::make_shared<SupplyOutcome>();
    // play(), not supply(): a device lost since it was opened is opened again.
    QMetaObject::invokeMethod(m_player, [player = m_player, sound = std::move(sound), outcome] {
        outcome->started = player->play(sound);
        if (!outcome->started)
            outcome->problem = player->problem();
        outcome->done.release();
    });
    if (!outcome->done.tryAcquire(1, SupplyMilliseconds)) {
        stop();
        m_problem = TrialPlayer::serverNotAnswering();
        return false;
    }
    if (!outcome->started) {
        trialEnded();
        m_problem = outcome->problem;
    }
    return outcome->started;
}

void SoundThreadPlayer::stop()
{
    trialEnded();
    QMetaObject::invokeMethod(m_player, [player = m_player] { player->stop(); });
}

// The device is let go with the trial, and opened anew for the next.
void SoundThreadPlayer::trialEnded()
{
    m_state = State::Closed;
    ++m_request;
    m_answerDue.stop();
}
