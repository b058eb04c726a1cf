#include "SoundOnsets.h"

#include "speech/TrimSilence.h"

#include <cstdlib>

// Scans the samples once, counting the current run of quiet samples, and records the index of each
// loud sample that ends a run of at least minimumSilence.
QList<qint64> findOnsets(const QList<qint16>& samples, qint64 minimumSilence)
{
    QList<qint64> onsets;
    // Starting the run full makes a loud first sample an onset.
    qint64 quietRun = minimumSilence;
    for (qint64 i = 0; i < samples.size(); ++i) {
        if (std::abs(int(samples[i])) <= SilenceLevel) {
            ++quietRun;
            continue;
        }
        if (quietRun >= minimumSilence)
            onsets.append(i);
        quietRun = 0;
    }
    return onsets;
}
