// The page of digits on its own: its keys, its recall editing, and what a screen reader reads.

#include "TestMain.h"
#include "app/DigitGrid.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

// Lets lists of Qt::Key be a column type in the data table.
Q_DECLARE_METATYPE(Qt::Key)

class TestDigitGrid : public QObject {
    Q_OBJECT

private slots:
    void keysMoveTheHighlight_data();
    void keysMoveTheHighlight();
    void recallKeysEditTheAnswer_data();
    void recallKeysEditTheAnswer();
    void pasteSkipsWhatIsNoDigit();
    void recallStartsEmptyInTheSameShape();
    void resultMarksEveryCell();
    void readsAsRowsWithTheGroupSelected();
    void recallGridReadsAsRowsWithTheCellSelected();

private:
    static QString digits(int count);
};

// Digit i is (3i + 1) mod 10: 1,4,7,0,3,6,9,2,5,8, repeating every ten.
QString TestDigitGrid::digits(int count)
{
    QString text;
    for (int index = 0; index < count; ++index)
        text.append(QChar(u'0' + (index * 3 + 1) % 10));
    return text;
}

// Each row is a key sequence pressed from the start of the page, with the cursor and highlight
// length it must end at. Right, Space, Enter and Return each step one group. PageDown from 0 stays
// on the single page of 1000 digits and lands on the last row, at 960.
void TestDigitGrid::keysMoveTheHighlight_data()
{
    QTest::addColumn<QList<Qt::Key>>("keys");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("length");
    using K = QList<Qt::Key>;
    // 1,000 digits in rows of 40, groups of 3: each row ends with a group of one.
    QTest::addRow("Right") << K{Qt::Key_Right} << 3 << 3;
    QTest::addRow("Space") << K{Qt::Key_Space, Qt::Key_Space} << 6 << 3;
    QTest::addRow("Enter and Return") << K{Qt::Key_Enter, Qt::Key_Return} << 6 << 3;
    QTest::addRow("Left") << K{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left} << 3 << 3;
    QTest::addRow("End: the row's last group, of one") << K{Qt::Key_End} << 39 << 1;
    QTest::addRow("the group after the row's end starts the next row")
        << K{Qt::Key_End, Qt::Key_Right} << 40 << 3;
    QTest::addRow("Home") << K{Qt::Key_Down, Qt::Key_Right, Qt::Key_Home} << 40 << 3;
    // Right to 3, then down, down and up leaves the cursor one row below: 3 + 40 = 43.
    QTest::addRow("Down and Up") << K{Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << 43
                                 << 3;
    QTest::addRow("PageDown") << K{Qt::Key_PageDown} << 1000 - 40 << 3;
    QTest::addRow("PageUp") << K{Qt::Key_PageDown, Qt::Key_Right, Qt::Key_PageUp} << 3 << 3;
}

void TestDigitGrid::keysMoveTheHighlight()
{
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(int, cursor);
    QFETCH(int, length);
    DigitGrid grid;
    // Each row gets a new grid: 1000 digits, rows of 40, groups of 3, 25 rows a page.
    grid.showQuestion(digits(1000), 40, 3, 25);
    QSignalSpy moves(&grid, &DigitGrid::cursorMoved);
    for (Qt::Key key : keys)
        QTest::keyClick(&grid, key);
    QCOMPARE(grid.cursor(), cursor);
    QCOMPARE(grid.highlightLength(), length);
    // Each key list moves the cursor, so at least one signal was sent. The last signal's rectangle
    // must span the highlighted group, from its first cell to its last.
    QCOMPARE(moves.constLast().at(0).toRect(),
             grid.cellRect(cursor).united(grid.cellRect(cursor + length - 1)));
}

void TestDigitGrid::recallKeysEditTheAnswer_data()
{
    // Digits as typed; "<" is Backspace, "x" Delete, ">" Right, "L" Left. The recall takes the
    // digits of its alphabet.
    QTest::addColumn<QString>("alphabet");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("cursor");
    const QString decimal = QStringLiteral("0123456789");
    // The recall has the question's 5 cells; unfilled cells read as blanks.
    QTest::addRow("digits fill cells and move on") << decimal << "123"
                                                   << "123  " << 3;
    QTest::addRow("Right leaves a cell blank") << decimal << "1>3"
                                               << "1 3  " << 3;
    QTest::addRow("Backspace clears the previous cell") << decimal << "123<"
                                                        << "12   " << 2;
    QTest::addRow("Backspace at the first cell does nothing") << decimal << "<"
                                                              << "     " << 0;
    QTest::addRow("Delete clears the cell under the cursor") << decimal << "123LLx"
                                                             << "1 3  " << 1;
    // After the fifth cell the cursor stays at 4, so the sixth digit overwrites it: "12346".
    QTest::addRow("the last cell keeps the cursor") << decimal << "123456"
                                                    << "12346" << 4;
    QTest::addRow("letters are no digits") << decimal << "1a2"
                                           << "12   " << 2;
    // Only characters of the alphabet are taken: 1 and 0 are kept, and 2, 9 and 3 are dropped.
    QTest::addRow("binary takes only 0 and 1") << QStringLiteral("01") << "12093"
                                               << "10   " << 2;
}

void TestDigitGrid::recallKeysEditTheAnswer()
{
    QFETCH(QString, alphabet);
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(int, cursor);
    DigitGrid grid;
    grid.showQuestion(digits(5), 10, 2, 25);
    grid.startRecall(alphabet);
    // The markers are turned into their keys; every other character is typed as text.
    for (QChar key : typed) {
        if (key == u'<')
            QTest::keyClick(&grid, Qt::Key_Backspace);
        else if (key == u'x')
            QTest::keyClick(&grid, Qt::Key_Delete);
        else if (key == u'>')
            QTest::keyClick(&grid, Qt::Key_Right);
        else if (key == u'L')
            QTest::keyClick(&grid, Qt::Key_Left);
        else
            QTest::keyClicks(&grid, QString(key));
    }
    QCOMPARE(grid.answer(), answer);
    QCOMPARE(grid.cursor(), cursor);
}

// After Right, the paste starts at cell 1 and keeps only the digits 1 to 7, dropping blanks, '-',
// the newline, 'a' and the fullwidth digit. The cursor ends at 8, after the seventh pasted digit.
void TestDigitGrid::pasteSkipsWhatIsNoDigit()
{
    DigitGrid grid;
    grid.showQuestion(digits(45), 40, 2, 25);
    grid.startRecall();
    QTest::keyClick(&grid, Qt::Key_Right);
    QApplication::clipboard()->setText(QStringLiteral("12 34-5\n6a7８"));
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(grid.answer().left(9), QStringLiteral(" 1234567 "));
    QCOMPARE(grid.cursor(), 8);
    // A paste longer than the grid stops at its end.
    grid.pasteDigits(QString(60, u'9'));
    // From cell 8, only 37 cells remain (8 to 44), so 37 nines are written and the cursor stops on
    // the last cell.
    QCOMPARE(grid.answer().mid(8), QString(37, u'9'));
    QCOMPARE(grid.cursor(), 44);
    // A binary recall takes only the 0s and 1s of a paste.
    grid.showQuestion(QStringLiteral("0101"), 10, 2, 25);
    grid.startRecall(QStringLiteral("01"));
    // Showing a new question and starting recall reset the answer. Only 1, 0 and 1 are taken,
    // which leaves the fourth cell blank.
    grid.pasteDigits(QStringLiteral("1 2 0 9 1"));
    QCOMPARE(grid.answer(), QStringLiteral("101 "));
}

// Starting recall keeps the widget size and the two rows of 45 digits in rows of 40. It blanks
// every cell, puts the cursor back at 0 though End had moved it, and highlights one cell instead
// of a group of 2.
void TestDigitGrid::recallStartsEmptyInTheSameShape()
{
    DigitGrid grid;
    grid.showQuestion(digits(45), 40, 2, 25);
    const QSize memorising = grid.size();
    QTest::keyClick(&grid, Qt::Key_End);
    grid.startRecall();
    QCOMPARE(grid.mode(), DigitGrid::Mode::Recall);
    QCOMPARE(grid.size(), memorising);
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.answer(), QString(45, u' '));
    QCOMPARE(grid.cursor(), 0);
    QCOMPARE(grid.highlightLength(), 1);
    QCOMPARE(grid.question(), digits(45));
}

