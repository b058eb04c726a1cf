#pragma once

#include "speech/TrialSound.h"

#include <QIODevice>

#include <memory>

// The trial's sound as a read-only stream that the audio sink pulls from, so that the sound
// device's clock, not ours, sets the pace. Samples are in the machine's byte order, as the sink
// takes them. Open it unbuffered, so that each pull renders straight into the sink's buffer.
class TrialStream : public QIODevice {
    Q_OBJECT
public:
    explicit TrialStream(QObject* parent = nullptr);

    // The sound to give; until it is set, the stream holds nothing.
    void setSound(std::shared_ptr<const TrialSound> sound);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;
    // How many samples the sink has pulled so far.
    qint64 samplesPulled() const { return m_nextSample; }

signals:
    // After every pull, with the number of samples the sink has taken so far.
    void pulled(qint64 samplesPulled);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::shared_ptr<const TrialSound> m_sound;
    qint64 m_nextSample = 0;
};
