#pragma once

#include <QString>

#include <optional>

class AdoQuery;

// The element drill page's work on the code table.

// The stored row of the code: every field trimmed and followed by one blank, the code first;
// an empty text when the code is not stored.
QString revealRow(AdoQuery& table, const QString& code);

struct DrawnWord {
    QString word;
    QString code; // trimmed
};

// Draws one of the non-blank words in n1 to n4 of all records, each equally likely: a random
// record, then a random one of its first four words, again until the word is not blank. The
// current record ends on the drawn word's record. Nothing when no record has such a word.
std::optional<DrawnWord> drawWord(AdoQuery& table);
