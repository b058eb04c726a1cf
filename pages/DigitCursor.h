#pragma once

// Where the highlight of a page of digits goes. The page is laid out in rows; each row is cut
// into groups from its start, so a group never spans two rows (the last group of a row may be
// shorter). The memorising view moves by groups; the recall grid is the same with groups of one.
struct DigitShape {
    int digits = 0;
    int rowLength = 40;
    int groupSize = 1;
    int rowsPerPage = 25;

    int rows() const { return rowLength > 0 ? (digits + rowLength - 1) / rowLength : 0; }
};

enum class CursorMove {
    NextGroup,
    PreviousGroup,
    RowDown,
    RowUp,
    PageDown,
    PageUp,
    RowStart,
    RowEnd,
};

// The first digit of the group that holds `index`.
int groupStart(const DigitShape& shape, int index);
// How many digits the group starting at `start` covers.
int groupLength(const DigitShape& shape, int start);
// The first digit of the group the highlight moves to from the group starting at `start`; it
// stays where it is where the page ends. Moving by rows keeps the column, as near as the shorter
// last row allows.
int moveCursor(const DigitShape& shape, int start, CursorMove move);
