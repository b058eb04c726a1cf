/*
 * Holds the fixed list of number disciplines, built once on the first call, and derives the
 * trainee's own discipline from its last entry with settings clamped to CustomLimits. decimal
 * fills a discipline from times in minutes; binary takes a decimal one and narrows its alphabet to
 * two digits.
 */
#include "pages/CompetitionDiscipline.h"

#include <algorithm>

namespace {

constexpr int kMinute = 60;

CompetitionDiscipline decimal(const char* key, const char* name, int digits, int rowLength,
                              int memoriseMinutes, int recallMinutes, ScoringRule rule)
{
    CompetitionDiscipline discipline;
    discipline.key = QString::fromLatin1(key);
    discipline.name = QString::fromUtf8(name);
    discipline.digits = digits;
    discipline.rowLength = rowLength;
    // Minutes become seconds here, so "speed80" with 1 and 4 minutes stores 60 and 240 seconds,
    // and "spoken" stores 0 seconds to memorise.
    discipline.memoriseSeconds = memoriseMinutes * kMinute;
    discipline.recallSeconds = recallMinutes * kMinute;
    discipline.rule = rule;
    return discipline;
}

CompetitionDiscipline binary()
{
    CompetitionDiscipline discipline =
        decimal("binary30", "30 分钟二进制", 7500, 30, 30, 60, ScoringRule::ByRows);
    discipline.alphabet = QStringLiteral("01");
    return discipline;
}

} // namespace

const QList<CompetitionDiscipline>& competitionDisciplines()
{
    // The "custom" entry must stay last, because customDiscipline starts from constLast().
    static const QList<CompetitionDiscipline> disciplines = {
        decimal("numbers5", "5 分钟数字", 1000, 40, 5, 15, ScoringRule::ByRows),
        decimal("numbers15", "15 分钟数字", 2000, 40, 15, 30, ScoringRule::ByRows),
        decimal("numbers30", "30 分钟数字", 3000, 40, 30, 60, ScoringRule::ByRows),
        decimal("numbers60", "60 分钟数字", 5000, 40, 60, 120, ScoringRule::ByRows),
        decimal("speed80", "一分钟 80 位", 80, 20, 1, 4, ScoringRule::ByDigits),
        binary(),
        decimal("spoken", "听记数字", 100, 20, 0, 5, ScoringRule::ToFirstMistake),
        decimal("custom", "自定义", 100, 40, 5, 15, ScoringRule::ByRows),
    };
    return disciplines;
}

CompetitionDiscipline customDiscipline(int digits, int rowLength, int memoriseSeconds,
                                       int recallSeconds, ScoringRule rule)
{
    using L = CustomLimits;
    // The copy keeps the last entry's key, name, alphabet and rowsPerPage; only size, row length,
    // times and rule are replaced below.
    CompetitionDiscipline discipline = competitionDisciplines().constLast();
    discipline.digits = std::clamp(digits, L::kMinDigits, L::kMaxDigits);
    discipline.rowLength = std::clamp(rowLength, L::kMinRowLength, L::kMaxRowLength);
    discipline.memoriseSeconds = std::clamp(memoriseSeconds, L::kMinSeconds, L::kMaxSeconds);
    discipline.recallSeconds = std::clamp(recallSeconds, L::kMinSeconds, L::kMaxSeconds);
    // Only ByDigits survives; any other rule, ToFirstMistake included, becomes ByRows.
    discipline.rule = rule == ScoringRule::ByDigits ? ScoringRule::ByDigits : ScoringRule::ByRows;
    return discipline;
}

const QList<int>& highlightGroupSizes()
{
    static const QList<int> sizes = {1, 2, 3, 4, 6};
    return sizes;
}
