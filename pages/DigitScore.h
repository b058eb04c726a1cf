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

// Scores a typed answer against the question's digits as the verdict compares them: character
// by character, each in its place. A blank or a line break holds a place like any other
// character, so an answer judged wrong never scores every digit. A character typed for a digit
// (a letter, a full-width digit) is wrong without shifting the rest, and characters beyond the
// question's length are wrong too: they count nothing and are marked. A character outside the
// BMP is one character in one place.
DigitScore scoreDigits(const QString& question, const QString& answer);

// The pace of a run: the digits recalled right per minute of memorizing, a run counted as one
// second at least.
double digitsPerMinute(int digitsCorrect, int secondsSpent);
