/*
 * Holds the spoken trial's choices and derives from them the default recall time, the key and name
 * that records are filed under, and a slash-separated text that is written and read back between
 * runs. drawSpokenDigits() takes each digit from the shared Random().
 */
#include "speech/SpokenTrialSettings.h"

#include "common/Random.h"

#include <QStringList>

#include <algorithm>

namespace {
constexpr int RecallSecondsPerDigitOfOwnSize = 3;
}

const QList<int>& spokenTrialSizes()
{
    // Each size offered here has its own case in defaultSpokenRecallSeconds().
    static const QList<int> sizes = {100, 200, 300, 547};
    return sizes;
}

int defaultSpokenRecallSeconds(int digits)
{
    switch (digits) {
    case 100:
        return 5 * 60;
    case 200:
        return 10 * 60;
    case 300:
        return 15 * 60;
    case 547:
        return 25 * 60;
    default:
        // Example: 250 digits gives 750 s; the clamp keeps any size within 5 to 7200 s.
        return std::clamp(digits * RecallSecondsPerDigitOfOwnSize, SpokenMinRecallSeconds,
                          SpokenMaxRecallSeconds);
    }
}

QString paceText(int paceTenths)
{
    // The pace is split into whole and fractional digits: 5 gives "0.5" and 20 gives "2.0".
    return QStringLiteral("%1.%2").arg(paceTenths / 10).arg(paceTenths % 10);
}

QString spokenDisciplineKey(const SpokenTrialSettings& settings)
{
    // Example: 100 digits at pace 10 in English gives "spoken-100-1.0-en".
    return QStringLiteral("spoken-%1-%2-%3")
        .arg(settings.digits)
        .arg(paceText(settings.paceTenths))
        .arg(QString::fromLatin1(voiceNameOf(settings.language)));
}

QString spokenDisciplineName(const SpokenTrialSettings& settings)
{
    return QStringLiteral("听记数字 %1 位 %2 秒 %3")
        .arg(settings.digits)
        .arg(paceText(settings.paceTenths))
        .arg(displayNameOf(settings.language));
}

QString spokenSettingsText(const SpokenTrialSettings& settings)
{
    // The pace stays in tenths here, unlike in the key: "100/10/en/300".
    return QStringLiteral("%1/%2/%3/%4")
        .arg(settings.digits)
        .arg(settings.paceTenths)
        .arg(QString::fromLatin1(voiceNameOf(settings.language)))
        .arg(settings.recallSeconds);
}

std::optional<SpokenTrialSettings> spokenSettingsFromText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 4)
        return std::nullopt;
    bool digitsOk = false, paceOk = false, recallOk = false;
    SpokenTrialSettings settings;
    settings.digits = parts[0].toInt(&digitsOk);
    settings.paceTenths = parts[1].toInt(&paceOk);
    settings.recallSeconds = parts[3].toInt(&recallOk);
    // The voice must match one of the two names exactly; English is set first as a placeholder and
    // refused below when neither name matched.
    const bool english = parts[2] == QLatin1String(voiceNameOf(SpeechLanguage::English));
    const bool mandarin = parts[2] == QLatin1String(voiceNameOf(SpeechLanguage::Mandarin));
    settings.language = mandarin ? SpeechLanguage::Mandarin : SpeechLanguage::English;
    const bool inRange = settings.digits >= SpokenMinDigits && settings.digits <= SpokenMaxDigits &&
                         settings.paceTenths >= FastestPaceTenths &&
                         settings.paceTenths <= SlowestPaceTenths &&
                         settings.recallSeconds >= SpokenMinRecallSeconds &&
                         settings.recallSeconds <= SpokenMaxRecallSeconds;
    // Each check is made before anything is returned, so any unparsable, unknown or out-of-range
    // field gives nullopt.
    if (!digitsOk || !paceOk || !recallOk || !(english || mandarin) || !inRange)
        return std::nullopt;
    return settings;
}

QString drawSpokenDigits(int count)
{
    QString digits;
    // Reserving the final length keeps the appends in the loop from growing the string again.
    digits.reserve(count);
    for (int i = 0; i < count; ++i)
        digits += QChar(u'0' + Random(10));
    return digits;
}
