/*
 * Finds the code's row, then returns every field from the first word column to the last, in column
 * order, or nullopt when no row holds the code.
 */
#include "pages/StoredWords.h"

#include "store/AdoQuery.h"
#include "store/CodeTable.h"

std::optional<QStringList> storedWordsOf(AdoQuery& table, const QString& code)
{
    if (!table.locate(CodeTable::columnName(CodeTable::Code), code))
        return std::nullopt;
    QStringList words;
    const int fields = table.fieldCount();
    words.reserve(fields - CodeTable::Word1);
    for (int position = CodeTable::Word1; position < fields; ++position)
        words.append(table.field(position));
    return words;
}
