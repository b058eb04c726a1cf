#pragma once

#include "speech/SpokenClips.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

// One trial as one sound: "Ready", the beep that marks the pace, then the digits, each clip on
// the exact sample where it belongs. The beep is the start mark; digit k (counted from 1) starts
// k × pace after it, so the pace is exact by construction. The sound is rendered on demand from
// the clips, so even a long trial at a slow pace costs no more memory than its ten clips.
class TrialSound {
public:
    struct Composed {
        std::shared_ptr<const TrialSound> sound; // null when refused
        QString error;
    };

    // The sound of a digit string; refused, with the reason, when a digit clip is longer than the
    // pace (the next digit would start inside it) or the text holds something not a digit.
    static Composed compose(std::shared_ptr<const SpokenClips> clips, const QString& digits);

    qint64 sampleCount() const { return m_sampleCount; }
    int digitCount() const { return int(m_placed.size()) - FirstDigitClip; }
    qint64 samplesPerDigit() const { return m_samplesPerDigit; }
    // Where the beep starts.
    qint64 startMark() const { return m_startMark; }
    // Where digit k starts, k from 1 to digitCount().
    qint64 digitOnset(int k) const { return m_startMark + k * m_samplesPerDigit; }
    // How many digits have begun by the given sample.
    int digitsBegunBy(qint64 sample) const;

    // Writes count samples starting at sample first; past the end they are silence.
    void render(qint64 first, qint16* out, qint64 count) const;
    QList<qint16> renderAll() const;

private:
    struct Placed {
        qint64 start;
        const QList<qint16>* clip;
    };
    // m_placed holds "Ready", the beep, then the digits in order.
    static constexpr int FirstDigitClip = 2;

    std::shared_ptr<const SpokenClips> m_clips;
    std::vector<Placed> m_placed;
    qint64 m_samplesPerDigit = 0;
    qint64 m_startMark = 0;
    qint64 m_sampleCount = 0;
};
