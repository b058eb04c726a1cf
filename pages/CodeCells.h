#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The 110 codes laid out as the statistics show them: a first row "0" to "9", then ten rows
// "00"–"09" to "90"–"99".
inline constexpr int kCodeGridRows = 11;
inline constexpr int kCodeGridColumns = 10;

struct GridCell {
    int row = 0;
    int column = 0;
};

// The code in a cell; empty outside the grid.
QString codeAt(int row, int column);

// The cell of a code; nothing for a text that is not one of the 110 codes.
std::optional<GridCell> cellOf(const QString& code);

// The 110 codes in grid order, row by row.
const QStringList& allCodes();
