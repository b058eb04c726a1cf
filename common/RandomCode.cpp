#include "common/RandomCode.h"

#include "common/Random.h"

QString RandomCode()
{
    const int a = Random(100);
    if (a >= 10)
        return QString::number(a);
    // A one-digit draw is the bare digit or its form with a leading zero, equally often.
    return Random(2) == 1 ? QString::number(a) : QStringLiteral("0") + QString::number(a);
}
