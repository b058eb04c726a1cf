#pragma once

#include <QString>

// The languages the digits are read in, each with the espeak-ng voice that reads it.
enum class SpeechLanguage { English, Mandarin };

// The espeak-ng voice name: "en" or "cmn".
const char* voiceNameOf(SpeechLanguage language);

// What is said before the beep: "Ready" or "准备".
QString readyWordOf(SpeechLanguage language);

// The language's name as the page shows it: "English" or "普通话".
QString displayNameOf(SpeechLanguage language);
