#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The words stored for a piece of the digit string (n1 to n5, as stored), or nothing when the
// piece is not a stored code.
using WordLookup = std::function<std::optional<QStringList>(const QString& piece)>;

// The mnemonic chain of a text: the text cut into pieces of two UTF-16 code units from the
// left (the last one alone for an odd length), each written as the piece, "(", one blank
// before each non-blank word of its code, and ") ". One line; nothing of the text is trimmed.
QString chainOf(const QString& text, const WordLookup& wordsOf);
