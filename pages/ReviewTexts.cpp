/*
 * Builds the review and statistics pages' display strings from counts, days and grades with
 * QString::arg, and picks a default grade from the answer time; nothing here keeps state.
 */
#include "pages/ReviewTexts.h"

#include "pages/ReviewDay.h"

#include <QStringList>

#include <cmath>

Grade suggestedGrade(qint64 answerMs)
{
    // Bounds are inclusive: 1500 ms gives Easy, 1501 and 4000 give Good, 4001 gives Hard.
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

QString directionName(ReviewDirection direction)
{
    return direction == ReviewDirection::ShowCode ? QStringLiteral("看数字")
                                                  : QStringLiteral("看记法");
}

QString nextTimeLine(const ReviewCardKey& card, int intervalDays)
{
    // The two-argument arg fills %1 and %2 in one pass, so a "%" inside the code is not taken as a
    // placeholder; the interval then fills %3.
    return QStringLiteral("%1 %2 · 下次：%3 天后")
        .arg(card.code, directionName(card.direction))
        .arg(intervalDays);
}

QString nextDueLine(std::optional<qint64> day, const QTimeZone& zone)
{
    if (!day)
        return QStringLiteral("还没有要复习的卡片。");
    // The time shown is when that review day starts in `zone`, not midnight.
    const QDateTime start = startOfReviewDay(*day, zone);
    return QStringLiteral("下一张到期：%1").arg(start.toString(QStringLiteral("M月d日 HH:mm")));
}

QString followingDaysText(qint64 today, const QList<int>& counts)
{
    QStringList lines;
    for (int i = 0; i < counts.size(); ++i) {
        // The review day number is read as a Julian day, so index 0 is tomorrow.
        const QDate date = QDate::fromJulianDay(today + i + 1);
        lines.append(QStringLiteral("%1：%2 张")
                         .arg(date.toString(QStringLiteral("M月d日")))
                         .arg(counts[i]));
    }
    return lines.join(QLatin1Char('\n'));
}

QString unreadRecordsLine(const QString& reason)
{
    return QStringLiteral("复习记录暂时读不到：%1").arg(reason);
}

QString gradedElsewhereLine()
{
    return QStringLiteral("另一个程序刚复习过这张卡，这次的评分没有记下。");
}

QString clockWentBackLine()
{
    return QStringLiteral(
        "电脑的日期比上次复习的日子早：那以后复习过的卡片按发现这件事的那天复习过安排。");
}

QString reviewStatisticsLine(int learned, int due, int fresh, const ReviewTally& lastDays)
{
    const QString counts = QStringLiteral("编码复习：已学 %1 张，今日 %2 张到期，%3 张新卡，")
                               .arg(learned)
                               .arg(due)
                               .arg(fresh);
    if (lastDays.reviews == 0)
        return counts + QStringLiteral("近 %1 天没有复习").arg(kRetentionDays);
    // For example, 120 reviews with 11 forgotten give 100 × 109 / 120 = 90.83, shown as 91%; the
    // zero case above keeps this from dividing by zero.
    const int percent = static_cast<int>(
        std::lround(100.0 * (lastDays.reviews - lastDays.forgotten) / lastDays.reviews));
    return counts + QStringLiteral("近 %1 天记忆率 %2%（%3 次复习）")
                        .arg(kRetentionDays)
                        .arg(percent)
                        .arg(lastDays.reviews);
}
