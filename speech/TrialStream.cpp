#include "speech/TrialStream.h"

#include <algorithm>

namespace {
constexpr qint64 BytesPerSample = 2;
}

TrialStream::TrialStream(std::shared_ptr<const TrialSound> sound, QObject* parent)
    : QIODevice(parent)
    , m_sound(std::move(sound))
{
}

qint64 TrialStream::bytesAvailable() const
{
    return (m_sound->sampleCount() - m_nextSample) * BytesPerSample + QIODevice::bytesAvailable();
}

bool TrialStream::atEnd() const
{
    return m_nextSample >= m_sound->sampleCount();
}

qint64 TrialStream::readData(char* data, qint64 maxSize)
{
    const qint64 count = std::min(maxSize / BytesPerSample, m_sound->sampleCount() - m_nextSample);
    if (count <= 0)
        return 0;
    auto* samples = reinterpret_cast<qint16*>(data);
    m_sound->render(m_nextSample, samples, count);
    m_nextSample += count;
    emit pulled(m_nextSample);
    return count * BytesPerSample;
}
