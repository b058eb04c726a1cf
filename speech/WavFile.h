#pragma once

#include <QString>

class TrialSound;

// Writes the trial's sound as a WAV file (PCM, mono, 16-bit, 22,050 Hz) in one atomic step:
// the file appears whole or the old one stays. Gives back an empty text, or why it failed.
QString writeTrialWav(const TrialSound& sound, const QString& path);
