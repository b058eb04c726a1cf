#pragma once

#include "pages/CompetitionScore.h"

#include <QList>
#include <QString>

// A number discipline as competitors meet it: how many digits, in rows of how many, the time
// to memorise and to recall them, and how the recall is scored.
struct CompetitionDiscipline {
    // Stable across versions: the records name the discipline by it.
    QString key;
    QString name;
    int digits = 0;
    int rowLength = 40;
    int memoriseSeconds = 0;
    int recallSeconds = 0;
    ScoringRule rule = ScoringRule::ByRows;
    // The digits that may come up, each equally likely.
    QString alphabet = QStringLiteral("0123456789");
    int rowsPerPage = 25;

    bool operator==(const CompetitionDiscipline&) const = default;
};

// What the trainee may choose for the discipline of their own.
struct CustomLimits {
    static constexpr int kMinDigits = 1;
    static constexpr int kMaxDigits = 10000;
    static constexpr int kMinRowLength = 10;
    static constexpr int kMaxRowLength = 60;
    static constexpr int kMinSeconds = 5;
    static constexpr int kMaxSeconds = 7200;
};

// The disciplines in the order the page offers them; the last is the trainee's own, with its
// settings as they start out.
const QList<CompetitionDiscipline>& competitionDisciplines();

inline const QString kCustomDisciplineKey = QStringLiteral("custom");
// Spoken numbers: the digits are heard, not seen; its size, pace and language are chosen on
// the spoken numbers panel, which the page shows for it.
inline const QString kSpokenDisciplineKey = QStringLiteral("spoken");

// The discipline of the trainee's own with its settings brought within the limits.
CompetitionDiscipline customDiscipline(int digits, int rowLength, int memoriseSeconds,
                                       int recallSeconds, ScoringRule rule);

// The group sizes the highlight may cover, and the one it starts with.
const QList<int>& highlightGroupSizes();
constexpr int kDefaultGroupSize = 2;
