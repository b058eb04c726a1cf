#pragma once

#include "speech/TrialSound.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class TrialPlayer;

// A TrialPlayer on the sound thread, worked from the window's thread without waiting for the
// sound server: opening is asked ahead and answered later, and a server that has not answered
// within a second is said not to answer (answered() again once it does). Only handing a trial to
// the open device waits, briefly, for the sound thread to take its first samples; a sound thread
// still waiting for the server is not waited for.
class SoundThreadPlayer : public QObject {
    Q_OBJECT
public:
    explicit SoundThreadPlayer(QObject* parent = nullptr);
    ~SoundThreadPlayer() override;

    // Asks for the device to be opened, ready for a trial, unless it is, or is being, opened.
    void openAhead();
    // Waits up to `milliseconds` for the answer to an opening asked for and not yet answered.
    void awaitAnswer(int milliseconds);
    bool isOpen() const { return m_state == State::Open; }
    bool isPlaying() const { return m_state == State::Playing; }
    // Why the device is not open, in one line; empty when it is, or when it is being opened.
    QString problem() const { return m_problem; }
    // Starts the trial on the open device; true once the sound thread has taken its first
    // samples, false (with problem()) when the device was lost or the sound thread is stuck.
    bool supply(std::shared_ptr<const TrialSound> sound);
    // Stops the trial, or lets the device go; emits nothing.
    void stop();

signals:
    // The answer to openAhead(): an empty problem when the device is open; also said when the
    // sound server has not answered in time.
    void answered(const QString& problem);
    void progressed(int digitsBegun);
    void finished();
    void failed(const QString& reason);

private:
    enum class State { Closed, Opening, Open, Playing };

    void takeAnswer(int request, const QString& problem);
    void noAnswerYet();
    void trialEnded();

    // Lives on the sound thread; deleted there.
    TrialPlayer* m_player;
    State m_state = State::Closed;
    // Each opening and each stop is a new request: an answer to an earlier one is stale.
    int m_request = 0;
    QString m_problem;
    QTimer m_answerDue;
};
