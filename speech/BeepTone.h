#pragma once

#include <QList>

// The short beep that marks the pace before the first digit: 80 ms of 880 Hz at half of full
// scale, faded in and out over 5 ms so that it does not click. Its first sample is already above
// the silence level, so its onset is its first sample.
QList<qint16> beepTone();
