/*
 * Builds the main window over a temporary code-table folder and checks it as a mouse user, a
 * keyboard user and a screen reader meet it. Each test function and data row starts from its own
 * WindowFixture, made in init and dropped in cleanup. Tests that need another folder, or a window
 * not yet shown, replace the fixture or build a TForm_main of their own. The cases cover page
 * switching, tab order, laid-out geometry, fonts and skin, the grid bound to the code table,
 * failed start-ups, thrown failures, the external link, the empty-table hint and pages built on
 * first show. The fixture's boxes() records message boxes, so a test can assert that none or
 * exactly some appeared.
 */
#include "TestMain.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "app/Application.h"
#include "app/ImportPreviewDialog.h"
#include "app/SkinData.h"
#include "app/Unit_main.h"
#include "common/FailureReport.h"
#include "common/FileChooser.h"
#include "common/TickTimer.h"
#include "store/AdoQuery.h"
#include "store/CodeTable.h"
#include "store/DataSource.h"
#include "store/StoreError.h"
#include "store/vorndata.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheElementDrillPageFirst();
    void toolbarSwitchesPages_data();
    void toolbarSwitchesPages();
    void focusedButtonIsPressedByEnterOrSpace_data();
    void focusedButtonIsPressedByEnterOrSpace();
    void elementMemoryDrawsOnEveryPress();
    void toolbarTabOrder();
    void pageTabOrders_data();
    void pageTabOrders();
    void controlsSitWhereTheLayoutPutsThem_data();
    void controlsSitWhereTheLayoutPutsThem();
    void fontsOfTheLayout_data();
    void fontsOfTheLayout();
    void clockShowsWhiteOnBlackUnderTheSkin();
    void skinPaintsTheMarkedControls();
    void resizingGivesThePagesTheRoom();
    void firstStartShowsAnEmptyGrid();
    void restartShowsStoredRowsAndMarksTheCurrentOne();
    void failedStartStillShowsTheWindow_data();
    void failedStartStillShowsTheWindow();
    void failureEscapingAnEventIsReported();
    void linkHandsTheAddressOverOncePerClick();
    void linkIsPressedByAScreenReader();
    void emptyTableSaysWhatToDoFirst_data();
    void emptyTableSaysWhatToDoFirst();
    void tableWithRowsShowsNoHint();
    void pagesAreBuiltWhenFirstShown_data();
    void pagesAreBuiltWhenFirstShown();
    void helpButtonBuildsTheChainPage();
    void codeTableOpensRightAfterTheFirstPaint();
    void inputBeforeTheFirstPaintFindsTheTableOpen();
    void ctrlTabNeverSwitchesPages_data();
    void ctrlTabNeverSwitchesPages();

private:
    // Finds a named control of the fixture's window through the fixture.
    template <typename T> T* control(const char* name) const { return f->control<T>(name); }
    // The page stack the toolbar switches; its own tab bar stays hidden.
    QTabWidget* pages() const { return control<QTabWidget>("PageControl1"); }

    // Recreated for each test function and data row by init and cleanup, so no page, focus or
    // table row carries over.
    std::unique_ptr<WindowFixture> f;
};

