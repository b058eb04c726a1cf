#pragma once

#include <QList>
#include <QString>

// One character of an answer, as a place in the answer's text (UTF-16 positions, as a text
// cursor counts them).
struct TextSpan {
    int position = 0;
    int length = 1;

    bool operator==(const TextSpan&) const = default;
};

struct DigitScore {
    int correct = 0;
    // Every character of the answer that does not match the question's digit in its place,
    // in text order.
    QList<TextSpan> wrong;
};

// Scores a typed answer against the question's digits. Blanks and line breaks in the answer
// hold no place; every other character holds the next one and is right only when it is the
// question's digit there. A character typed for a digit (a letter, a full-width digit) is
// therefore wrong without shifting the rest, and characters beyond the question's length are
// wrong too: they count nothing and are marked.
DigitScore scoreDigits(const QString& question, const QString& answer);

// The pace of a run: the digits recalled right per minute of memorizing, a run counted as one
// second at least.
double digitsPerMinute(int digitsCorrect, int secondsSpent);
