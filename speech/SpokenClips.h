#pragma once

#include "speech/SpeechLanguage.h"
#include "speech/SpokenTrialSettings.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>

// At 22,050 Hz a tenth of a second is exactly 2,205 samples, so at every pace (whole tenths)
// every onset is a whole sample with nothing to round.
inline constexpr int SamplesPerPaceTenth = 2205;

// The sounds of one trial's language and pace: the ten digits, "Ready" and the beep, each
// trimmed of silence at both ends.
struct SpokenClips {
    SpeechLanguage language = SpeechLanguage::English;
    int paceTenths = 10;
    std::array<QList<qint16>, 10> digits;
    QList<qint16> ready;
    QList<qint16> beep;
};

struct SpokenClipsResult {
    std::shared_ptr<const SpokenClips> clips; // null when synthesis failed
    QString error;
};

// The voice's rate in words per minute for a pace: espeak-ng's usual 175 at 1.0 s and slower
// paces, faster below it so that a digit leaves a clear gap before the next.
int wordsPerMinuteFor(int paceTenths);

// Synthesises the clips for a language and pace, every time it is called.
SpokenClipsResult synthesiseSpokenClips(SpeechLanguage language, int paceTenths);

// The clips for a language and pace, synthesised on first request and then kept for the rest of
// the process, so that a second trial starts at once. A failure is not kept: the next request
// tries again.
SpokenClipsResult spokenClips(SpeechLanguage language, int paceTenths);

// Whether the clips for a language and pace are kept, without making them.
bool spokenClipsKept(SpeechLanguage language, int paceTenths);

// Forgets every kept clip set (the benchmark measures a first trial more than once).
void forgetSpokenClips();
