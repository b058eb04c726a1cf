/*
 * Drops the quiet samples at both ends of a clip: scans forward for the first loud sample and back
 * for the last, and returns the span between them; when none is loud, the span has length zero.
 */
#include "speech/TrimSilence.h"

#include <cstdlib>

namespace {
bool isLoud(qint16 sample)
{
    // Strictly louder: a sample of exactly SilenceLevel still counts as quiet.
    return std::abs(int(sample)) > SilenceLevel;
}
} // namespace

QList<qint16> trimSilence(const QList<qint16>& samples)
{
    qsizetype first = 0;
    while (first < samples.size() && !isLoud(samples[first]))
        ++first;
    qsizetype end = samples.size();
    while (end > first && !isLoud(samples[end - 1]))
        --end;
    return samples.mid(first, end - first);
}