namespace {

// A stand-in for the desktop's opener, first on PATH while it lives, that logs what it is handed.
class StandInOpener {
public:
    // m_bin is declared before m_log, so the temporary folder exists when m_log takes a path
    // inside it; m_path keeps the PATH to restore.
    StandInOpener()
        : m_log(m_bin.filePath("opened.log"))
        , m_path(qgetenv("PATH"))
    {
        QFile opener(m_bin.filePath("xdg-open"));
        if (!opener.open(QIODevice::WriteOnly))
            qFatal("cannot write the stand-in opener");
        // The script appends its arguments as one line to the log, so each open shows as one line
        // and two clicks give two lines.
        opener.write(QString("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(m_log).toUtf8());
        opener.setPermissions(opener.permissions() | QFile::ExeOwner);
        // Prepended, so this xdg-open is found before any other on PATH.
        qputenv("PATH", m_bin.path().toUtf8() + ":" + m_path);
    }
    // The body restores PATH before the members are destroyed, so PATH is back before the folder
    // holding the script goes.
    ~StandInOpener() { qputenv("PATH", m_path); }
    // Copying is ruled out: a copy would restore PATH a second time.
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;

    QByteArray opened() const
    {
        QFile file(m_log);
        // Empty until the script has run at least once, since its first call creates the log.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_bin;
    QString m_log;
    QByteArray m_path;
};

const QString kEmptyTableHint =
    QStringLiteral("码表还是空的：先在“录入”页录入编码和记法，或用“导入…”读入码表文件。");

} // namespace

void TestWindow::init()
{
    // A fresh window over a fresh folder for each test function and data row.
    f = std::make_unique<WindowFixture>();
}

void TestWindow::cleanup()
{
    // Drops the window before the next init builds another.
    f.reset();
}

void TestWindow::showsTheElementDrillPageFirst()
{
    QCOMPARE(f->window().objectName(), QString("Form_main"));
    QCOMPARE(f->window().windowTitle(), QString("Orvane之数字记忆训练"));
    // Index 1 is the element drill page; the tab bar is hidden because only the toolbar switches
    // pages.
    QCOMPARE(pages()->currentIndex(), 1);
    QCOMPARE(pages()->currentWidget()->objectName(), QString("TabSheet2"));
    QVERIFY(!pages()->tabBar()->isVisible());
    QCOMPARE(control<QLabel>("Label7")->text(), QString("11"));
    QCOMPARE(control<QLabel>("Label11")->text(), QString("雨衣"));
    // The window's one-second timer exists but is not running at start.
    QVERIFY(!f->window().Timer1->enabled());
    QCOMPARE(f->window().Timer1->interval(), 1000);
    // A clean start raises no message box.
    QVERIFY(f->boxes().boxes().isEmpty());
    // The window icon offers a single size, 128 × 128.
    QCOMPARE(f->window().windowIcon().availableSizes(), QList<QSize>{QSize(128, 128)});
    // A screen reader meets it as a window with its title.
    QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(&f->window());
    QCOMPARE(seen->role(), QAccessible::Window);
    QCOMPARE(seen->text(QAccessible::Name), QString("Orvane之数字记忆训练"));
}

void TestWindow::toolbarSwitchesPages_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("page");
    QTest::addRow("录入") << "BitBtn1"
                          << "录入" << 0;
    QTest::addRow("元素记忆") << "BitBtn2"
                              << "元素记忆" << 1;
    QTest::addRow("开始训练") << "BitBtn3"
                              << "开始训练" << 2;
    QTest::addRow("帮助提示") << "BitBtn4"
                              << "帮助提示" << 3;
    QTest::addRow("统计") << "BitBtn5"
                          << "统计" << 4;
}

void TestWindow::toolbarSwitchesPages()
{
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(int, page);
    QPushButton* pressed = control<QPushButton>(qPrintable(button));
    QCOMPARE(pressed->text(), caption);
    // A second press on the button of the page already shown must keep that page.
    for (int twice = 0; twice < 2; ++twice) {
        QTest::mouseClick(pressed, Qt::LeftButton);
        QCOMPARE(pages()->currentIndex(), page);
    }
    QVERIFY(!pages()->tabBar()->isVisible());
}

void TestWindow::focusedButtonIsPressedByEnterOrSpace_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addRow("Return") << Qt::Key_Return;
    QTest::addRow("Enter on the keypad") << Qt::Key_Enter;
    QTest::addRow("Space") << Qt::Key_Space;
}

void TestWindow::focusedButtonIsPressedByEnterOrSpace()
{
    QFETCH(Qt::Key, key);
    QPushButton* entry = control<QPushButton>("BitBtn1");
    // Key presses reach only an active window, so the test waits until the window is active and
    // the button has focus.
    f->window().activateWindow();
    entry->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&f->window()));
    QTRY_VERIFY(entry->hasFocus());

    // Return, keypad Enter and Space must each press the focused button as a click does.
    QTest::keyClick(QApplication::focusWidget(), key);
    QCOMPARE(pages()->currentIndex(), 0);
}

void TestWindow::elementMemoryDrawsOnEveryPress()
{
    // Button3's clicked signal marks each draw.
    QSignalSpy draws(control<QPushButton>("Button3"), &QPushButton::clicked);
    QTest::mouseClick(control<QPushButton>("BitBtn1"), Qt::LeftButton);
    QCOMPARE(draws.count(), 0);
    QTest::mouseClick(control<QPushButton>("BitBtn2"), Qt::LeftButton);
    // Pressing the drill's toolbar button again while its page shows still draws again, so two
    // presses give two draws; the entry page's button draws none.
    QTest::mouseClick(control<QPushButton>("BitBtn2"), Qt::LeftButton);
    QCOMPARE(draws.count(), 2);
    QCOMPARE(pages()->currentIndex(), 1);
}

void TestWindow::toolbarTabOrder()
{
    QWidget* first = control<QPushButton>("BitBtn1");
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());
    QStringList visited{first->objectName()};
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    // Tab order from the first toolbar button, with BitBtn3 before BitBtn2.
    QCOMPARE(visited, (QStringList{"BitBtn1", "BitBtn3", "BitBtn2", "BitBtn4", "BitBtn5"}));
}

void TestWindow::pageTabOrders_data()
{
    QTest::addColumn<QString>("toolbarButton");
    QTest::addColumn<QStringList>("order");
    QTest::addRow("code entry") << "BitBtn1"
                                << QStringList{"Edit1",        "Edit2",       "Edit3",   "Edit4",
                                               "Edit5",        "Edit6",       "Button1", "Button2",
                                               "ImportButton", "ExportButton"};
    QTest::addRow("element drill")
        << "BitBtn2" << QStringList{"Button3",  "Button4", "Edit7",       "Button10",
                                    "Button11", "Edit11",  "ReviewButton"};
    QTest::addRow("timed drill") << "BitBtn3"
                                 << QStringList{"Memo1",   "Button5",  "Memo2",  "Edit8",
                                                "Button8", "Button12", "Edit10", "Button9"};
    QTest::addRow("chain") << "BitBtn4" << QStringList{"Edit9", "Button6", "Button7", "Memo3"};
}

