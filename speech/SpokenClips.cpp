#include "speech/SpokenClips.h"

#include "speech/BeepTone.h"
#include "speech/SpeechEngine.h"
#include "speech/TrimSilence.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {
constexpr int UsualWordsPerMinute = 175;
constexpr int AddedWordsPerMinutePerTenth = 15;

// Synthesises one text and trims it; a text that comes out silent is an error too.
QString synthesiseClip(SpeechLanguage language, int paceTenths, const QString& text,
                       QList<qint16>* clip)
{
    const SynthesisResult result =
        synthesiseSpeech(voiceNameOf(language), wordsPerMinuteFor(paceTenths), text.toUtf8());
    if (!result.error.isEmpty())
        return result.error;
    *clip = trimSilence(result.samples);
    if (clip->isEmpty())
        return QStringLiteral("espeak-ng 读“%1”没有声音。").arg(text);
    return QString();
}

QMutex& cacheLock()
{
    static QMutex lock;
    return lock;
}

QHash<int, std::shared_ptr<const SpokenClips>>& cache()
{
    static QHash<int, std::shared_ptr<const SpokenClips>> kept;
    return kept;
}

int cacheKey(SpeechLanguage language, int paceTenths)
{
    return int(language) * 100 + paceTenths;
}
} // namespace

int wordsPerMinuteFor(int paceTenths)
{
    if (paceTenths >= 10)
        return UsualWordsPerMinute;
    return UsualWordsPerMinute + (10 - paceTenths) * AddedWordsPerMinutePerTenth;
}

SpokenClipsResult synthesiseSpokenClips(SpeechLanguage language, int paceTenths)
{
    auto clips = std::make_shared<SpokenClips>();
    clips->language = language;
    clips->paceTenths = paceTenths;
    SpokenClipsResult result;
    for (int digit = 0; digit < 10; ++digit) {
        result.error = synthesiseClip(language, paceTenths, QString::number(digit),
                                      &clips->digits[size_t(digit)]);
        if (!result.error.isEmpty())
            return result;
    }
    result.error = synthesiseClip(language, paceTenths, readyWordOf(language), &clips->ready);
    if (!result.error.isEmpty())
        return result;
    clips->beep = beepTone();
    result.clips = std::move(clips);
    return result;
}

SpokenClipsResult spokenClips(SpeechLanguage language, int paceTenths)
{
    QMutexLocker locker(&cacheLock());
    const int key = cacheKey(language, paceTenths);
    if (const auto kept = cache().value(key))
        return {kept, QString()};
    SpokenClipsResult result = synthesiseSpokenClips(language, paceTenths);
    if (result.clips)
        cache().insert(key, result.clips);
    return result;
}

void forgetSpokenClips()
{
    QMutexLocker locker(&cacheLock());
    cache().clear();
}
