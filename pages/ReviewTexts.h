#pragma once

#include "pages/FsrsScheduler.h"
#include "store/CodeReviews.h"

#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

// The code review page's texts and its suggested grade.

// The grade the answer time suggests: 秒答 up to 1.5 s, 记得 up to 4 s, otherwise 模糊. The
// trainee still chooses; this one is only the default.
Grade suggestedGrade(qint64 answerMs);

// "今日复习：5 张到期，20 张新卡"
QString todayLine(int due, int fresh);
// "看数字" or "看记法".
QString directionName(ReviewDirection direction);
// The card just graded and when it comes again: "0 看数字 · 下次：3 天后".
QString nextTimeLine(const ReviewCardKey& card, int intervalDays);
// "下一张到期：12月15日 04:00", or a line saying there is none.
QString nextDueLine(std::optional<qint64> day, const QTimeZone& zone = QTimeZone::systemTimeZone());
// One line per day after `today`: "12月14日：3 张".
QString followingDaysText(qint64 today, const QList<int>& counts);
// "复习记录暂时读不到：" and why.
QString unreadRecordsLine(const QString& reason);
// Another copy of the program graded the card first, so this grade was not kept.
QString gradedElsewhereLine();
// The computer's date is before the day of a card's last review.
QString clockWentBackLine();

// The statistics page's line on the review: "编码复习：已学 12 张，今日 5 张到期，3 张新卡，近 30
// 天记忆率 91%（120 次复习）", today's cards counted as the review page counts them; the retention
// is the share of the span's reviews not graded 忘了.
QString reviewStatisticsLine(int learned, int due, int fresh, const ReviewTally& lastDays);
inline constexpr int kRetentionDays = 30;
