#pragma once

#include <QList>
#include <QStringView>

// How an attempt at a discipline is scored.
enum class ScoringRule {
    // The official rule for the long number disciplines: whole rows, half a row for one mistake.
    ByRows,
    // One point for every right digit, wherever it is.
    ByDigits,
    // The right digits before the first wrong or blank one, as spoken numbers are scored.
    ToFirstMistake,
};

struct CompetitionScore {
    int total = 0;
    int digitsCorrect = 0;
    // The points of every row of the question, in order.
    QList<int> rowPoints;

    bool operator==(const CompetitionScore&) const = default;
};

// Scores an answer against the question's digits in rows of `rowLength`. The answer holds one
// character per cell: a digit written there, or anything else for a blank cell. It may be
// shorter than the question (the cells after it are blank) or longer (the cells past the
// question's end count for nothing).
//
// By rows, every row up to the last one holding a written digit scores its length when it is all
// right, half of it (rounded up) with one mistake (a wrong or blank cell) and nothing with two or
// more. The last written row counts only up to its last written cell, by the same rule; rows
// after it score nothing.
CompetitionScore scoreAttempt(QStringView question, QStringView answer, int rowLength,
                              ScoringRule rule);

// The cell of the first wrong or blank digit; the question's length when every digit is right.
qsizetype firstMistake(QStringView question, QStringView answer);

// Whether a result beats another of the same discipline: the higher score, and between equal
// perfect recalls the one memorised in less time.
struct AttemptOutcome {
    int score = 0;
    bool perfect = false;
    double memoriseSeconds = 0;
};
bool betterOutcome(const AttemptOutcome& candidate, const AttemptOutcome& best);
