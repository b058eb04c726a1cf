/*
 * Cuts spaces and control characters from both ends of a text.
 */
#include "common/TrimText.h"

namespace {
bool isBlankOrControl(QChar c)
{
    // Only the plain space counts as blank; tab, CR and LF fall under Other_Control.
    return c == u' ' || c.category() == QChar::Other_Control;
}
} // namespace

QString trimText(const QString& text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && isBlankOrControl(text.at(first)))
        ++first;
    while (end > first && isBlankOrControl(text.at(end - 1)))
        --end;
    return first == 0 && end == text.size() ? text : text.mid(first, end - first);
}
