/*
 * Reads the code table through AdoQuery for the element drill: revealRow locates a code's record
 * and joins its fields, and drawWord, once hasDrawableWord has found a non-blank word among the
 * first four positions, draws records and positions until one holds such a word.
 */
#include "pages/ElementDrill.h"

#include "common/Random.h"
#include "common/TrimText.h"
#include "store/AdoQuery.h"
#include "store/CodeTable.h"

using namespace CodeTable;

namespace {

// The words that a draw can reach: positions 1 to 4, not the fifth word.
constexpr int kDrawnPositions = 4;

bool hasDrawableWord(const AdoQuery& table)
{
    const int records = table.recordCount();
    for (int row = 0; row < records; ++row) {
        for (int position = Word1; position <= kDrawnPositions; ++position) {
            if (!trimText(table.value(row, position)).isEmpty())
                return true;
        }
    }
    return false;
}

} // namespace

QString revealRow(AdoQuery& table, const QString& code)
{
    if (!table.locate(columnName(Code), code))
        return {};
    QString answer;
    const int fields = table.fieldCount();
    for (int position = 0; position < fields; ++position)
        answer += trimText(table.field(position)) + QLatin1Char(' ');
    return answer;
}

std::optional<DrawnWord> drawWord(AdoQuery& table)
{
    // Without a drawable word the attempts below could never end.
    if (!hasDrawableWord(table))
        return std::nullopt;
    DrawnWord drawn;
    while (drawn.word.isEmpty()) {
        // Record and position are drawn afresh on each pass, so a blank word costs a whole new
        // draw.
        const int record = Random(table.recordCount()) + 1;
        table.setRecNo(record);
        const int position = Random(kDrawnPositions) + 1;
        drawn.word = trimText(table.field(position));
        if (!drawn.word.isEmpty())
            drawn.code = trimText(table.field(Code));
    }
    return drawn;
}
