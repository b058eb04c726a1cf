#pragma once

#include "speech/SpeechLanguage.h"

#include <QList>
#include <QString>

#include <optional>

// What the trainee chooses for a spoken numbers trial, and what follows from it.
struct SpokenTrialSettings {
    int digits = 100;
    int paceTenths = 10;
    SpeechLanguage language = SpeechLanguage::English;
    int recallSeconds = 300;

    bool operator==(const SpokenTrialSettings&) const = default;
};

// The trial sizes offered: the national events' 100, 200 and 300 and the world's longest, 547;
// any other size from SpokenMinDigits to SpokenMaxDigits is the trainee's own.
const QList<int>& spokenTrialSizes();
inline constexpr int SpokenMinDigits = 10;
inline constexpr int SpokenMaxDigits = 1000;
// Paces are whole tenths of a second per digit, 0.5 s to 2.0 s.
inline constexpr int FastestPaceTenths = 5;
inline constexpr int SlowestPaceTenths = 20;
inline constexpr int SpokenMinRecallSeconds = 5;
inline constexpr int SpokenMaxRecallSeconds = 7200;

// The recall time the events give a size (100: 5 min, 200: 10 min, 300: 15 min, 547: 25 min);
// three seconds a digit for a size of the trainee's own.
int defaultSpokenRecallSeconds(int digits);

// The pace as the page writes it: "0.5" to "2.0".
QString paceText(int paceTenths);

// The discipline under which records and personal bests are kept: size, pace and language are
// part of it, so a best at 0.5 s is never compared with one at 1.0 s.
QString spokenDisciplineKey(const SpokenTrialSettings& settings);
QString spokenDisciplineName(const SpokenTrialSettings& settings);

// The choices as the records file keeps them between runs ("100/10/en/300": digits, pace in
// tenths, voice, recall seconds), and read back; a text that is not such a record, or holds a
// value out of range, gives nothing, so that the page keeps its defaults.
QString spokenSettingsText(const SpokenTrialSettings& settings);
std::optional<SpokenTrialSettings> spokenSettingsFromText(const QString& text);

// Fresh digits for a trial, from the program's one random generator.
QString drawSpokenDigits(int count);
