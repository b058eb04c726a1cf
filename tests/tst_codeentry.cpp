/*
 * These tests cover the code entry page. Before each test a fresh WindowFixture is built and
 * BitBtn1 is clicked. A test fills the six entry boxes and presses Button1 to store a new code or
 * Button2 to rewrite a stored one. It then checks four things: the rows read back from the
 * database file, the box texts, the grid's current row and the message boxes the fixture records.
 */
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/Application.h"
#include "store/AdoQuery.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>

namespace {
// This is the exact text of the one message box expected when Button1 is pressed with a code that
// is already in the table.
const QString kAlreadyStored = QStringLiteral("这个数字已经录入,只能修改");
} // namespace

// QtTest runs each private slot between init and cleanup, so every test starts from its own window
// and database.
class TestCodeEntry : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newCodeIsStoredAndMarked();
    void storedCodeIsRefusedAndThenRewritten();
    void codesAreTheirWholeText_data();
    void codesAreTheirWholeText();
    void rewriteOfAnUnknownCodeDoesNothing();
    void rewriteFindsItsRowByTheCodeBox();
    void clickOnARowShowsItTrimmed();
    void dragLoadsTheRowUnderTheRelease();
    void storedLineBreakSurvivesARewrite();
    void keyboardLeavesTheGridAtItsEnds_data();
    void keyboardLeavesTheGridAtItsEnds();
    void closedTableReportsAndKeepsTheBoxes();

private:
    void fill(const QStringList& texts) { f->fillEntryBoxes(texts); }
    QStringList boxTexts() const { return f->entryBoxTexts(); }
    // Clicks the centre of the row's cell in column 1, as a user would, so the window's own click
    // handling loads the row.
    void clickRow(int row);

    // Owned here and reset in cleanup, so no window or database is carried from one test into the
    // next.
    std::unique_ptr<WindowFixture> f;
};

void TestCodeEntry::init()
{
    f = std::make_unique<WindowFixture>();
    // Every test starts after BitBtn1 has been clicked. closedTableReportsAndKeepsTheBoxes then
    // closes ADOQuery1 itself.
    f->click("BitBtn1");
}

void TestCodeEntry::cleanup()
{
    f.reset();
}

