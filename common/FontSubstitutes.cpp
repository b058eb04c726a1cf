#include "common/FontSubstitutes.h"

#include <QFont>
#include <QStringList>

void installFontSubstitutes()
{
#ifdef Q_OS_WIN
    // Windows has both fonts; a system in another language may know them by English name only.
    QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("SimSun"));
    QFont::insertSubstitution(QStringLiteral("黑体"), QStringLiteral("SimHei"));
#else
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("黑体"),
                               {QStringLiteral("SimHei"), QStringLiteral("Noto Sans CJK SC")});
#endif
}
