/*
 * Builds drill questions from random codes, and works out the text that adds a line at the end of
 * another text.
 */
#include "pages/RecallDrill.h"

#include "common/RandomCode.h"

#include <QCoreApplication>

#include <stdexcept>

QString makeQuestion(int count)
{
    if (count > kMaxQuestionCodes) {
        throw std::range_error(
            QCoreApplication::translate("RecallDrill", "一道题最多 %1 组数字，%2 组太多了。")
                .arg(kMaxQuestionCodes)
                .arg(count)
                .toStdString());
    }
    QString question;
    if (count > 0)
        question.reserve(2 * count);
    for (int i = 0; i < count; ++i)
        question += RandomCode();
    return question;
}

QString lastLineAddition(const QString& text, const QString& line)
{
    // For line "cd", the text "ab\n" gets "cd" and the text "ab" gets "\ncd".
    if (text.isEmpty() || text.endsWith(QLatin1Char('\n')))
        return line;
    return QLatin1Char('\n') + line;
}
