#include "speech/BeepTone.h"

#include "speech/SpeechEngine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double FrequencyHz = 880.0;
constexpr double Seconds = 0.08;
constexpr double FadeSeconds = 0.005;
constexpr double Amplitude = 16000.0;
// The fade starts from a tenth of the amplitude rather than from nothing, and the wave from its
// peak, so that the onset is the first sample.
constexpr double FadeFloor = 0.1;
} // namespace

QList<qint16> beepTone()
{
    const int count = int(Seconds * SpeechSampleRate);
    const int fade = int(FadeSeconds * SpeechSampleRate);
    QList<qint16> samples(count);
    for (int i = 0; i < count; ++i) {
        const int fromEdge = std::min(i, count - 1 - i);
        const double envelope =
            fromEdge >= fade ? 1.0 : FadeFloor + (1.0 - FadeFloor) * double(fromEdge) / fade;
        const double phase = 2.0 * std::numbers::pi * FrequencyHz * i / SpeechSampleRate;
        samples[i] = qint16(std::lround(Amplitude * envelope * std::cos(phase)));
    }
    return samples;
}