// Every page can be worked from the keyboard: Tab walks its controls in the layout's order
// (the clock is disabled and skipped) and from the last goes on round to the toolbar and
// back again, and Space presses the focused button.
void TestWindow::pageTabOrders()
{
    QFETCH(QString, toolbarButton);
    QFETCH(QStringList, order);
    QWidget* button = control<QWidget>(qPrintable(toolbarButton));
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    // Space presses the toolbar button, which shows the page, building its controls on first show,
    // before they are looked up.
    QTest::keyClick(button, Qt::Key_Space);
    QWidget* first = control<QWidget>(qPrintable(order.first()));
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());
    QStringList visited{first->objectName()};
    // order.size() Tabs from the first control: one for each remaining control and one more that
    // wraps round to BitBtn1.
    for (int i = 1; i <= order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, order + QStringList{"BitBtn1"});
    // Shift+Tab from BitBtn1 goes back to the page's last control.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), order.last());
}

void TestWindow::controlsSitWhereTheLayoutPutsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    QTest::addRow("Panel1") << "Panel1" << QRect(11, 0, 949, 63) << "";
    QTest::addRow("BitBtn1") << "BitBtn1" << QRect(20, 11, 87, 40) << "录入";
    QTest::addRow("BitBtn2") << "BitBtn2" << QRect(120, 11, 87, 40) << "元素记忆";
    QTest::addRow("BitBtn3") << "BitBtn3" << QRect(221, 11, 87, 40) << "开始训练";
    QTest::addRow("BitBtn4") << "BitBtn4" << QRect(323, 13, 87, 40) << "帮助提示";
    QTest::addRow("BitBtn5") << "BitBtn5" << QRect(425, 11, 87, 40) << "统计";
    QTest::addRow("Edit1") << "Edit1" << QRect(56, 22, 117, 24) << "";
    QTest::addRow("Edit6") << "Edit6" << QRect(419, 63, 121, 24) << "";
    QTest::addRow("Button1") << "Button1" << QRect(240, 133, 78, 41) << "新建";
    QTest::addRow("Button2") << "Button2" << QRect(348, 133, 78, 41) << "修改";
    QTest::addRow("ImportButton") << "ImportButton" << QRect(456, 133, 78, 41) << "导入…";
    QTest::addRow("ExportButton") << "ExportButton" << QRect(564, 133, 78, 41) << "导出…";
    QTest::addRow("Button3") << "Button3" << QRect(118, 162, 84, 49) << " 随机";
    QTest::addRow("Button4") << "Button4" << QRect(108, 250, 107, 48) << "查看答案";
    QTest::addRow("Edit7") << "Edit7" << QRect(12, 348, 370, 32) << "";
    QTest::addRow("Button10") << "Button10" << QRect(598, 159, 84, 49) << " 随机";
    QTest::addRow("Button11") << "Button11" << QRect(588, 249, 107, 48) << "查看答案";
    QTest::addRow("Edit11") << "Edit11" << QRect(492, 345, 370, 32) << "";
    QTest::addRow("Memo1") << "Memo1" << QRect(14, 10, 929, 151) << "";
    QTest::addRow("Edit10") << "Edit10" << QRect(95, 229, 52, 24) << "100";
    QTest::addRow("Edit8") << "Edit8" << QRect(278, 229, 75, 24) << "10";
    QTest::addRow("Button5") << "Button5" << QRect(421, 226, 93, 34) << "出题";
    QTest::addRow("Button9") << "Button9" << QRect(532, 227, 93, 34) << "提交";
    QTest::addRow("VornTimeBox1") << "VornTimeBox1" << QRect(644, 232, 80, 24) << "00:00:00";
    QTest::addRow("Button8") << "Button8" << QRect(765, 228, 85, 34) << "帮助";
    QTest::addRow("Button12") << "Button12" << QRect(868, 228, 85, 34) << "比赛项目";
    QTest::addRow("Memo2") << "Memo2" << QRect(31, 263, 929, 213) << "";
    QTest::addRow("Edit9") << "Edit9" << QRect(64, 12, 641, 29) << "";
    QTest::addRow("Button6") << "Button6" << QRect(719, 10, 44, 35) << "粘贴";
    QTest::addRow("Button7") << "Button7" << QRect(370, 54, 119, 43) << "记忆法生成";
    QTest::addRow("Memo3") << "Memo3" << QRect(25, 184, 918, 281) << "";
}

void TestWindow::controlsSitWhereTheLayoutPutsThem()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QWidget* widget = control<QWidget>(qPrintable(name));
    // Geometry is relative to the parent, as the layout gives it.
    QCOMPARE(widget->geometry(), place);
    QString shown = widget->property("text").toString();
    // QPlainTextEdit has no text property, so memos are read through toPlainText.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        shown = memo->toPlainText();
    QCOMPARE(shown, text);
}

