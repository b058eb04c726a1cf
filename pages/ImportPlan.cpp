/*
 * Compares a parsed code table file with the stored rows, sorting each line into added, changed or
 * unchanged, and then writes that plan. planImport matches each line with the first stored row of
 * its trimmed code. storedRows copies an open table into the plain lists that planImport takes.
 * applyImport turns the plan into row rewrites and appends for a single writeBatch call, so the
 * row numbers in each ImportChange refer to the table as it was read.
 */
#include "pages/ImportPlan.h"

#include "common/TrimText.h"
#include "store/AdoQuery.h"
#include "store/CodeTable.h"

#include <QHash>

#include <algorithm>

using namespace CodeTable;

namespace {

QStringList trimmedWords(const QStringList& words)
{
    QStringList trimmed;
    for (const QString& word : words)
        trimmed.append(trimText(word));
    return trimmed;
}

// Stored words in column order; a table with fewer columns reads as empty words.
QStringList storedWords(const QStringList& row)
{
    QStringList words;
    for (int field = Word1; field <= Word5; ++field)
        words.append(row.value(field));
    return words;
}

} // namespace

ImportPlan planImport(const QList<CodeTableLine>& lines, const QList<QStringList>& stored)
{
    QHash<QString, int> firstRowOf;
    // Walking from the last row to the first lets an earlier row overwrite a later one. For code
    // "12" at rows 3 and 7, row 7 goes in first and row 3 replaces it.
    for (int row = int(stored.size()) - 1; row >= 0; --row)
        firstRowOf.insert(trimText(stored.at(row).value(Code)), row);

    QList<CodeTableLine> byCode = lines;
    // A stable sort keeps lines of equal codeOrder in the order the file gives them.
    std::stable_sort(byCode.begin(), byCode.end(),
                     [](const CodeTableLine& a, const CodeTableLine& b) {
                         return codeOrder(a.code) < codeOrder(b.code);
                     });
    ImportPlan plan;
    for (const CodeTableLine& line : std::as_const(byCode)) {
        // The file's code is looked up as it stands, against the trimmed stored codes.
        const auto found = firstRowOf.constFind(line.code);
        if (found == firstRowOf.cend()) {
            plan.added.append(line);
            continue;
        }
        // The old words are kept trimmed for display, while the new words stay as the file holds
        // them and are written that way.
        const QStringList oldWords = trimmedWords(storedWords(stored.at(found.value())));
        if (oldWords == trimmedWords(line.words))
            plan.unchanged.append(line);
        else
            plan.changed.append({found.value(), line.line, line.code, oldWords, line.words});
    }
    return plan;
}

QList<QStringList> storedRows(const AdoQuery& table)
{
    QList<QStringList> rows;
    const int fields = table.fieldCount();
    for (int row = 0; row < table.recordCount(); ++row) {
        QStringList values;
        for (int field = 0; field < fields; ++field)
            values.append(table.value(row, field));
        rows.append(values);
    }
    return rows;
}

int applyImport(AdoQuery& table, const ImportPlan& plan, ImportMode mode)
{
    QList<AdoQuery::RowRewrite> rewrites;
    // In AddNewOnly mode the changed codes are reported in the plan but never written.
    if (mode == ImportMode::Overwrite) {
        // All five words, as "修改" writes them: a word another program rewrote meanwhile refuses
        // the import instead of being overwritten unseen.
        for (const ImportChange& change : plan.changed)
            rewrites.append({change.row, {Word1, Word2, Word3, Word4, Word5}, change.newWords});
    }
    QList<QStringList> appends;
    // An appended row is the code followed by the file's words, in the table's column order.
    for (const CodeTableLine& line : plan.added)
        appends.append(QStringList{line.code} + line.words);
    if (rewrites.isEmpty() && appends.isEmpty())
        return 0;
    table.writeBatch(rewrites, appends);
    // Unchanged lines are never counted. Three changed codes in Overwrite mode plus two added ones
    // return 5.
    return int(rewrites.size() + appends.size());
}
