/*
 * Builds one trial's clips with a single engine call for the ten digits and the ready word, trims
 * each one and adds the beep. Complete sets are kept in a process-wide cache keyed by language and
 * pace, under a lock of their own. spokenClips() holds that lock through synthesis, so a second
 * request waits for the first instead of synthesising again.
 */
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

// Trims a synthesised text; a text that comes out silent is an error too.
QString trimmedClip(const SynthesisResult& result, const QByteArray& text, QList<qint16>* clip)
{
    if (!result.error.isEmpty())
        return result.error;
    *clip = trimSilence(result.samples);
    if (clip->isEmpty())
        return QStringLiteral("espeak-ng 读“%1”没有声音。").arg(QString::fromUtf8(text));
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
    // Paces run from 5 to 20, below 100, so the keys never collide: Mandarin at 1.0 s is 1 × 100 +
    // 10 = 110.
    return int(language) * 100 + paceTenths;
}
} // namespace

int wordsPerMinuteFor(int paceTenths)
{
    if (paceTenths >= 10)
        return UsualWordsPerMinute;
    // Example: pace 5 (0.5 s) gives 175 + 5 × 15 = 250 words per minute.
    return UsualWordsPerMinute + (10 - paceTenths) * AddedWordsPerMinutePerTenth;
}

SpokenClipsResult synthesiseSpokenClips(SpeechLanguage language, int paceTenths)
{
    // The Arabic digits: espeak-ng reads them in each language's own words.
    QList<QByteArray> texts;
    for (char digit = '0'; digit <= '9'; ++digit)
        texts.append(QByteArray(1, digit));
    texts.append(readyWordOf(language).toUtf8());
    const QList<SynthesisResult> spoken =
        synthesiseSpeech(voiceNameOf(language), wordsPerMinuteFor(paceTenths), texts);

    auto clips = std::make_shared<SpokenClips>();
    clips->language = language;
    clips->paceTenths = paceTenths;
    SpokenClipsResult result;
    // The results stop at the first failure, which holds its reason.
    for (qsizetype i = 0; i < spoken.size() && result.error.isEmpty(); ++i) {
        // Indices 0 to 9 hold the digits '0' to '9'; index 10 holds the ready word.
        QList<qint16>* clip = i < 10 ? &clips->digits[size_t(i)] : &clips->ready;
        result.error = trimmedClip(spoken[i], texts[i], clip);
    }
    // The partly filled clips are dropped, so clips stays null and only the error is returned.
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
    // value() gives a null pointer for a missing key, so only a kept set is returned at once.
    if (const auto kept = cache().value(key))
        return {kept, QString()};
    SpokenClipsResult result = synthesiseSpokenClips(language, paceTenths);
    if (result.clips)
        cache().insert(key, result.clips);
    return result;
}

bool spokenClipsKept(SpeechLanguage language, int paceTenths)
{
    QMutexLocker locker(&cacheLock());
    return cache().contains(cacheKey(language, paceTenths));
}

void forgetSpokenClips()
{
    QMutexLocker locker(&cacheLock());
    cache().clear();
}