void TestWindow::fontsOfTheLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("points"); // 12 points are 16 pixels at 96 dots per inch
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("readOnly");
    QTest::addRow("window") << "Form_main"
                            << "宋体" << qreal(12) << false << false;
    QTest::addRow("Edit1") << "Edit1"
                           << "宋体" << qreal(12) << false << false;
    QTest::addRow("Label7") << "Label7"
                            << "宋体" << qreal(72) << true << false;
    QTest::addRow("Label11") << "Label11"
                             << "宋体" << qreal(72) << true << false;
    QTest::addRow("Edit7") << "Edit7"
                           << "宋体" << qreal(18) << false << false;
    QTest::addRow("Memo1") << "Memo1"
                           << "宋体" << qreal(36) << true << true;
    QTest::addRow("Memo2") << "Memo2"
                           << "宋体" << qreal(36) << true << true;
    QTest::addRow("VornTimeBox1") << "VornTimeBox1"
                                  << "黑体" << qreal(12) << false << true;
    // 21 pixels × 72 / 96 = 15.75 points.
    QTest::addRow("Edit9") << "Edit9"
                           << "宋体" << 15.75 << false << false; // 21 pixels
    QTest::addRow("Memo3") << "Memo3"
                           << "宋体" << qreal(12) << false << false;
}

void TestWindow::fontsOfTheLayout()
{
    QFETCH(QString, name);
    // The window is not its own child, so control() cannot find it by name.
    QWidget* widget = name == "Form_main" ? &f->window() : control<QWidget>(qPrintable(name));
    QTEST(widget->font().family(), "family");
    QTEST(widget->font().pointSizeF(), "points");
    QTEST(widget->font().bold(), "bold");
    // Widgets without a readOnly property give an invalid value, which reads as false.
    QTEST(widget->property("readOnly").toBool(), "readOnly");
}

void TestWindow::clockShowsWhiteOnBlackUnderTheSkin()
{
    QWidget* clock = control<QWidget>("VornTimeBox1");
    QVERIFY(!clock->isEnabled());
    // The clock carries no skin mark, so the skin leaves its white-on-black palette in place,
    // unlike the marked Edit10 and Button5.
    QVERIFY(!clock->property("skin").isValid());
    QCOMPARE(clock->palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::black));
    QCOMPARE(clock->palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::white));
    QCOMPARE(control<QWidget>("Edit10")->property("skin").toString(), QString("edit"));
    QCOMPARE(control<QWidget>("Button5")->property("skin").toString(), QString("button"));
}

// The skin's colours on the controls it marks: the blue-grey foot of a button, the border of an
// edit box and the top of the toolbar; switched off, the desktop's style draws them again.
void TestWindow::skinPaintsTheMarkedControls()
{
    f->click(Control::kTrainingPage);
    QWidget* button = control<QWidget>(Control::kAsk);
    QWidget* box = control<QWidget>(Control::kCodeCount);
    QWidget* toolbar = control<QWidget>("CoolBar1");
    // grab renders the widget into a pixmap, so the colour is what its painting drew, not what its
    // palette says.
    const auto colourAt = [](QWidget* widget, QPoint point) {
        return widget->grab().toImage().pixelColor(point);
    };
    // Three pixels above the button's bottom edge, the top row of the edit box and row 1 of the
    // toolbar.
    const QPoint buttonFoot(button->width() / 2, button->height() - 3);
    const QPoint boxBorder(box->width() / 2, 0);
    const QPoint toolbarTop(toolbar->width() / 2, 1);
    const QColor foot = colourAt(button, buttonFoot);
    QVERIFY2(foot.blue() > foot.red() && foot.red() > 0xc0, qPrintable(foot.name()));
    QCOMPARE(colourAt(box, boxBorder), QColor(0x9a, 0xa8, 0xba));
    QVERIFY2(colourAt(toolbar, toolbarTop).red() >= 0xf0,
             qPrintable(colourAt(toolbar, toolbarTop).name()));

    // With the skin inactive, the same points must show other colours.
    f->window().SkinData1->setActive(false);
    QVERIFY(colourAt(box, boxBorder) != QColor(0x9a, 0xa8, 0xba));
    QVERIFY(colourAt(button, buttonFoot) != foot);
}

