#pragma once

#include <QList>

// Samples quieter than this (about 1% of full scale) count as silence at a clip's ends.
inline constexpr int SilenceLevel = 330;

// The samples from the first to the last one louder than SilenceLevel; empty when none is.
// A clip trimmed so starts exactly where it is placed, which keeps every digit on its sample.
QList<qint16> trimSilence(const QList<qint16>& samples);
