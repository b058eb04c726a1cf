/*
 * Adds, rewrites and reads code table rows through an AdoQuery, each list indexed by the CodeTable
 * field constants.
 */
#include "pages/CodeEntry.h"

#include "common/TrimText.h"
#include "store/AdoQuery.h"
#include "store/CodeTable.h"

using namespace CodeTable;

bool addCode(AdoQuery& table, const QStringList& codeAndWords)
{
    if (table.locate(columnName(Code), codeAndWords.at(Code)))
        return false;
    table.appendRecord(codeAndWords);
    return true;
}

bool rewriteWords(AdoQuery& table, const QStringList& codeAndWords)
{
    if (!table.locate(columnName(Code), codeAndWords.at(Code)))
        return false;
    table.edit();
    try {
        // Only Word1 to Word5 are written; the code column keeps its located value.
        for (int field = Word1; field <= Word5; ++field)
            table.setFieldValue(columnName(field), codeAndWords.at(field));
        table.post();
    } catch (...) {
        // Any failure while writing drops the half-made edit before the exception goes on to the
        // caller.
        table.cancel();
        throw;
    }
    return true;
}

QStringList currentRowTrimmed(AdoQuery& table)
{
    QStringList row;
    for (int field = Code; field < FieldCount; ++field)
        row.append(trimText(table.fieldByName(columnName(field))));
    return row;
}