void TestWindow::resizingGivesThePagesTheRoom()
{
    QWidget* toolbar = control<QWidget>("CoolBar1");
    // 964 × 554 is the start size; the toolbar takes 65 rows and the pages the rest: 554 − 65 =
    // 489.
    QCOMPARE(f->window().size(), QSize(964, 554));
    QCOMPARE(toolbar->geometry(), QRect(0, 0, 964, 65));
    QCOMPARE(pages()->geometry(), QRect(0, 65, 964, 489));

    f->window().resize(1200, 800);
    // Layout runs on events, hence QTRY; the pages now get 800 − 65 = 735.
    QTRY_COMPARE(pages()->geometry(), QRect(0, 65, 1200, 735));
    QCOMPARE(toolbar->height(), 65);
    QTableView* grid = control<QTableView>("DBGrid1");
    const QWidget* page = control<QWidget>("TabSheet1");
    QTest::mouseClick(control<QPushButton>("BitBtn1"), Qt::LeftButton);
    // The grid spans the page's width with its bottom on the page's bottom, and its height stays
    // the layout's 241.
    QTRY_COMPARE(grid->geometry(),
                 QRect(0, page->height() - grid->height(), page->width(), grid->height()));
    QCOMPARE(grid->height(), 241);

    // Shorter than the layout: the grid still reaches the bottom but leaves the buttons free.
    f->window().resize(964, 420);
    const QWidget* lowest = control<QPushButton>("Button1");
    // bottom() is top + height − 1, so a grid that reaches the page's last row has bottom() equal
    // to the page height − 1.
    QTRY_COMPARE(grid->geometry().bottom(), page->height() - 1);
    QVERIFY(grid->geometry().top() > lowest->geometry().bottom());
    QVERIFY(grid->height() < 241);
}

void TestWindow::firstStartShowsAnEmptyGrid()
{
    QTableView* grid = control<QTableView>("DBGrid1");
    QCOMPARE(grid->model()->rowCount(), 0);
    QStringList titles;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        titles.append(grid->model()->headerData(column, Qt::Horizontal).toString());
    QCOMPARE(titles, (QStringList{"数字", "n1", "n2", "n3", "n4", "n5"}));
    // The table declared in the file must match the create statement, compared in lower case.
    QCOMPARE(tableDeclaration(CodeTable::filePath(f->folder()), "num").toLower(),
             QString::fromUtf16(CodeTable::kCreateStatement));
    // The grid cannot be edited in place and selects whole rows.
    QVERIFY(grid->editTriggers() == QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    // The vertical header stays shown, since it carries the marker of the current row.
    QVERIFY(!grid->verticalHeader()->isHidden());
}

void TestWindow::restartShowsStoredRowsAndMarksTheCurrentOne()
{
    f->window().ADOQuery1->appendRecord({"11", "雨衣", "", "", "", ""});
    f->window().ADOQuery1->appendRecord({"12", "婴儿", "", "", "", ""});
    // restart builds the window again over the same folder, so the grid reads the two stored rows.
    f->restart();
    QTableView* grid = control<QTableView>("DBGrid1");
    QCOMPARE(grid->model()->rowCount(), 2);
    // The first stored row becomes current once the grid settles.
    QTRY_COMPARE(grid->currentIndex().row(), 0);

    // A move made anywhere shows as the grid's marked row.
    f->window().ADOQuery1->locate("数字", "12");
    QTRY_COMPARE(grid->currentIndex().row(), 1);
    QVERIFY(grid->selectionModel()->isRowSelected(1, {}));
    // The current row's vertical header shows a marker.
    QCOMPARE(grid->model()->headerData(1, Qt::Vertical).toString(), QString("▶"));

    // A press on a row makes it the current record.
    QTest::mouseClick(control<QPushButton>("BitBtn1"), Qt::LeftButton);
    const QRect firstRow = grid->visualRect(grid->model()->index(0, 2));
    // The press alone moves the record; recNo counts from 1, so row 0 is record 1. The release
    // follows so the button is not left down.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, firstRow.center());
    QCOMPARE(f->window().ADOQuery1->recNo(), 1);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, firstRow.center());
}

void TestWindow::failedStartStillShowsTheWindow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addRow("unwritable folder") << "unwritable";
    QTest::addRow("not a database") << "text";
    QTest::addRow("database without table num") << "empty database";
}

void TestWindow::failedStartStillShowsTheWindow()
{
    QFETCH(QString, kind);
    QTemporaryDir other;
    QString folder = other.path();
    if (kind == "unwritable") {
        // A folder the store cannot write in.
        folder = unwritableFolder();
    } else if (kind == "text") {
        QFile file(CodeTable::filePath(folder));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A file that is no database, lying where the code table is looked for.
        file.write(QByteArray("not a database\n").repeated(100));
    } else {
        // A valid database with no table num in it.
        QVERIFY(CreateAccessDatabase(CodeTable::filePath(folder), QString()));
    }
    f.reset();
    // The per-test fixture is replaced by one over the prepared folder; its window must show
    // regardless.
    f = std::make_unique<WindowFixture>(folder);
    QVERIFY(f->window().isVisible());
    // Lets queued start-up work run before the checks.
    QCoreApplication::processEvents();
    QVERIFY(f->boxes().boxes().isEmpty()); // nothing at start-up
    // The failed table stays closed and the grid stays empty.
    QVERIFY(!f->window().ADOQuery1->active());
    QCOMPARE(control<QTableView>("DBGrid1")->model()->rowCount(), 0);
}

