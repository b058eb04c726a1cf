/*
 * Compares a typed answer with the question one place per character, and turns right digits and
 * time into a pace.
 */
#include "pages/DigitScore.h"

#include <algorithm>

DigitScore scoreDigits(const QString& question, const QString& answer)
{
    DigitScore score;
    int place = 0;
    for (int i = 0; i < answer.size(); ++i) {
        const QChar c = answer[i];
        // A character outside the BMP is one wrong character, never two.
        const int length =
            c.isHighSurrogate() && i + 1 < answer.size() && answer[i + 1].isLowSurrogate() ? 2 : 1;
        if (place < question.size() && c == question[place] && c >= QLatin1Char('0') &&
            c <= QLatin1Char('9'))
            ++score.correct;
        else
            score.wrong.append(TextSpan{i, length});
        // A surrogate pair takes one place, while `i` skips its second half.
        ++place;
        i += length - 1;
    }
    return score;
}

double digitsPerMinute(int digitsCorrect, int secondsSpent)
{
    // Example: 50 right digits in 30 seconds give 100 per minute.
    return digitsCorrect * 60.0 / std::max(1, secondsSpent);
}
