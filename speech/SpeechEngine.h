#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The one door to espeak-ng. Its C interface keeps a single engine per process, with global voice,
// rate and callback, and is not safe to call from two threads: every call goes through here,
// under one lock.

// The rate every clip is made at: mono 16-bit samples at 22,050 Hz, espeak-ng's own rate.
inline constexpr int SpeechSampleRate = 22050;

struct SynthesisResult {
    QList<qint16> samples;
    QString error; // empty on success
};

// Speaks UTF-8 text with the named voice at the given rate (words per minute) and gives back the
// whole sound, silence included. Starts the engine on first use.
SynthesisResult synthesiseSpeech(const char* voice, int wordsPerMinute, const QByteArray& text);

// Speaks several texts, each on its own, with the voice chosen once for all of them; the
// results are in the texts' order, and stop at the first failure.
QList<SynthesisResult> synthesiseSpeech(const char* voice, int wordsPerMinute,
                                        const QList<QByteArray>& texts);
