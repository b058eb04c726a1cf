/*
 * Serialises every espeak-ng call behind one function-local mutex and starts the engine once. A
 * synthesis collects its samples through a global pointer that the callback appends to. The
 * pointer is set only around each espeak_Synth() call, so each text's samples land in that text's
 * own result.
 */
#include "speech/SpeechEngine.h"

#include <espeak-ng/speak_lib.h>

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex& engineLock()
{
    static QMutex lock;
    return lock;
}

// Where the callback puts the samples of the synthesis in progress; only touched under the lock.
QList<qint16>* collected = nullptr;

// espeak-ng may call this several times for one text; each chunk is appended in order, and chunks
// arriving while no result is current are dropped.
int collectSamples(short* samples, int count, espeak_EVENT*)
{
    if (samples && count > 0 && collected)
        collected->append(QList<qint16>(samples, samples + count));
    return 0; // go on synthesising
}

// Starts the engine once. Without espeakINITIALIZE_DONT_EXIT, espeak-ng ends the whole process
// when its voice data is missing.
QString startEngine()
{
    // The static initialiser runs only once, so a failed start is remembered and returned by every
    // later call without trying again.
    static QString failure = [] {
        const int rate =
            espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (rate < 0)
            return QStringLiteral("语音合成引擎 espeak-ng 无法启动：请安装 espeak-ng-data。");
        // Clip lengths and onsets are counted at SpeechSampleRate, so any other engine rate is
        // refused rather than resampled.
        if (rate != SpeechSampleRate)
            return QStringLiteral("语音合成引擎 espeak-ng 的采样率是 %1 Hz，不是 %2 Hz。")
                .arg(rate)
                .arg(SpeechSampleRate);
        espeak_SetSynthCallback(collectSamples);
        return QString();
    }();
    return failure;
}
} // namespace

QList<SynthesisResult> synthesiseSpeech(const char* voice, int wordsPerMinute,
                                        const QList<QByteArray>& texts)
{
    QMutexLocker locker(&engineLock());
    QList<SynthesisResult> results;
    SynthesisResult failure;
    failure.error = startEngine();
    if (failure.error.isEmpty() && espeak_SetVoiceByName(voice) != EE_OK)
        failure.error = QStringLiteral("espeak-ng 没有“%1”的语音：请安装 espeak-ng-data。")
                            .arg(QString::fromLatin1(voice));
    // A start or voice failure gives a list holding only that one error result.
    if (!failure.error.isEmpty())
        return {failure};
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    for (const QByteArray& text : texts) {
        SynthesisResult& result = results.emplace_back();
        collected = &result.samples;
        const espeak_ERROR status =
            espeak_Synth(text.constData(), size_t(text.size()) + 1, 0, POS_CHARACTER, 0,
                         espeakCHARS_UTF8, nullptr, nullptr);
        collected = nullptr;
        if (status != EE_OK) {
            result.error = QStringLiteral("espeak-ng 无法合成“%1”。").arg(QString::fromUtf8(text));
            // The failing result stays last in the list with its error, and later texts are not
            // attempted.
            break;
        }
    }
    return results;
}

SynthesisResult synthesiseSpeech(const char* voice, int wordsPerMinute, const QByteArray& text)
{
    // The list is never empty here: it holds either the single failure or the one text's result.
    return synthesiseSpeech(voice, wordsPerMinute, QList<QByteArray>{text}).constFirst();
}
