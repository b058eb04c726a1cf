#include "pages/ReviewTexts.h"

#include "pages/ReviewDay.h"

#include <QStringList>

Grade suggestedGrade(qint64 answerMs)
{
    if (answerMs <= 1500)
        return Grade::Easy;
    if (answerMs <= 4000)
        return Grade::Good;
    return Grade::Hard;
}

QString todayLine(int due, int fresh)
{
    return QStringLiteral("今日复习：%1 张到期，%2 张新卡").arg(due).arg(fresh);
}

QString nextTimeLine(int intervalDays)
{
    return QStringLiteral("下次：%1 天后").arg(intervalDays);
}

QString nextDueLine(std::optional<qint64> day, const QTimeZone& zone)
{
    if (!day)
        return QStringLiteral("还没有要复习的卡片。");
    const QDateTime start = startOfReviewDay(*day, zone);
    return QStringLiteral("下一张到期：%1").arg(start.toString(QStringLiteral("M月d日 HH:mm")));
}

QString followingDaysText(qint64 today, const QList<int>& counts)
{
    QStringList lines;
    for (int i = 0; i < counts.size(); ++i) {
        const QDate date = QDate::fromJulianDay(today + i + 1);
        lines.append(QStringLiteral("%1：%2 张")
                         .arg(date.toString(QStringLiteral("M月d日")))
                         .arg(counts[i]));
    }
    return lines.join(QLatin1Char('\n'));
}
