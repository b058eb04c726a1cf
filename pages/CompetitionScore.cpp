/*
 * Scores a recalled answer cell by cell: a cell counts only when it holds an ASCII digit equal to
 * the question's. scoreAttempt makes one zeroed entry per row, counts right digits, then lets the
 * rule's helper fill rowPoints and total; firstMistake also bounds the spoken-numbers rule.
 */
#include "pages/CompetitionScore.h"

#include <algorithm>

namespace {

bool isWritten(QChar cell)
{
    return cell >= QLatin1Char('0') && cell <= QLatin1Char('9');
}

QChar cellOf(QStringView answer, qsizetype index)
{
    // Past the answer's end the cell is a null QChar, which isWritten rejects, so a short answer
    // reads as blanks.
    return index < answer.size() ? answer[index] : QChar();
}

bool isRight(QStringView question, QStringView answer, qsizetype index)
{
    const QChar cell = cellOf(answer, index);
    return isWritten(cell) && cell == question[index];
}

// The points of `length` cells from `first` counted as one row: all of them when all are right,
// half rounded up with one mistake, nothing with more.
int rowRulePoints(QStringView question, QStringView answer, qsizetype first, qsizetype length)
{
    int mistakes = 0;
    // Counting stops at two mistakes, since more still score 0. Example: a row of 40 with one
    // blank scores (40+1)/2 = 20; a last partial row of 7 with one mistake scores 4.
    for (qsizetype index = first; index < first + length && mistakes < 2; ++index) {
        if (!isRight(question, answer, index))
            ++mistakes;
    }
    if (mistakes == 0)
        return int(length);
    return mistakes == 1 ? int((length + 1) / 2) : 0;
}

// The cell after the last written one within the question, 0 when nothing is written.
qsizetype writtenExtent(QStringView question, QStringView answer)
{
    // Starts from the shorter of the two lengths, so digits written past the question's end never
    // extend the scored rows.
    for (qsizetype index = std::min(question.size(), answer.size()); index > 0; --index) {
        if (isWritten(answer[index - 1]))
            return index;
    }
    return 0;
}

void scoreByRows(QStringView question, QStringView answer, int rowLength, CompetitionScore& score)
{
    const qsizetype extent = writtenExtent(question, answer);
    for (int row = 0; row < score.rowPoints.size(); ++row) {
        const qsizetype first = qsizetype(row) * rowLength;
        // Later rows keep their 0 from the fill. Example: rows of 40 and a last written cell at 85
        // give extent 86, so row 2 is scored over its first 6 cells.
        if (first >= extent)
            break;
        const qsizetype length = std::min<qsizetype>(rowLength, extent - first);
        score.rowPoints[row] = rowRulePoints(question, answer, first, length);
        score.total += score.rowPoints[row];
    }
}

void scoreRightDigits(QStringView question, QStringView answer, int rowLength, qsizetype end,
                      CompetitionScore& score)
{
    for (qsizetype index = 0; index < end; ++index) {
        if (isRight(question, answer, index)) {
            ++score.rowPoints[index / rowLength];
            ++score.total;
        }
    }
}

} // namespace

qsizetype firstMistake(QStringView question, QStringView answer)
{
    for (qsizetype index = 0; index < question.size(); ++index) {
        if (!isRight(question, answer, index))
            return index;
    }
    return question.size();
}

CompetitionScore scoreAttempt(QStringView question, QStringView answer, int rowLength,
                              ScoringRule rule)
{
    CompetitionScore score;
    // A row length below 1 becomes 1 so the divisions stay defined; 95 digits in rows of 40 give 3
    // row entries.
    rowLength = std::max(rowLength, 1);
    score.rowPoints.fill(0, (question.size() + rowLength - 1) / rowLength);
    for (qsizetype index = 0; index < question.size(); ++index) {
        if (isRight(question, answer, index))
            ++score.digitsCorrect;
    }
    switch (rule) {
    case ScoringRule::ByRows:
        scoreByRows(question, answer, rowLength, score);
        break;
    case ScoringRule::ByDigits:
        scoreRightDigits(question, answer, rowLength, question.size(), score);
        break;
    case ScoringRule::ToFirstMistake:
        scoreRightDigits(question, answer, rowLength, firstMistake(question, answer), score);
        break;
    }
    return score;
}

bool betterOutcome(const AttemptOutcome& candidate, const AttemptOutcome& best)
{
    if (candidate.score != best.score)
        return candidate.score > best.score;
    // Equal scores are broken by time only when both recalls are perfect; otherwise the earlier
    // best stays.
    return candidate.perfect && best.perfect && candidate.memoriseSeconds < best.memoriseSeconds;
}
