#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class AdoQuery;

// The mnemonic chain page's lookup in the code table: the words stored for a code (n1 to n5, as
// stored), or nothing when the code is not stored. Looking a code up makes its row the current
// record, as every lookup does.
std::optional<QStringList> storedWordsOf(AdoQuery& table, const QString& code);