void TestCodeEntry::clickRow(int row)
{
    QTableView* grid = f->control<QTableView>("DBGrid1");
    // Pending events are handled first so the grid has laid out its rows. Without that, visualRect
    // can be empty and the QVERIFY below fails.
    QCoreApplication::processEvents();
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    QVERIFY(cell.isValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

void TestCodeEntry::newCodeIsStoredAndMarked()
{
    // The second row has gaps between its words, and the file must keep all six fields in place,
    // empty ones included.
    fill({"11", "雨衣", "", "", "", ""});
    f->click("Button1");
    fill({"12", "婴儿", "椅儿", "", "", "尾"});
    f->click("Button1");
    QCOMPARE(
        rowsInFile(f->databasePath()),
        (QList<QStringList>{{"11", "雨衣", "", "", "", ""}, {"12", "婴儿", "椅儿", "", "", "尾"}}));
    QCOMPARE(boxTexts(), QStringList(6, QString()));
    QTableView* grid = f->control<QTableView>("DBGrid1");
    // The second stored row, at index 1, becomes current. QTRY waits in case the grid updates
    // through queued events.
    QTRY_COMPARE(grid->currentIndex().row(), 1);
    QVERIFY(grid->selectionModel()->isRowSelected(1, {}));
    QVERIFY(f->boxes().boxes().isEmpty());
}

void TestCodeEntry::storedCodeIsRefusedAndThenRewritten()
{
    fill({"11", "雨衣", "", "", "", ""});
    f->click("Button1");
    fill({"12", "婴儿", "", "", "", ""});
    f->click("Button1");

    // The code "11" is already stored, so Button1 must refuse it, keep what was typed and write
    // nothing.
    const QStringList typed{"11", "筷子", "", "梯子", "", ""};
    fill(typed);
    f->click("Button1");
    QCOMPARE(f->boxes().texts(), QStringList{kAlreadyStored});
    QCOMPARE(f->boxes().boxes().first().caption, QString("提示"));
    QCOMPARE(boxTexts(), typed);
    QCOMPARE(rowsInFile(f->databasePath()).size(), 2);
    // recNo counts from 1, so 1 is the first row, the stored "11" that a following rewrite will
    // change.
    QCOMPARE(f->window().ADOQuery1->recNo(), 1); // the stored row is now current

    // "修改" next stores the typed words, an empty box emptying its word.
    f->click("Button2");
    QCOMPARE(rowsInFile(f->databasePath()).first(), typed);
    QCOMPARE(boxTexts(), QStringList(6, QString()));
}

void TestCodeEntry::codesAreTheirWholeText_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("stored");
    // Each row gives the codes in entry order and how many get stored. Codes are compared as whole
    // texts, so "7" and "07" differ and a leading blank counts, while only an exact repeat is
    // refused.
    QTest::addRow("7 and 07") << QStringList{"7", "07"} << 2;
    QTest::addRow("07 then 7") << QStringList{"07", "7"} << 2;
    QTest::addRow("leading blank") << QStringList{" 5", "5"} << 2;
    QTest::addRow("same code twice") << QStringList{"42", "42"} << 1;
    // The first empty code is stored, and the second is refused as a repeat. That gives one row
    // and one message box.
    QTest::addRow("empty code once") << QStringList{"", ""} << 1;
    QTest::addRow("letters and length") << QStringList{"abcdefgh", "abcdefg"} << 2;
}

void TestCodeEntry::codesAreTheirWholeText()
{
    QFETCH(QStringList, codes);
    QFETCH(int, stored);
    for (const QString& code : codes) {
        fill({code, "词"});
        f->click("Button1");
    }
    const QList<QStringList> rows = rowsInFile(f->databasePath());
    QCOMPARE(rows.size(), stored);
    // Rows appear in the file in entry order, so row i holds the i-th code exactly as typed.
    for (int i = 0; i < stored; ++i)
        QCOMPARE(rows[i].first(), codes[i]);
    // Each refused code gives exactly one box. For example, "42" twice gives 2 codes minus 1
    // stored, which is 1 box.
    QCOMPARE(f->boxes().boxes().size(), codes.size() - stored);
}

void TestCodeEntry::rewriteOfAnUnknownCodeDoesNothing()
{
    fill({"11", "雨衣"});
    f->click("Button1");
    // Code 99 is not in the table. Button2 shows nothing, keeps the boxes and leaves the file as
    // it was.
    const QStringList typed{"99", "舅舅", "酒", "", "", ""};
    fill(typed);
    f->click("Button2");
    QCoreApplication::processEvents();
    QVERIFY(f->boxes().boxes().isEmpty());
    QCOMPARE(boxTexts(), typed);
    QCOMPARE(rowsInFile(f->databasePath()), (QList<QStringList>{{"11", "雨衣", "", "", "", ""}}));
}

void TestCodeEntry::rewriteFindsItsRowByTheCodeBox()
{
    fill({"11", "雨衣"});
    f->click("Button1");
    fill({"12", "婴儿"});
    f->click("Button1");
    // The click loads row "11". Changing Edit1 to "12" then makes Button2 rewrite row 12, not the
    // clicked row, which stays unchanged.
    clickRow(0);
    QCOMPARE(boxTexts(), (QStringList{"11", "雨衣", "", "", "", ""}));
    f->type("Edit1", "12");
    f->type("Edit2", "椅儿");
    f->click("Button2");
    QCOMPARE(rowsInFile(f->databasePath()),
             (QList<QStringList>{{"11", "雨衣", "", "", "", ""}, {"12", "椅儿", "", "", "", ""}}));
}

void TestCodeEntry::clickOnARowShowsItTrimmed()
{
    // These words are stored untrimmed. The file keeps them as typed, but a click shows them
    // trimmed: " 5" shows as "5" and "\t" shows as empty.
    fill({" 5", "  雨衣 ", "\t", "", "", "尾 "});
    f->click("Button1");
    fill({"6", "x", "y", "z", "w", "v"}); // what the click replaces
    clickRow(0);
    QCOMPARE(boxTexts(), (QStringList{"5", "雨衣", "", "", "", "尾"}));
    QCOMPARE(rowsInFile(f->databasePath()).first(),
             (QStringList{" 5", "  雨衣 ", "\t", "", "", "尾 "}));

    // A click on a title loads nothing.
    f->type("Edit1", "kept");
    QTableView* grid = f->control<QTableView>("DBGrid1");
    // The point lies 5 pixels into header section 1, on the title and not on any row.
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    QCOMPARE(f->control<QLineEdit>("Edit1")->text(), QString("kept"));
}

// A press on one row dragged to another: the row under the release becomes current, and it is
// the one loaded into the boxes.
void TestCodeEntry::dragLoadsTheRowUnderTheRelease()
{
    fill({"11", "雨衣", "", "", "", ""});
    f->click("Button1");
    fill({"12", "婴儿", "", "", "", ""});
    f->click("Button1");
    QTableView* grid = f->control<QTableView>("DBGrid1");
    QCoreApplication::processEvents();
    const QPoint from = grid->visualRect(grid->model()->index(0, 1)).center();
    // The press lands in row 0 and the release in row 1, in a different column, so the test sees
    // which row the release selects.
    const QPoint to = grid->visualRect(grid->model()->index(1, 2)).center();

    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from);
    // This is a move with the left button held, as during a real drag, sent straight to the
    // viewport between the press and the release.
    QMouseEvent drag(QEvent::MouseMove, to, grid->viewport()->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &drag);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(grid->currentIndex().row(), 1);
    // recNo 2 is the second row, so the query follows the row the grid made current.
    QCOMPARE(f->window().ADOQuery1->recNo(), 2);
    QCOMPARE(boxTexts(), (QStringList{"12", "婴儿", "", "", "", ""}));
}

