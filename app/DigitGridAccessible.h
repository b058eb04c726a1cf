#pragma once

class DigitGrid;
class QAccessibleInterface;

// A page of digits reads to a screen reader as a list of its rows: one text per row, with the
// highlighted group (or the recall grid's cell under the cursor) as the text's selection.
void installDigitGridAccessibility();

// The accessible row `row` of the grid, or null where there is no such row.
QAccessibleInterface* digitGridRow(DigitGrid* grid, int row);
