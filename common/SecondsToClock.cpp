/*
 * Builds the clock text from the count's 64-bit magnitude and puts a minus in front of negative
 * counts.
 */
#include "common/SecondsToClock.h"

#include <QtGlobal>

QString SecondsToClock(int seconds)
{
    const qint64 magnitude = seconds < 0 ? -static_cast<qint64>(seconds) : seconds;
    // For 3725: 1 hour; 3725 % 3600 = 125 gives 2 minutes; 5 seconds remain, so the text is
    // "01:02:05".
    const qint64 hours = magnitude / 3600;
    const qint64 minutes = magnitude % 3600 / 60;
    const qint64 rest = magnitude % 60;
    const QChar zero(u'0');
    return QStringLiteral("%1%2:%3:%4")
        .arg(seconds < 0 ? QStringLiteral("-") : QString())
        .arg(hours, 2, 10, zero)
        .arg(minutes, 2, 10, zero)
        .arg(rest, 2, 10, zero);
}