// A word stored with a line break in it (by another program) is loaded as it is stored, and a
// rewrite that leaves its box alone stores it unchanged; what the user puts in a box stays on
// one line.
void TestCodeEntry::storedLineBreakSurvivesARewrite()
{
    // The table file is written directly, and the window is restarted and BitBtn1 clicked so the
    // window reads the line break from the file.
    writeCodeTable(f->databasePath(), {{"13", "a\nb", "c", "", "", ""}});
    f->restart();
    f->click("BitBtn1");
    clickRow(0);
    QCOMPARE(boxTexts(), (QStringList{"13", "a\nb", "c", "", "", ""}));

    // The typed line break does not reach the stored word, which becomes "cd". Edit2, left alone,
    // keeps "a\nb".
    f->type("Edit3", "c\nd");
    f->click("Button2");
    QCOMPARE(rowsInFile(f->databasePath()), (QList<QStringList>{{"13", "a\nb", "cd", "", "", ""}}));
}

void TestCodeEntry::keyboardLeavesTheGridAtItsEnds_data()
{
    // Each row gives the starting cell, the key and modifiers, and the objectName expected to hold
    // focus afterwards.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("focus");

    // With two rows, cell (1,5) is the last one and (0,0) the first. Only there, or with Ctrl,
    // does the key move focus out of DBGrid1.
    QTest::addRow("Tab on the last cell")
        << 1 << 5 << Qt::Key_Tab << Qt::KeyboardModifiers() << "Edit1";
    QTest::addRow("Shift+Tab on the first cell")
        << 0 << 0 << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ShiftModifier) << "BitBtn5";
    QTest::addRow("Ctrl+Tab inside")
        << 0 << 2 << Qt::Key_Tab << Qt::KeyboardModifiers(Qt::ControlModifier) << "Edit1";
    QTest::addRow("Ctrl+Shift+Tab inside")
        << 1 << 3 << Qt::Key_Backtab
        << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << "BitBtn5";
    QTest::addRow("Tab inside stays")
        << 0 << 5 << Qt::Key_Tab << Qt::KeyboardModifiers() << "DBGrid1";
    QTest::addRow("Shift+Tab inside stays")
        << 1 << 0 << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ShiftModifier) << "DBGrid1";
}

// Tab walks the grid's cells, and the keyboard can still leave it: forward from its last
// cell, backward from its first, and with Ctrl from anywhere.
void TestCodeEntry::keyboardLeavesTheGridAtItsEnds()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, focus);
    // Two stored codes give the grid rows 0 and 1, which the data rows name.
    for (const char* code : {"11", "12"}) {
        fill({code, "", "", "", "", ""});
        f->click("Button1");
    }
    QTableView* grid = f->control<QTableView>("DBGrid1");
    f->window().activateWindow();
    grid->setFocus();
    // The key click only reaches the grid once the window is active and the grid has focus, and
    // both can arrive late, hence the waits.
    QVERIFY(QTest::qWaitForWindowActive(&f->window()));
    QTRY_VERIFY(grid->hasFocus());
    grid->setCurrentIndex(grid->model()->index(row, column));

    QTest::keyClick(grid, key, modifiers);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
}

void TestCodeEntry::closedTableReportsAndKeepsTheBoxes()
{
    // With the query closed, both buttons must report a critical box and leave the typed boxes
    // untouched.
    f->window().ADOQuery1->close();
    const QStringList typed{"11", "雨衣", "", "", "", ""};
    fill(typed);
    for (const char* button : {"Button1", "Button2"}) {
        // Recorded boxes are cleared before each button, so the count of 1 belongs to this press
        // alone.
        f->boxes().clear();
        f->click(button);
        QTRY_COMPARE(f->boxes().boxes().size(), 1);
        QCOMPARE(f->boxes().boxes().first().icon, QMessageBox::Critical);
        QVERIFY(f->boxes().texts().first().contains("码表没有打开"));
        QCOMPARE(boxTexts(), typed);
    }
}

static int runTests(int argc, char** argv)
{
    // The Application is built before the test object, since the fixture's widgets need it to
    // exist.
    Application app(argc, argv);
    TestCodeEntry test;
    return QTest::qExec(&test, argc, argv);
}
NUMEMO_TEST_RUNNER(runTests)
#include "tst_codeentry.moc"
