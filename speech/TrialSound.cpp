/*
 * Builds one trial's sound as a list of clips placed on a sample timeline, and renders any window
 * of that timeline on demand. compose checks every digit clip against the pace, then places
 * "Ready" at sample 0, the beep at the start mark and digit k at the start mark plus k times the
 * samples per digit. The placed list stays in start order with no overlaps, which lets render find
 * its first clip by binary search. The sound keeps the shared clips, so the clip pointers in the
 * list stay valid for as long as it lives.
 */
#include "speech/TrialSound.h"

#include "speech/SpeechEngine.h"

#include <algorithm>
#include <cstring>

namespace {
// Silence between "Ready" and the beep, and after the last digit: the tail, longer than the
// player's buffer of one second, lets the device play out the last digit before the stream ends.
constexpr qint64 GapAfterReady = SpeechSampleRate / 2;
constexpr qint64 Tail = SpeechSampleRate * 3 / 2;

// The clip length is shown in seconds to two places and the pace to one; a paceTenths of 8 shows
// as 0.8.
QString clipTooLongError(int digit, qint64 clipSamples, int paceTenths)
{
    return QStringLiteral("“%1”读出来要 %2 秒，比语速 %3 秒还长：请把语速调慢一些。")
        .arg(digit)
        .arg(double(clipSamples) / SpeechSampleRate, 0, 'f', 2)
        .arg(double(paceTenths) / 10, 0, 'f', 1);
}
} // namespace

TrialSound::Composed TrialSound::compose(std::shared_ptr<const SpokenClips> clips,
                                         const QString& digits)
{
    // A digit's slot in samples: paceTenths times SamplesPerPaceTenth, so 10 tenths gives ten
    // times that constant.
    const qint64 perDigit = qint64(clips->paceTenths) * SamplesPerPaceTenth;
    // All ten digit clips are checked, not just those the text uses, so a pace too fast for any
    // digit is refused whatever the text holds.
    for (int digit = 0; digit < 10; ++digit) {
        const qint64 length = clips->digits[size_t(digit)].size();
        // A clip exactly as long as the slot is allowed: it ends on the sample where the next
        // digit starts, so clips still never overlap.
        if (length > perDigit)
            return {nullptr, clipTooLongError(digit, length, clips->paceTenths)};
    }
    auto sound = std::shared_ptr<TrialSound>(new TrialSound);
    sound->m_samplesPerDigit = perDigit;
    // The beep follows "Ready" after a half-second gap, and the digits are timed from it.
    sound->m_startMark = clips->ready.size() + GapAfterReady;
    sound->m_placed.push_back({0, &clips->ready});
    sound->m_placed.push_back({sound->m_startMark, &clips->beep});
    // The text is checked while it is placed; on a refusal the partly built sound is dropped.
    for (const QChar character : digits) {
        if (character < u'0' || character > u'9')
            return {nullptr, QStringLiteral("“%1”不是数字。").arg(character)};
        // digitCount() grows with each push, so k runs 1, 2, 3: before the first digit the list
        // holds only "Ready" and the beep.
        const int k = sound->digitCount() + 1;
        sound->m_placed.push_back(
            {sound->digitOnset(k), &clips->digits[size_t(character.unicode() - '0')]});
    }
    // The last placed clip is the last digit, or the beep when the text is empty; the sound runs
    // on for Tail samples after the later of its end and the last onset.
    const Placed& last = sound->m_placed.back();
    sound->m_sampleCount =
        std::max(last.start + last.clip->size(), sound->digitOnset(sound->digitCount())) + Tail;
    // Moved only now, since clips is still read above; holding it keeps the pointers in m_placed
    // valid.
    sound->m_clips = std::move(clips);
    return {std::move(sound), QString()};
}

// With start mark 10000 and 5000 samples per digit, sample 21000 gives 11000 / 5000 = 2: digits 1
// and 2 began at 15000 and 20000.
int TrialSound::digitsBegunBy(qint64 sample) const
{
    if (sample < digitOnset(1))
        return 0;
    // The cap keeps samples in the tail from counting digits that do not exist.
    return int(std::min<qint64>(digitCount(), (sample - m_startMark) / m_samplesPerDigit));
}

void TrialSound::render(qint64 first, qint16* out, qint64 count) const
{
    // Zeroing first makes gaps between clips, and anything past the end, silence.
    std::memset(out, 0, size_t(count) * sizeof(qint16));
    const qint64 end = first + count;
    // The first clip that ends after `first`; clips never overlap, so they end in order too.
    auto placed = std::partition_point(m_placed.begin(), m_placed.end(), [first](const Placed& p) {
        return p.start + p.clip->size() <= first;
    });
    // Stops at the first clip that starts at or after the window's end.
    for (; placed != m_placed.end() && placed->start < end; ++placed) {
        const qint64 from = std::max(first, placed->start);
        const qint64 to = std::min(end, placed->start + placed->clip->size());
        // Only the overlap is copied: for a window from 14000 of 2000 samples and a clip at 15000
        // of 4000, samples 15000 to 16000 go to out + 1000 from the clip's start.
        std::memcpy(out + (from - first), placed->clip->constData() + (from - placed->start),
                    size_t(to - from) * sizeof(qint16));
    }
}

// Allocates the whole sound at once, unlike the windowed render the player uses.
QList<qint16> TrialSound::renderAll() const
{
    QList<qint16> samples(m_sampleCount);
    render(0, samples.data(), m_sampleCount);
    return samples;
}