void TestWindow::failureEscapingAnEventIsReported()
{
    // A handler's failure is shown after its event, and the program goes on.
    QPushButton button;
    // guarded wraps the handler so that its exception becomes a message box.
    QObject::connect(&button, &QPushButton::clicked,
                     guarded([] { throw StoreError("码表没有打开"); }));
    button.click();
    // Nothing yet as the click returns, because the box comes from the event loop afterwards.
    QVERIFY(f->boxes().boxes().isEmpty());
    QTRY_COMPARE(f->boxes().texts(), QStringList{"码表没有打开"});
    QCOMPARE(f->boxes().boxes().first().icon, QMessageBox::Critical);

    // The application object catches what escapes any other delivery, timer ticks included.
    f->boxes().clear();
    // A bare QObject that throws from event(), so only the application object's catch can stop the
    // exception.
    struct Throwing : QObject {
        bool event(QEvent* event) override
        {
            if (event->type() == QEvent::User)
                throw StoreError("tick failed");
            return QObject::event(event);
        }
    } receiver;
    // Posted rather than sent, so the throw happens during event-loop delivery.
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QTRY_COMPARE(f->boxes().texts(), QStringList{"tick failed"});
    // The program still works: a further click gives a second box.
    button.click();
    QTRY_COMPARE(f->boxes().boxes().size(), 2);
}

void TestWindow::linkHandsTheAddressOverOncePerClick()
{
    StandInOpener opener;
    auto* link = control<QLabel>("Label13");
    auto* credit = control<QLabel>("Label12");
    QCOMPARE(link->text(), QString("下载更多的免费软件"));
    // The link looks like one, dark blue and underlined with a hand cursor, but it never takes
    // focus.
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QVERIFY(link->font().underline());
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(link->focusPolicy(), Qt::NoFocus);
    QCOMPARE(credit->focusPolicy(), Qt::NoFocus);
    QVERIFY(credit->text().contains("Orvane"));

    const int page = pages()->currentIndex();
    const QString code = control<QLabel>("Label7")->text();
    // A click on the credit label must open nothing.
    QTest::mouseClick(credit, Qt::LeftButton);
    QTest::mouseClick(link, Qt::LeftButton);
    // Two clicks on the link must open the address twice.
    QTest::mouseClick(link, Qt::LeftButton);

    // The opener runs on its own after the click has returned.
    QTRY_COMPARE(opener.opened(), QByteArray("https://orvane.example\nhttps://orvane.example\n"));
    // Neither click changes the page or the drill's shown code.
    QCOMPARE(pages()->currentIndex(), page);
    QCOMPARE(control<QLabel>("Label7")->text(), code);
    // Lets any queued message box appear before checking that there is none.
    QCoreApplication::processEvents();
    QVERIFY(f->boxes().boxes().isEmpty());
}

// A screen reader meets the link as a link and presses it through its press action, which opens
// the address as a click does.
void TestWindow::linkIsPressedByAScreenReader()
{
    StandInOpener opener;
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(control<QLabel>("Label13"));
    QVERIFY(link);
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), QString("下载更多的免费软件"));
    // The address is given as the link's description.
    QCOMPARE(link->text(QAccessible::Description), TForm_main::kMakerAddress);
    QAccessibleActionInterface* actions = link->actionInterface();
    QVERIFY(actions);
    // The link must offer the standard press action.
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

    const int page = pages()->currentIndex();
    actions->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(opener.opened(), QByteArray("https://orvane.example\n"));
    QCOMPARE(pages()->currentIndex(), page);
    // The credit line beside it stays a plain label.
    QAccessibleInterface* credit =
        QAccessible::queryAccessibleInterface(control<QLabel>("Label12"));
    // StaticText, not Link, so only the link is pressable.
    QCOMPARE(credit->role(), QAccessible::StaticText);
    QCoreApplication::processEvents();
    QVERIFY(f->boxes().boxes().isEmpty());
}

void TestWindow::emptyTableSaysWhatToDoFirst_data()
{
    QTest::addColumn<QString>("firstRow");
    QTest::addRow("新建") << "new";
    QTest::addRow("导入…") << "import";
}

