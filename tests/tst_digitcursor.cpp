/*
 * Checks moveCursor, groupLength and groupStart on a DigitShape made of digit count, row length,
 * group size and rows per page. Groups are counted from each row's start, so a row whose length is
 * not a multiple of the group size ends in a shorter group. No move goes past the first or last
 * digit. The table test traces single moves; the loop walks a whole page group by group for many
 * row and group sizes.
 */
#include "TestMain.h"
#include "pages/DigitCursor.h"

#include <QTest>

// Lets CursorMove be a column type in the data table.
Q_DECLARE_METATYPE(CursorMove)

class TestDigitCursor : public QObject {
    Q_OBJECT

private slots:
    void movesTheHighlight_data();
    void movesTheHighlight();
    void groupsNeverSpanRows_data();
    void groupsNeverSpanRows();
};

void TestDigitCursor::movesTheHighlight_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("groupSize");
    QTest::addColumn<int>("from");
    QTest::addColumn<CursorMove>("move");
    QTest::addColumn<int>("to");
    using M = CursorMove;
    // Rows of 40 and pages of 25 rows throughout.
    QTest::addRow("next group") << 1000 << 2 << 0 << M::NextGroup << 2;
    QTest::addRow("next group from the middle of one") << 1000 << 2 << 5 << M::NextGroup << 6;
    QTest::addRow("next group wraps to the next row") << 1000 << 2 << 38 << M::NextGroup << 40;
    QTest::addRow("next group stays at the page's end") << 1000 << 2 << 998 << M::NextGroup << 998;
    // With groups of 3, groups start at 0, 3 and so on up to 36 and 39; the cell at 39 is a group
    // of one.
    QTest::addRow("next group of three ends a row with one")
        << 1000 << 3 << 36 << M::NextGroup << 39;
    QTest::addRow("the short group goes on to the next row")
        << 1000 << 3 << 39 << M::NextGroup << 40;
    QTest::addRow("next cell in the recall grid") << 45 << 1 << 43 << M::NextGroup << 44;
    QTest::addRow("the last cell stays") << 45 << 1 << 44 << M::NextGroup << 44;
    QTest::addRow("previous group") << 1000 << 2 << 4 << M::PreviousGroup << 2;
    // Going back from a row's start lands on the previous row's last group, here the single cell
    // at 39.
    QTest::addRow("previous group from the row's start")
        << 1000 << 3 << 40 << M::PreviousGroup << 39;
    QTest::addRow("previous group at the start stays") << 1000 << 2 << 0 << M::PreviousGroup << 0;
    QTest::addRow("row down keeps the column") << 1000 << 2 << 12 << M::RowDown << 52;
    // 45 digits leave a second row of 5 cells (40 to 44); column 38 does not exist there, so the
    // cursor goes to the last cell, 44.
    QTest::addRow("row down into a short last row") << 45 << 2 << 38 << M::RowDown << 44;
    QTest::addRow("row down on the last row stays") << 45 << 1 << 42 << M::RowDown << 42;
    QTest::addRow("row up keeps the column") << 1000 << 2 << 52 << M::RowUp << 12;
    QTest::addRow("row up on the first row stays") << 1000 << 2 << 12 << M::RowUp << 12;
    // One page is 25 rows of 40, that is 1000 digits, so 2 moves to 1002.
    QTest::addRow("page down") << 5000 << 2 << 2 << M::PageDown << 1002;
    // 82 + 1000 is past 1000 digits, so the cursor goes to the last row, keeping column 2: 960 + 2
    // = 962.
    QTest::addRow("page down near the end goes to the last row")
        << 1000 << 2 << 82 << M::PageDown << 962;
    QTest::addRow("page up") << 5000 << 2 << 1002 << M::PageUp << 2;
    // 122 - 1000 falls before the start, so the cursor goes to the first row at column 2.
    QTest::addRow("page up near the start goes to the first row")
        << 1000 << 2 << 122 << M::PageUp << 2;
    QTest::addRow("home") << 1000 << 2 << 57 << M::RowStart << 40;
    // End goes to the start of the row's last group: 78 for groups of 2, and 79, a group of one,
    // for groups of 3.
    QTest::addRow("end") << 1000 << 2 << 41 << M::RowEnd << 78;
    QTest::addRow("end with groups of three") << 1000 << 3 << 41 << M::RowEnd << 79;
    QTest::addRow("end of a short last row") << 45 << 2 << 40 << M::RowEnd << 44;
    QTest::addRow("end in the recall grid") << 45 << 1 << 0 << M::RowEnd << 39;
    // A cursor beyond the digits is first brought back into the last row, whose start is 40.
    QTest::addRow("a cursor past the page comes back") << 45 << 1 << 99 << M::RowStart << 40;
    // With no digits every move gives 0.
    QTest::addRow("an empty page") << 0 << 2 << 0 << M::NextGroup << 0;
}

void TestDigitCursor::movesTheHighlight()
{
    QFETCH(int, digits);
    QFETCH(int, groupSize);
    QFETCH(int, from);
    QFETCH(CursorMove, move);
    QFETCH(int, to);
    const DigitShape shape{digits, 40, groupSize, 25};
    QCOMPARE(moveCursor(shape, from, move), to);
}

// Thirty shapes; some end each row in a short group, such as rows of 40 with groups of 3, or rows
// of 45 with groups of 2.
void TestDigitCursor::groupsNeverSpanRows_data()
{
    QTest::addColumn<int>("rowLength");
    QTest::addColumn<int>("groupSize");
    for (int rowLength : {10, 20, 30, 40, 45, 60})
        for (int groupSize : {1, 2, 3, 4, 6})
            QTest::addRow("rows of %d, groups of %d", rowLength, groupSize)
                << rowLength << groupSize;
}

// Stepping through a whole page visits every digit once, group by group, and no group leaves
// its row.
void TestDigitCursor::groupsNeverSpanRows()
{
    QFETCH(int, rowLength);
    QFETCH(int, groupSize);
    // rowLength * 3 + 7 digits leave a short fourth row of 7, for example 37 digits with rows of
    // 10.
    const DigitShape shape{rowLength * 3 + 7, rowLength, groupSize, 25};
    int start = 0;
    int covered = 0;
    for (;;) {
        const int length = groupLength(shape, start);
        QVERIFY(length >= 1 && length <= groupSize);
        // A group's first and last cell lie in the same row.
        QCOMPARE(start / rowLength, (start + length - 1) / rowLength);
        // The last cell of a group maps back to the group's start.
        QCOMPARE(groupStart(shape, start + length - 1), start);
        covered += length;
        const int next = moveCursor(shape, start, CursorMove::NextGroup);
        // NextGroup returns its own start only at the last group, which ends the walk.
        if (next == start)
            break;
        // The next group starts right after this one, so no cell is skipped, and PreviousGroup
        // undoes the step.
        QCOMPARE(next, start + length);
        QCOMPARE(moveCursor(shape, next, CursorMove::PreviousGroup), start);
        start = next;
    }
    // Every digit was covered exactly once.
    QCOMPARE(covered, shape.digits);
}

NUMEMO_TEST_APPLESS_MAIN(TestDigitCursor)
#include "tst_digitcursor.moc"
