#include "speech/SpokenTrialSettings.h"

#include "common/Random.h"

#include <algorithm>

namespace {
constexpr int RecallSecondsPerDigitOfOwnSize = 3;
}

const QList<int>& spokenTrialSizes()
{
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
        return std::clamp(digits * RecallSecondsPerDigitOfOwnSize, SpokenMinRecallSeconds,
                          SpokenMaxRecallSeconds);
    }
}

QString paceText(int paceTenths)
{
    return QStringLiteral("%1.%2").arg(paceTenths / 10).arg(paceTenths % 10);
}

QString spokenDisciplineKey(const SpokenTrialSettings& settings)
{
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

QString drawSpokenDigits(int count)
{
    QString digits;
    digits.reserve(count);
    for (int i = 0; i < count; ++i)
        digits += QChar(u'0' + Random(10));
    return digits;
}