// A first start: below the two halves of the element drill, a line says what to do first, until
// the table holds a row. Nothing on the page moves for it, and it leaves room between the halves
// and itself for a button of the page's usual size.
void TestWindow::emptyTableSaysWhatToDoFirst()
{
    QFETCH(QString, firstRow);
    QTemporaryDir folder;
    // A window of its own over an empty folder, not yet shown, so its start-up can be watched from
    // the beginning.
    TForm_main window(folder.path());
    // Start-up builds nothing more for it: it comes when the table opens.
    QVERIFY(!window.findChild<QLabel*>("EmptyTableHint"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Waits for start-up, which opens the table once the window is shown.
    QTRY_VERIFY(window.startedUp());
    auto* hint = window.findChild<QLabel*>("EmptyTableHint");
    QVERIFY(hint);
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(), kEmptyTableHint);
    QCOMPARE(QAccessible::queryAccessibleInterface(hint)->text(QAccessible::Name), kEmptyTableHint);

    // Whole, on the page, below every control of the two halves, clear of each.
    QWidget* page = window.findChild<QWidget*>("TabSheet2");
    QCOMPARE(hint->parentWidget(), page);
    // Its size is its size hint, so the whole text shows.
    QCOMPARE(hint->size(), hint->sizeHint());
    QVERIFY(page->rect().contains(hint->geometry()));
    int halvesBottom = 0;
    for (const QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control == hint)
            continue;
        QVERIFY2(!control->geometry().intersects(hint->geometry()),
                 qPrintable(control->objectName()));
        // The review button sits in the room kept between the halves and the hint.
        if (control->objectName() != QLatin1String("ReviewButton"))
            halvesBottom = std::max(halvesBottom, control->geometry().bottom());
    }
    // At least 49 + 2 × 8 = 65 pixels lie between the lowest control of the halves and the hint;
    // 49 is the height of the drill's Button3 and Button10 in the layout.
    QVERIFY(hint->geometry().top() - halvesBottom >= 49 + 2 * 8);
    // The hint moves nothing: Label7 and Edit11 keep the places the layout gives them.
    QCOMPARE(window.findChild<QLabel*>("Label7")->geometry().topLeft(), QPoint(101, 28));
    QCOMPARE(window.findChild<QWidget*>("Edit11")->geometry(), QRect(492, 345, 370, 32));

    if (firstRow == "new") {
        // The first row is typed on the entry page and saved with Button1.
        window.findChild<QPushButton*>("BitBtn1")->click();
        window.findChild<QLineEdit*>("Edit1")->setText("11");
        window.findChild<QLineEdit*>("Edit2")->setText("雨衣");
        window.findChild<QPushButton*>("Button1")->click();
    } else {
        // A one-row CSV file in the folder for the import path.
        QFile file(QDir(folder.path()).filePath("码表.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("11,雨衣\n");
        file.close();
        // Stands in for the user at the preview by pressing overwrite.
        ImportPreviewDialog::setAnswerer([](ImportPreviewDialog& dialog) {
            dialog.overwriteButton()->click();
            return dialog.choice();
        });
        // The chooser returns the CSV file at once; file is captured by reference, and the
        // interceptor is cleared below while file still lives.
        setFileChooserInterceptor([&file](const FileRequest&) { return file.fileName(); });
        window.findChild<QPushButton*>("BitBtn1")->click();
        window.findChild<QPushButton*>("ImportButton")->click();
        // Cleared so that later tests meet the real chooser and preview again.
        setFileChooserInterceptor({});
        ImportPreviewDialog::setAnswerer({});
    }
    // Either way, one row is now stored.
    QTRY_COMPARE(window.ADOQuery1->recordCount(), 1);
    window.findChild<QPushButton*>("BitBtn2")->click();
    // Once the table holds a row, the hint is hidden on the drill page.
    QVERIFY(!hint->isVisible());
}

void TestWindow::tableWithRowsShowsNoHint()
{
    QTemporaryDir folder;
    writeCodeTable(CodeTable::filePath(folder.path()), {{"11", "雨衣", "", "", "", ""}});
    TForm_main window(folder.path());
    window.show();
    QTRY_VERIFY(window.startedUp());
    const auto* hint = window.findChild<QLabel*>("EmptyTableHint");
    // The hint is either never made or made hidden.
    QVERIFY(!hint || !hint->isVisible());

    // A table that cannot open is no empty table: its pages say why when it is used.
    f.reset();
    // A table that could not open shows no hint either.
    f = std::make_unique<WindowFixture>(unwritableFolder());
    const auto* closedHint = f->window().findChild<QLabel*>("EmptyTableHint");
    QVERIFY(!f->window().ADOQuery1->active());
    QVERIFY(!closedHint || !closedHint->isVisible());
}

void TestWindow::pagesAreBuiltWhenFirstShown_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("controls");
    QTest::addRow("录入") << "BitBtn1" << 0
                          << QStringList{"Edit1", "Edit6", "Button1", "Button2", "DBGrid1"};
    QTest::addRow("开始训练") << "BitBtn3" << 2
                              << QStringList{"Memo1", "Edit10", "Button5", "VornTimeBox1"};
    QTest::addRow("帮助提示") << "BitBtn4" << 3 << QStringList{"Edit9", "Button7", "Memo3"};
}

// Start-up builds the first page alone; another page's controls are made when its button first
// shows it, and they are on screen, skinned and sized as if they had been there from the start.
void TestWindow::pagesAreBuiltWhenFirstShown()
{
    QFETCH(QString, button);
    QFETCH(int, page);
    QFETCH(QStringList, controls);
    QTemporaryDir folder;
    TForm_main window(folder.path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The element drill page, shown first, is built at start.
    QVERIFY(window.pageBuilt(TForm_main::ElementDrill));
    for (const QString& name : controls)
        QVERIFY2(!window.findChild<QWidget*>(name), qPrintable(name));

    QTest::mouseClick(window.findChild<QPushButton*>(button), Qt::LeftButton);
    QCOMPARE(window.findChild<QTabWidget*>("PageControl1")->currentIndex(), page);
    for (const QString& name : controls) {
        const QWidget* control = window.findChild<QWidget*>(name);
        QVERIFY2(control && control->isVisible(), qPrintable(name));
    }
    const auto* label =
        window.findChild<QTabWidget*>("PageControl1")->currentWidget()->findChild<QLabel*>();
    // The page's first label, when there is one, is sized to its text as the layout's labels are.
    if (label)
        QCOMPARE(label->size(), label->sizeHint());
    // The third named control of each row must carry a skin mark, as controls built at start do.
    const QWidget* skinned = window.findChild<QWidget*>(qPrintable(controls.at(2)));
    QVERIFY(skinned->property("skin").isValid());
    // Building the page raised no message box.
    QCOMPARE(f->boxes().boxes().size(), 0);
}

// "帮助" on the timed drill fills the chain page even before that page was ever shown.
void TestWindow::helpButtonBuildsTheChainPage()
{
    QTemporaryDir folder;
    TForm_main window(folder.path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.startedUp());
    window.findChild<QPushButton*>("BitBtn3")->click();
    // With Edit8 set to 2, Button5 makes a question while the chain page is still unbuilt.
    window.findChild<QLineEdit*>("Edit8")->setText("2");
    window.findChild<QPushButton*>("Button5")->click();
    QVERIFY(!window.pageBuilt(TForm_main::Chain));

    window.findChild<QPushButton*>("Button8")->click();
    QCOMPARE(window.findChild<QTabWidget*>("PageControl1")->currentIndex(), 3);
    // The chain page's edit holds the question and its memo is filled.
    QCOMPARE(window.findChild<QLineEdit*>("Edit9")->text(), window.QuestionText);
    QVERIFY(window.findChild<QPlainTextEdit*>("Memo3")->isVisible());
    QVERIFY(!window.findChild<QPlainTextEdit*>("Memo3")->toPlainText().isEmpty());
    // 15.75 points, the layout's 21 pixels, even though the page was built by the help button.
    QCOMPARE(window.findChild<QLineEdit*>("Edit9")->font().pointSizeF(), 15.75);
}

void TestWindow::codeTableOpensRightAfterTheFirstPaint()
{
    QTemporaryDir folder;
    writeCodeTable(CodeTable::filePath(folder.path()), {{"11", "雨衣", "", "", "", ""}});
    TForm_main window(folder.path());
    // Construction leaves the table closed; it opens only after the window is shown.
    QVERIFY(!window.ADOQuery1->active());
    window.show();
    QTRY_VERIFY(window.startedUp());
    QVERIFY(window.ADOQuery1->active());
    QCOMPARE(window.ADOQuery1->recordCount(), 1);
}

// A click that arrives before the window has painted still meets an open table.
void TestWindow::inputBeforeTheFirstPaintFindsTheTableOpen()
{
    QTemporaryDir folder;
    writeCodeTable(CodeTable::filePath(folder.path()), {{"11", "雨衣", "", "", "", ""}});
    TForm_main window(folder.path());
    // The window was never shown, so the click alone must have run start-up, and startedUp is
    // already true right after it.
    QTest::mouseClick(window.findChild<QPushButton*>("Button4"), Qt::LeftButton);
    QVERIFY(window.startedUp());
    QCOMPARE(window.findChild<QLineEdit*>("Edit7")->text(), QString("11 雨衣     "));
    QCOMPARE(f->boxes().boxes().size(), 0);
}

void TestWindow::ctrlTabNeverSwitchesPages_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    const Qt::KeyboardModifiers ctrlShift(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::addRow("Ctrl+Tab in an edit box") << "BitBtn1"
                                             << "Edit3" << ctrl;
    QTest::addRow("Ctrl+Shift+Tab in an edit box") << "BitBtn1"
                                                   << "Edit3" << ctrlShift;
    QTest::addRow("Ctrl+Tab on a button") << "BitBtn3"
                                          << "Button5" << ctrl;
    QTest::addRow("Ctrl+Shift+Tab in a memo") << "BitBtn4"
                                              << "Edit9" << ctrlShift;
    QTest::addRow("Ctrl+Tab on the drill") << "BitBtn2"
                                           << "Edit7" << ctrl;
}

// Pages change only through the toolbar and the help button: a shortcut would show a page
// without what its button does (the draw of "元素记忆").
void TestWindow::ctrlTabNeverSwitchesPages()
{
    QFETCH(QString, button);
    QFETCH(QString, focused);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    // Shows the page first through its toolbar button.
    f->click(qPrintable(button));
    const int page = pages()->currentIndex();
    const QString code = control<QLabel>("Label7")->text();
    QWidget* box = control<QWidget>(qPrintable(focused));
    f->window().activateWindow();
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    // Three presses, each checked, so neither a first nor a repeated press moves the page.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        QCOMPARE(pages()->currentIndex(), page);
    }
    // The drill's code is unchanged, so no draw ran either.
    QCOMPARE(control<QLabel>("Label7")->text(), code);
}

// Runs the tests under the program's own Application object, whose catch of failures in event
// delivery failureEscapingAnEventIsReported relies on.
static int runTests(int argc, char** argv)
{
    Application app(argc, argv);
    TestWindow test;
    return QTest::qExec(&test, argc, argv);
}
NUMEMO_TEST_RUNNER(runTests)
#include "tst_window.moc"
