#pragma once

#include "speech/TrialSound.h"

#include <QAudio>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QAudioSink;
class QIODevice;

// Plays a trial through the desktop's sound server with Qt Multimedia's audio sink. The sink is
// opened ahead of the trial, and the sound is written to it as soon as it exists: the first
// samples reach the server at once, not at the sink's next period. After that the server's
// buffer is kept full, so the device's own clock sets the pace. Progress is what the sink says
// it has played, not a count of timer ticks. Every problem with the sound system becomes one
// line of text saying what happened and what to do; nothing here throws. Opening waits inside Qt
// Multimedia for the sound server, as long as it takes: the program works a player on the sound
// thread (SoundThreadPlayer), never on the window's.
class TrialPlayer : public QObject {
    Q_OBJECT
public:
    explicit TrialPlayer(QObject* parent = nullptr);
    ~TrialPlayer() override;

    // Empty when there is a sound output to play on; otherwise why not and what to do.
    static QString outputProblem();
    // The line for a sound server that does not answer (one stopped, or hung).
    static QString serverNotAnswering();

    // Opens the sound device, ready for a trial; true when it already is. False, with problem()
    // saying why, when the sound system refuses.
    bool open();
    // open() for a player moved to a thread of its own: the answer comes as opened().
    void openAndTell(int request);
    // Starts the trial on the open device: its first samples are handed over before this
    // returns, with firstSamplesTaken().
    void supply(std::shared_ptr<const TrialSound> sound);
    // open(), then supply().
    bool play(std::shared_ptr<const TrialSound> sound);
    // Stops at once and lets the device go; emits nothing.
    void stop();
    bool isOpen() const { return m_sink != nullptr; }
    bool isPlaying() const { return m_sink && m_sound; }
    QString problem() const { return m_problem; }
    // How many samples of the trial the device has played, by the sink's processed time.
    qint64 playedSamples() const;

signals:
    // The answer to openAndTell(request): an empty problem when the device is open.
    void opened(int request, const QString& problem);
    // The sink took the first samples of the sound.
    void firstSamplesTaken();
    // The number of digits begun so far went up.
    void progressed(int digitsBegun);
    // The whole sound has been played.
    void finished();
    // The sound system stopped the trial; reason is one line for the page.
    void failed(const QString& reason);

private:
    void feed();
    void reportProgress();
    void onStateChanged(QAudio::State state);
    void finish();
    void fail(QAudio::Error error);
    void release();

    std::shared_ptr<const TrialSound> m_sound;
    std::unique_ptr<QAudioSink> m_sink;
    // The sink's own input; it belongs to the sink.
    QIODevice* m_input = nullptr;
    // A child, so that it moves with the player to another thread.
    QTimer* m_feedTimer;
    QString m_problem;
    qint64 m_samplesWritten = 0;
    int m_digitsBegun = 0;
};