// The typed answer "19 4" against "1234" marks each cell right, wrong or blank. showResult keeps
// the row points it is given, and rowPoints returns them.
void TestDigitGrid::resultMarksEveryCell()
{
    DigitGrid grid;
    grid.showQuestion(QStringLiteral("1234"), 10, 2, 25);
    grid.startRecall();
    QTest::keyClicks(&grid, QStringLiteral("19"));
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClicks(&grid, QStringLiteral("4"));
    grid.showResult({2});
    QCOMPARE(grid.mode(), DigitGrid::Mode::Result);
    QCOMPARE(grid.markOf(0), DigitGrid::CellMark::Right);
    QCOMPARE(grid.markOf(1), DigitGrid::CellMark::Wrong);
    QCOMPARE(grid.markOf(2), DigitGrid::CellMark::Blank);
    QCOMPARE(grid.markOf(3), DigitGrid::CellMark::Right);
    QCOMPARE(grid.rowPoints(), QList<int>{2});
    // Typing no longer changes a handed-in answer.
    QTest::keyClicks(&grid, QStringLiteral("5"));
    QCOMPARE(grid.answer(), QStringLiteral("19 4"));
}

// For a screen reader the grid is a list with one item per row: 25 digits in rows of 10 make 3
// items, the last holding 5 digits. Right highlights the group from 2 to 4, read as a selection in
// the first row's text with the end excluded. Down moves that selection to the same columns in the
// next row and clears the first.
void TestDigitGrid::readsAsRowsWithTheGroupSelected()
{
    DigitGrid grid;
    grid.setAccessibleName(QStringLiteral("记忆数字"));
    grid.showQuestion(digits(25), 10, 2, 25);
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&grid);
    QVERIFY(view);
    QCOMPARE(view->role(), QAccessible::List);
    QCOMPARE(view->text(QAccessible::Name), QStringLiteral("记忆数字"));
    QCOMPARE(view->childCount(), 3);
    QAccessibleInterface* first = view->child(0);
    QCOMPARE(first->role(), QAccessible::ListItem);
    // The first row's name is the fixed label seen here, followed by its ten digits.
    QCOMPARE(first->text(QAccessible::Name), QStringLiteral("第 1 行 ") + digits(10));
    QCOMPARE(view->child(2)->text(QAccessible::Value), digits(25).mid(20));
    QCOMPARE(view->indexOfChild(view->child(2)), 2);
    QCOMPARE(first->parent(), view);

    QTest::keyClick(&grid, Qt::Key_Right);
    QAccessibleTextInterface* text = first->textInterface();
    QVERIFY(text);
    int start = -1;
    int end = -1;
    QCOMPARE(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    QCOMPARE(QPair(start, end), QPair(2, 4));
    QVERIFY(first->state().selected);
    QCOMPARE(text->text(start, end), digits(4).mid(2));

    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(text->selectionCount(), 0);
    QVERIFY(!first->state().selected);
    view->child(1)->textInterface()->selection(0, &start, &end);
    QCOMPARE(QPair(start, end), QPair(2, 4));
}

// In recall a row's value shows the typed digits and, for each empty cell, the placeholder
// character here, eight of them. After two digits the selection is the single cell from 2 to 3,
// and the text cursor sits at 2.
void TestDigitGrid::recallGridReadsAsRowsWithTheCellSelected()
{
    DigitGrid grid;
    grid.showQuestion(digits(25), 10, 2, 25);
    grid.startRecall();
    QTest::keyClicks(&grid, QStringLiteral("12"));
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(&grid)->child(0);
    QCOMPARE(row->text(QAccessible::Value), QStringLiteral("12") + QString(8, u'空'));
    int start = -1;
    int end = -1;
    row->textInterface()->selection(0, &start, &end);
    QCOMPARE(QPair(start, end), QPair(2, 3));
    QCOMPARE(row->textInterface()->cursorPosition(), 2);
}

NUMEMO_TEST_MAIN(TestDigitGrid)
#include "tst_digitgrid.moc"
