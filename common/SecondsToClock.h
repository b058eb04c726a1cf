#pragma once

#include <QString>

// The clock text of a count of seconds: hours, minutes and seconds, each with at least two
// digits, joined by ":". Hours are neither wrapped at 24 nor limited to two digits, so 360000
// gives "100:00:00".
//
// The program only ever counts upwards, but a negative count must still read as a clock: it
// gives a "-" in front of the clock text of its magnitude (-61 gives "-00:01:01"), rather than
// a minus sign on every part. INT_MIN is covered, since its magnitude is taken in 64 bits.
QString SecondsToClock(int seconds);
