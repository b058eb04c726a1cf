#pragma once

#include <QStringList>

class AdoQuery;

// The code entry page's work on the code table. Each list is the code followed by its five
// words, in column order.

// Appends the texts as a new row unless the code is stored already; in that case nothing is
// written, the stored row becomes the current record, and the result is false.
bool addCode(AdoQuery& table, const QStringList& codeAndWords);

// Rewrites the five words of the stored row of the code; false, with nothing written, when the
// code is not stored.
bool rewriteWords(AdoQuery& table, const QStringList& codeAndWords);

// The current record's code and words, trimmed.
QStringList currentRowTrimmed(AdoQuery& table);
