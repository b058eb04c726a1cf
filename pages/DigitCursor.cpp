/*
 * Moves the highlight over a page of digits: the start is clamped and snapped to its group's first
 * digit, the move picks a target digit, and the target is snapped again. Rows begin at multiples
 * of rowLength and groups restart at each row start.
 */
#include "pages/DigitCursor.h"

#include <algorithm>

namespace {

int rowStartOf(const DigitShape& shape, int index)
{
    return index - index % shape.rowLength;
}

int rowEndOf(const DigitShape& shape, int index)
{
    return std::min(rowStartOf(shape, index) + shape.rowLength, shape.digits);
}

// The same column `rows` rows away, within the page.
int rowsAway(const DigitShape& shape, int index, int rows)
{
    const int column = index % shape.rowLength;
    const int row = std::clamp(index / shape.rowLength + rows, 0, shape.rows() - 1);
    // A column missing from a shorter last row falls back to the page's last digit.
    return std::min(row * shape.rowLength + column, shape.digits - 1);
}

} // namespace

int groupStart(const DigitShape& shape, int index)
{
    const int group = std::max(shape.groupSize, 1);
    const int rowStart = rowStartOf(shape, index);
    // Example: rows of 40, groups of 3 and index 45 give row start 40 and 5/3*3 = 3, so the group
    // starts at 43.
    return rowStart + (index - rowStart) / group * group;
}

int groupLength(const DigitShape& shape, int start)
{
    return std::min(std::max(shape.groupSize, 1), rowEndOf(shape, start) - start);
}

int moveCursor(const DigitShape& shape, int start, CursorMove move)
{
    // A zero row length would make the modulo below undefined, so the cursor rests at 0.
    if (shape.digits <= 0 || shape.rowLength <= 0)
        return 0;
    start = groupStart(shape, std::clamp(start, 0, shape.digits - 1));
    int target = start;
    switch (move) {
    case CursorMove::NextGroup:
        target = std::min(start + groupLength(shape, start), shape.digits - 1);
        break;
    case CursorMove::PreviousGroup:
        // One digit back lies in the previous group, which the final groupStart snaps to its first
        // digit.
        target = std::max(start - 1, 0);
        break;
    case CursorMove::RowDown:
        target = rowsAway(shape, start, 1);
        break;
    case CursorMove::RowUp:
        target = rowsAway(shape, start, -1);
        break;
    case CursorMove::PageDown:
        target = rowsAway(shape, start, shape.rowsPerPage);
        break;
    case CursorMove::PageUp:
        target = rowsAway(shape, start, -shape.rowsPerPage);
        break;
    case CursorMove::RowStart:
        target = rowStartOf(shape, start);
        break;
    case CursorMove::RowEnd:
        target = rowEndOf(shape, start) - 1;
        break;
    }
    // At the end of the page the highlight stays on the last group rather than cut it short.
    if (move == CursorMove::NextGroup && target < start + groupLength(shape, start))
        return start;
    return groupStart(shape, target);
}
