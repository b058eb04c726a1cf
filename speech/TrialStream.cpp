/*
 * Serves the trial's sound to a reader that pulls it: each read renders the next samples straight
 * into the reader's buffer, advances the position and emits pulled with the new total.
 */
#include "speech/TrialStream.h"

#include <algorithm>

namespace {
constexpr qint64 BytesPerSample = 2;
}

TrialStream::TrialStream(QObject* parent)
    : QIODevice(parent)
{
}

void TrialStream::setSound(std::shared_ptr<const TrialSound> sound)
{
    m_sound = std::move(sound);
    m_nextSample = 0;
}

qint64 TrialStream::bytesAvailable() const
{
    const qint64 samplesLeft = m_sound ? m_sound->sampleCount() - m_nextSample : 0;
    // Adds whatever the base class still buffers; with no sound set the remainder is zero.
    return samplesLeft * BytesPerSample + QIODevice::bytesAvailable();
}

bool TrialStream::atEnd() const
{
    // False while no sound is set, although nothing can be read.
    return m_sound && m_nextSample >= m_sound->sampleCount();
}

qint64 TrialStream::readData(char* data, qint64 maxSize)
{
    if (!m_sound)
        return 0;
    // Rounds down to whole samples: a maxSize of 4097 bytes gives 2048 samples, 4096 bytes.
    const qint64 count = std::min(maxSize / BytesPerSample, m_sound->sampleCount() - m_nextSample);
    // At the end, or with less than one sample's room, reports zero bytes rather than an error.
    if (count <= 0)
        return 0;
    auto* samples = reinterpret_cast<qint16*>(data);
    m_sound->render(m_nextSample, samples, count);
    m_nextSample += count;
    emit pulled(m_nextSample);
    return count * BytesPerSample;
}
