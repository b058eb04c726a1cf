#pragma once

#include "speech/TrialSound.h"

#include <QAudio>
#include <QObject>
#include <QString>

#include <memory>

class QAudioSink;
class TrialStream;

// Plays a trial through the desktop's sound server with Qt Multimedia's audio sink, which pulls
// the sound from memory at the device's own rate. Progress is what the sink says it has
// played, not a count of timer ticks. Every problem with the sound system becomes one line of
// text saying what happened and what to do; nothing here blocks or throws.
class TrialPlayer : public QObject {
    Q_OBJECT
public:
    explicit TrialPlayer(QObject* parent = nullptr);
    ~TrialPlayer() override;

    // Empty when there is a sound output to play on; otherwise why not and what to do.
    static QString outputProblem();

    // Starts playing. False, with problem() saying why, when the sound system refuses.
    bool play(std::shared_ptr<const TrialSound> sound);
    // play() in two steps, so that the sound device opens while the sound is still being made:
    // the sink first pulls one period (20 ms) after it opens, from the event loop, so the sound
    // must be supplied before the event loop runs again.
    bool open();
    void supply(std::shared_ptr<const TrialSound> sound);
    // Stops at once; emits nothing.
    void stop();
    bool isPlaying() const { return m_sink != nullptr; }
    QString problem() const { return m_problem; }
    // How many samples the device has played, by the sink's processed time.
    qint64 playedSamples() const;

signals:
    // The sink took the first samples of the sound.
    void firstSamplesTaken();
    // The number of digits begun so far went up.
    void progressed(int digitsBegun);
    // The whole sound has been played.
    void finished();
    // The sound system stopped the trial; reason is one line for the page.
    void failed(const QString& reason);

private:
    void onPulled();
    void onStateChanged(QAudio::State state);
    void finish();
    void release();

    std::shared_ptr<const TrialSound> m_sound;
    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<TrialStream> m_stream;
    QString m_problem;
    int m_digitsBegun = 0;
    bool m_anythingTaken = false;
};
