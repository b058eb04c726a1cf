#pragma once

#include <QString>

// The timed recall drill's plain parts.

// The most codes a question may hold: far beyond any memory record, and small enough that the
// question is built and shown at once.
inline constexpr int kMaxQuestionCodes = 10000;

// A question of `count` random codes run together; empty for a count of 0 or less. A count
// above kMaxQuestionCodes throws a failure that says so, before anything is drawn.
QString makeQuestion(int count);

// What to put at the end of `text` to add `line` as its new last line: a text that already ends
// in a line break gets no empty line before it, and an empty text gets it as its only line.
QString lastLineAddition(const QString& text, const QString& line);
