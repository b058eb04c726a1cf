/*
 * Takes line breaks out of edit box text: withoutLineBreaks does the removal and keeps a cursor in
 * step, the validator applies it to every change and always accepts, and setStoredText sets a
 * value with the validator taken off for that one call.
 */
#include "common/SingleLineValidator.h"

#include <QLineEdit>

#include <algorithm>

namespace {
bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}
} // namespace

QString withoutLineBreaks(const QString& text, int* cursor)
{
    QString joined;
    joined.reserve(text.size());
    int movedCursor = cursor ? *cursor : 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Each break before the cursor moves it back one: "1\n2" with cursor 3 becomes "12" with
        // cursor 2.
        if (!isLineBreak(text[i]))
            joined.append(text[i]);
        else if (cursor && i < *cursor)
            --movedCursor;
    }
    if (cursor)
        *cursor = movedCursor;
    return joined;
}

QValidator::State SingleLineValidator::validate(QString& input, int& cursor) const
{
    if (std::any_of(input.cbegin(), input.cend(), isLineBreak))
        input = withoutLineBreaks(input, &cursor);
    return Acceptable;
}

void setStoredText(QLineEdit* box, const QString& text)
{
    const QValidator* validator = box->validator();
    box->setValidator(nullptr);
    box->setText(text);
    box->setValidator(validator);
}
