/*
 * Maps between grid cells and the 110 codes: row 0 holds the single digits, and a later row r
 * holds the two-digit codes that start with r-1; allCodes lists them all.
 */
#include "pages/CodeCells.h"

QString codeAt(int row, int column)
{
    if (row < 0 || row >= kCodeGridRows || column < 0 || column >= kCodeGridColumns)
        return {};
    if (row == 0)
        return QString::number(column);
    // For example row 4, column 7 gives "37".
    return QString::number(row - 1) + QString::number(column);
}

std::optional<GridCell> cellOf(const QString& code)
{
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (code.size() == 1 && isDigit(code[0]))
        return GridCell{0, code[0].unicode() - '0'};
    if (code.size() == 2 && isDigit(code[0]) && isDigit(code[1]))
        return GridCell{code[0].unicode() - '0' + 1, code[1].unicode() - '0'};
    return std::nullopt;
}

const QStringList& allCodes()
{
    // Built on the first call; later calls return the same list.
    static const QStringList codes = [] {
        QStringList all;
        for (int row = 0; row < kCodeGridRows; ++row) {
            for (int column = 0; column < kCodeGridColumns; ++column)
                all.append(codeAt(row, column));
        }
        return all;
    }();
    return codes;
}
