/*
 * Maps each language to its espeak-ng voice, its ready word and its page label; every value other
 * than Mandarin gets the English one.
 */
#include "speech/SpeechLanguage.h"

const char* voiceNameOf(SpeechLanguage language)
{
    return language == SpeechLanguage::Mandarin ? "cmn" : "en";
}

QString readyWordOf(SpeechLanguage language)
{
    return language == SpeechLanguage::Mandarin ? QStringLiteral("准备") : QStringLiteral("Ready");
}

QString displayNameOf(SpeechLanguage language)
{
    return language == SpeechLanguage::Mandarin ? QStringLiteral("普通话")
                                                : QStringLiteral("English");
}
