/*
 * Drives a shown StatisticsPage against a RecordsStore kept in a fresh temporary folder, and
 * checks what the user and a screen reader get from it. The code-timing grid, the slowest-codes
 * list, the run table, the run chart and the status line are all checked. Each test writes reveals
 * or runs straight into the store, calls refresh() so the page reads them back, and then finds the
 * controls by object name. A BoxRecorder catches the message boxes the page raises and answers its
 * questions. Tests that load the chart module from another folder must have that folder reset by
 * cleanup(), or it would carry over to later tests.
 */
#include "ScreenReader.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "app/CodeTimingModel.h"
#include "app/RunChart.h"
#include "app/RunTableModel.h"
#include "app/StatisticsPage.h"
#include "store/RecordsStore.h"
#include "store/SqliteConnection.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

class TestStatisticsPage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void gridCells_data();
    void gridCells();
    void gridReadsAsATable();
    void tooltipGivesWordsAndReveals();
    void slowestComeFirst();
    void runsNewestFirstAndCharted();
    void chartComesFromTheModule();
    void pageWorksWithoutTheModule_data();
    void pageWorksWithoutTheModule();
    void modelsKeepTheirContract();
    void controlsHaveNames_data();
    void controlsHaveNames();
    void weightedDrawIsRemembered();
    void clearAsksFirst_data();
    void clearAsksFirst();
    void noticeGoesAtTheNextRefresh_data();
    void noticeGoesAtTheNextRefresh();
    void failedClearSaysNothingWasCleared();
    void droppedRecordIsSaidAndTheRecordsStayShown();
    void unwritableFolderSaysWhy();
    void damagedFileCanBeStartedAnew();
    void emptyRecordsSayHowToGetSome();
    void oneRunShowsItsPoint();
    void runAxisLabelsOnWholeRuns_data();
    void runAxisLabelsOnWholeRuns();
    void oneSlowCodeLeavesTheOthersTheirColours();
    void gridShowsEitherDirection_data();
    void gridShowsEitherDirection();

private:
    // Looks up a page child by object name and type. A missing control stops the whole test
    // process through qFatal rather than failing one test, so a renamed control shows at once.
    template <typename T> T* control(const char* name) const
    {
        T* found = m_page->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("the page has no control %s", name);
        return found;
    }
    void openPage(const QString& folder);
    void reveal(const QString& code, QList<qint64> times);
    QString cellText(const QString& code, int role) const;
    int cellHue(const QString& code) const;
    QChartView* chartView() const;
    void addRuns(int count);

    // A new temporary folder is made for each test function, so records never leak from one test
    // to the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordsStore> m_store;
    std::unique_ptr<StatisticsPage> m_page;
    // Records each message box the page shows. It also holds the answer to give to the next
    // question box, so a clear can be confirmed or declined without a person.
    std::unique_ptr<BoxRecorder> m_boxes;
};

namespace {

// The timestamp given to every reveal and, shifted by whole days, to every run, so the run table's
// date column can be predicted.
const QDateTime kNoon(QDate(2026, 12, 13), QTime(12, 0));

// The labels of the run axis as the chart draws them, left to right: the visible texts below the
// plot area.
QStringList runAxisLabels(QChartView* view)
{
    // Lets pending layout and paint events run first, so the axis labels sit where the chart has
    // placed them.
    QCoreApplication::processEvents();
    const QRectF plot = view->chart()->mapToScene(view->chart()->plotArea()).boundingRect();
    QList<std::pair<qreal, QString>> labels;
    // The chart can draw labels either as rich or as simple text items, so both kinds are read.
    // Only visible, non-empty texts whose top edge lies at or below the plot's bottom edge count
    // as run-axis labels.
    for (const QGraphicsItem* item : view->scene()->items()) {
        QString text;
        if (const auto* rich = dynamic_cast<const QGraphicsTextItem*>(item))
            text = rich->toPlainText();
        else if (const auto* simple = dynamic_cast<const QGraphicsSimpleTextItem*>(item))
            text = simple->text();
        const QRectF box = item->sceneBoundingRect();
        if (!text.isEmpty() && item->isVisible() && box.top() >= plot.bottom())
            labels.append({box.center().x(), text});
    }
    // The pairs sort by x first, so the labels come out in reading order from left to right.
    std::sort(labels.begin(), labels.end());
    QStringList texts;
    for (const auto& label : labels)
        texts.append(label.second);
    return texts;
}

// How many pixels inside the plot area are drawn in about the colour of a line.
int pixelsOfColour(QChartView* view, const QColor& colour)
{
    QCoreApplication::processEvents();
    // Renders the widget into an image, so the check sees real drawn pixels and not series data.
    const QImage image = view->grab().toImage();
    // The plot area is mapped from chart coordinates to scene coordinates and then to view
    // coordinates, so the loops only scan pixels the grab actually drew inside the plot.
    const QRect plot =
        view->mapFromScene(view->chart()->mapToScene(view->chart()->plotArea())).boundingRect();
    int count = 0;
    for (int y = plot.top(); y <= plot.bottom(); ++y) {
        for (int x = plot.left(); x <= plot.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // A pixel counts when its red, green and blue differences add up to less than 40. This
            // allows for the shading that antialiasing gives the edges of a line or marker.
            if (qAbs(pixel.red() - colour.red()) + qAbs(pixel.green() - colour.green()) +
                    qAbs(pixel.blue() - colour.blue()) <
                40)
                ++count;
        }
    }
    return count;
}

} // namespace

void TestStatisticsPage::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_boxes = std::make_unique<BoxRecorder>();
    openPage(m_dir->path());
}

void TestStatisticsPage::cleanup()
{
    // Puts the chart module folder back to its default, so the folders set by
    // pageWorksWithoutTheModule do not stop later tests from loading the chart.
    RunChart::setModuleFolder(QString());
    // The page is destroyed before the store because it was built on a reference to that store.
    m_page.reset();
    m_store.reset();
    m_boxes.reset();
}

void TestStatisticsPage::openPage(const QString& folder)
{
    // The old page must go first, because it still refers to the store that the next line
    // replaces.
    m_page.reset();
    m_store = std::make_unique<RecordsStore>(folder);
    m_page = std::make_unique<StatisticsPage>(*m_store);
    m_page->resize(964, 489);
    // The page is shown so that visibility checks and widget grabs work on real geometry.
    m_page->show();
    // Loads whatever the store already holds, such as a damaged file or a remembered choice.
    m_page->refresh();
}

void TestStatisticsPage::reveal(const QString& code, QList<qint64> times)
{
    // A failed QVERIFY here returns only from this helper, but it still marks the calling test as
    // failed.
    for (qint64 time : times)
        QVERIFY(m_store->addCodeReveal(code, time, kNoon));
}

QString TestStatisticsPage::cellText(const QString& code, int role) const
{
    // Scans every cell of the grid for the one whose first display line equals the code exactly,
    // so "7" and "07" stay apart. The text "(no cell)" makes any comparison fail visibly when no
    // cell matches.
    const QAbstractItemModel* model = control<QTableView>("CodeGrid")->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (index.data().toString().section(QLatin1Char('\n'), 0, 0) == code)
                return index.data(role).toString();
        }
    }
    return QStringLiteral("(no cell)");
}

int TestStatisticsPage::cellHue(const QString& code) const
{
    const QAbstractItemModel* model = control<QTableView>("CodeGrid")->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (index.data().toString().section(QLatin1Char('\n'), 0, 0) == code)
                return index.data(Qt::BackgroundRole).value<QColor>().hsvHue();
        }
    }
    // QColor gives -1 for a grey with no hue, so -2 marks a code that has no cell at all.
    return -2;
}

QChartView* TestStatisticsPage::chartView() const
{
    // The RunChart control is a chart view only when the chart module loaded; otherwise the page
    // puts a label there.
    auto* view = qobject_cast<QChartView*>(control<QWidget>("RunChart"));
    if (!view)
        qFatal("the page has no chart");
    return view;
}

void TestStatisticsPage::addRuns(int count)
{
    for (int i = 0; i < count; ++i) {
        // Each run is one day later than the one before, with 40-digit strings and a correct count
        // that cycles from 30 to 39. The chart therefore has a varied line, and the run axis grows
        // by one for each run.
        m_store->addRun(TrainingRun{kNoon.addDays(i), 20, 60, 30, QString(40, '3'),
                                    QString(40, '3'), 30 + i % 10, true});
    }
}

void TestStatisticsPage::gridCells_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("read");
    QTest::addColumn<bool>("grey");
    // The median of 1000, 2000 and 1400 ms is 1400, shown as 1.4.
    QTest::addRow("median of three") << "37"
                                     << "37\n1.4"
                                     << "37 1.4秒" << false;
    // Only the last five reveals count: 500 to 900 gives a median of 700 ms, and the two early
    // 9000 ms reveals are ignored.
    QTest::addRow("last five of seven") << "7"
                                        << "7\n0.7"
                                        << "7 0.7秒" << false;
    QTest::addRow("\"07\" apart from \"7\"") << "07"
                                             << "07\n12.5"
                                             << "07 12.5秒" << false;
    // A code with no reveals shows a dash, is read out as never practised, and is the only case
    // that expects the grey colour.
    QTest::addRow("never revealed") << "99"
                                    << "99\n—"
                                    << "99 未练过" << true;
    // A time of 125000 ms is shown as 125 with no decimal place.
    QTest::addRow("a long time") << "00"
                                 << "00\n125"
                                 << "00 125秒" << false;
}

void TestStatisticsPage::gridCells()
{
    QFETCH(QString, code);
    QFETCH(QString, shown);
    QFETCH(QString, read);
    QFETCH(bool, grey);
    reveal("37", {1000, 2000, 1400});
    reveal("7", {9000, 9000, 500, 600, 700, 800, 900});
    reveal("07", {12500});
    reveal("00", {125000});
    m_page->refresh();
    QCOMPARE(cellText(code, Qt::DisplayRole), shown);
    QCOMPARE(cellText(code, Qt::AccessibleTextRole), read);
    const QTableView* grid = control<QTableView>("CodeGrid");
    // The grid has 11 rows of 10 columns. Every cell is checked, so the code's cell, found by its
    // first display line, is compared against the never-revealed colour.
    for (int row = 0; row < 11; ++row) {
        for (int column = 0; column < 10; ++column) {
            const QModelIndex index = grid->model()->index(row, column);
            if (index.data().toString().section('\n', 0, 0) != code)
                continue;
            const QColor colour = index.data(Qt::BackgroundRole).value<QColor>();
            QCOMPARE(colour == CodeTimingModel::neverRevealedColour(), grey);
        }
    }
}

void TestStatisticsPage::gridReadsAsATable()
{
    reveal("37", {1400});
    m_page->refresh();
    QTableView* grid = control<QTableView>("CodeGrid");
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    QVERIFY(table);
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("编码用时"));
    QAccessibleTableInterface* cells = table->tableInterface();
    QVERIFY(cells);
    // There are 11 rows: row 0 holds the one-digit codes 0 to 9, row 1 holds 00 to 09, and rows 2
    // to 10 hold 10 to 99 by their tens digit. That is why "37" sits in row 4.
    QCOMPARE(cells->rowCount(), 11);
    QCOMPARE(cells->columnCount(), 10);
    // "37" is in the row of the thirties, column seven.
    QCOMPARE(cells->cellAt(4, 7)->text(QAccessible::Name), QStringLiteral("37 1.4秒"));
    QCOMPARE(cells->cellAt(0, 7)->text(QAccessible::Name), QStringLiteral("7 未练过"));
    QCOMPARE(cells->cellAt(1, 7)->text(QAccessible::Name), QStringLiteral("07 未练过"));
}

void TestStatisticsPage::tooltipGivesWordsAndReveals()
{
    m_page->setWordsOfCode([](const QString& code) {
        // The empty entry in the words for "37" is expected to be dropped, so the tooltip joins
        // only the two real words with a space.
        return code == QLatin1String("37") ? QStringList{"山鸡", "", "三七"} : QStringList{};
    });
    reveal("37", {1000, 3000});
    m_page->refresh();
    // The median of the two reveals, 1000 and 3000 ms, comes out as 2.0 seconds.
    QCOMPARE(cellText("37", Qt::ToolTipRole),
             QStringLiteral("37：山鸡 三七\n看数字查看答案 2 次，最近五次用时的中位数 2.0 秒"));
    // A code with no words and no reveals gets both of the fallback sentences.
    QCOMPARE(cellText("38", Qt::ToolTipRole),
             QStringLiteral("38：码表里没有记法\n看数字还没有查看过答案"));
}

void TestStatisticsPage::slowestComeFirst()
{
    // Twelve codes, each slower than the one before, and two equally slow at the top.
    for (int i = 0; i < 12; ++i)
        reveal(QString::number(10 + i), {1000 + 100 * i});
    // "55" and "5" tie at 5000 ms, and the expected order puts "5" first.
    reveal("55", {5000});
    reveal("5", {5000});
    m_page->refresh();
    const QListWidget* slowest = control<QListWidget>("SlowestCodes");
    // The expected list holds ten entries, so this comparison passes only if kSlowestShown is ten.
    // Codes 10 to 13, the fastest, fall off the end.
    QCOMPARE(slowest->count(), StatisticsPage::kSlowestShown);
    QStringList shown;
    for (int i = 0; i < slowest->count(); ++i)
        shown.append(slowest->item(i)->data(Qt::AccessibleTextRole).toString());
    QCOMPARE(shown, (QStringList{"5 5.0秒", "55 5.0秒", "21 2.1秒", "20 2.0秒", "19 1.9秒",
                                 "18 1.8秒", "17 1.7秒", "16 1.6秒", "15 1.5秒", "14 1.4秒"}));
}

void TestStatisticsPage::runsNewestFirstAndCharted()
{
    for (int i = 0; i < 3; ++i) {
        // Run i has 5+i codes and 10+2i digits, all of them correct, in 30 seconds. Only the
        // middle run, i = 1, is marked as failed.
        m_store->addRun(TrainingRun{kNoon.addDays(i), 5 + i, 60, 30, QString(10 + 2 * i, '3'),
                                    QString(10 + 2 * i, '3'), 10 + 2 * i, i != 1});
    }
    m_page->refresh();
    const QAbstractItemModel* runs = control<QTableView>("RunTable")->model();
    QCOMPARE(runs->rowCount(), 3);
    // Row 0 is the newest run, i = 2: it has 7 codes and 14 digits, all correct, in 30 seconds.
    QCOMPARE(runs->index(0, RunTableModel::Date).data().toString(),
             kNoon.addDays(2).toString("yyyy-MM-dd hh:mm"));
    QCOMPARE(runs->index(0, RunTableModel::Codes).data().toInt(), 7);
    QCOMPARE(runs->index(0, RunTableModel::Digits).data().toInt(), 14);
    QCOMPARE(runs->index(0, RunTableModel::DigitsCorrect).data().toInt(), 14);
    QCOMPARE(runs->index(0, RunTableModel::SecondsSpent).data().toInt(), 30);
    // Row 1 is the failed middle run, and row 2 is the oldest, which succeeded.
    QCOMPARE(runs->index(1, RunTableModel::Verdict).data().toString(), QStringLiteral("没记住"));
    QCOMPARE(runs->index(2, RunTableModel::Verdict).data().toString(), QStringLiteral("记住了"));
    QCOMPARE(runs->headerData(RunTableModel::Date, Qt::Horizontal).toString(),
             QStringLiteral("日期"));

    const QList<QAbstractSeries*> series = control<QChartView>("RunChart")->chart()->series();
    QCOMPARE(series.size(), 2);
    // Oldest first: 10 digits right in 30 seconds is 20 digits a minute.
    const auto* correct = qobject_cast<QLineSeries*>(series[0]);
    const auto* pace = qobject_cast<QLineSeries*>(series[1]);
    // The run axis counts from 1. The pace is the correct digits times 60 divided by 30 seconds,
    // so 10, 12 and 14 become 20, 24 and 28.
    QCOMPARE(correct->points(), (QList<QPointF>{{1, 10}, {2, 12}, {3, 14}}));
    QCOMPARE(pace->points(), (QList<QPointF>{{1, 20}, {2, 24}, {3, 28}}));
}

void TestStatisticsPage::chartComesFromTheModule()
{
    auto* view = qobject_cast<QChartView*>(control<QWidget>("RunChart"));
    // If the cast fails, the message names the class the page put in the chart's place.
    QVERIFY2(view, control<QWidget>("RunChart")->metaObject()->className());
    QVERIFY(!view->accessibleDescription().isEmpty());
    QStringList names;
    for (const QAbstractSeries* series : view->chart()->series())
        names.append(series->name());
    QCOMPARE(names, (QStringList{"正确位数", "每分钟记住位数"}));
    const QList<QAbstractAxis*> runAxes = view->chart()->axes(Qt::Horizontal);
    const QList<QAbstractAxis*> valueAxes = view->chart()->axes(Qt::Vertical);
    QCOMPARE(runAxes.size(), 1);
    QCOMPARE(valueAxes.size(), 1);
    const auto* runAxis = qobject_cast<QValueAxis*>(runAxes[0]);
    const auto* valueAxis = qobject_cast<QValueAxis*>(valueAxes[0]);
    QVERIFY(runAxis && valueAxis);
    // The chart is checked for the same 13-pixel text size on the run axis labels and on the
    // legend.
    QCOMPARE(runAxis->labelsFont().pixelSize(), 13);
    QCOMPARE(view->chart()->legend()->font().pixelSize(), 13);

    // The axes follow the runs: 1 to 7 with a tick on each, values up to a round ten above the
    // top.
    for (int i = 0; i < 7; ++i)
        m_store->addRun(TrainingRun{kNoon.addDays(i), 20, 60, 60, QString(40, '3'),
                                    QString(40, '3'), 40, true});
    // The same axis objects are read again after the refresh, so the page must update the axes in
    // place and not replace them.
    m_page->refresh();
    QCOMPARE(runAxis->min(), 1.0);
    QCOMPARE(runAxis->max(), 7.0);
    QCOMPARE(runAxis->tickType(), QValueAxis::TicksDynamic);
    QCOMPARE(runAxis->tickInterval(), 1.0);
    QCOMPARE(valueAxis->min(), 0.0);
    // Each run has 40 digits right in 60 seconds, which is 40 per minute. The top value of 40
    // rounds up to 50, and three ticks give 0, 25 and 50.
    QCOMPARE(valueAxis->max(), 50.0);
    QCOMPARE(valueAxis->tickCount(), 3);
}

void TestStatisticsPage::pageWorksWithoutTheModule_data()
{
    QTest::addColumn<QByteArray>("moduleFile");
    QTest::addColumn<QString>("shown");
    QTest::addRow("no module in the folder")
        << QByteArray() << QStringLiteral("训练曲线无法显示：找不到图表组件。");
    // Text repeated to fill a file under the module's name, which loading must refuse.
    QTest::addRow("a damaged module") << QByteArray("not a library").repeated(100)
                                      << QStringLiteral("训练曲线无法显示：图表组件无法载入。");
}

void TestStatisticsPage::pageWorksWithoutTheModule()
{
    QFETCH(QByteArray, moduleFile);
    QFETCH(QString, shown);
    QTemporaryDir folder;
    if (!moduleFile.isEmpty()) {
        // The module file is written only for the damaged case. In the other case the folder stays
        // empty, so the module cannot be found.
        QFile file(QDir(folder.path()).filePath(RunChart::moduleFileName()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(moduleFile);
    }
    RunChart::setModuleFolder(folder.path());
    // The page is rebuilt after the folder changes, because it decides between chart and label
    // when it is built.
    openPage(m_dir->path());

    const QLabel* label = qobject_cast<QLabel*>(control<QWidget>("RunChart"));
    QVERIFY(label);
    QCOMPARE(label->text(), shown);
    QCOMPARE(label->accessibleName(), QStringLiteral("训练曲线"));
    QVERIFY(label->isVisible());
    QVERIFY(!label->toolTip().isEmpty());

    // Everything else on the page goes on as with the chart.
    reveal("37", {1400});
    m_store->addRun(TrainingRun{kNoon, 1, 10, 10, "37", "37", 2, true});
    m_page->refresh();
    QCOMPARE(cellText("37", Qt::AccessibleTextRole), QStringLiteral("37 1.4秒"));
    QCOMPARE(control<QTableView>("RunTable")->model()->rowCount(), 1);
    QVERIFY(control<QLabel>("RecordsStatus")->text().contains(QStringLiteral("限时训练 1 次")));
    // Each remaining feature is driven once, to show that losing the chart leaves the grid, the
    // run table, the status line, the checkbox and clearing all working.
    QTest::mouseClick(control<QCheckBox>("WeightedDraw"), Qt::LeftButton);
    QVERIFY(m_store->weightedDraw());
    m_boxes->answerNextQuestion(true);
    QTest::mouseClick(control<QPushButton>("ClearRecords"), Qt::LeftButton);
    QVERIFY(m_store->runsNewestFirst().isEmpty());
    QCOMPARE(control<QTableView>("RunTable")->model()->rowCount(), 0);
}

void TestStatisticsPage::modelsKeepTheirContract()
{
    reveal("37", {1400});
    m_store->addRun(TrainingRun{kNoon, 1, 10, 10, "37", "37", 2, true});
    m_page->refresh();
    // The testers check the models when they are built and then watch their signals. The second
    // refresh therefore checks the models' reset and change notifications against the model rules.
    QAbstractItemModelTester grid(control<QTableView>("CodeGrid")->model(),
                                  QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester runs(control<QTableView>("RunTable")->model(),
                                  QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_page->refresh();
}

void TestStatisticsPage::controlsHaveNames_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("accessibleName");
    QTest::addRow("grid") << "CodeGrid"
                          << "编码用时";
    QTest::addRow("slowest") << "SlowestCodes"
                             << "最慢的编码";
    QTest::addRow("chart") << "RunChart"
                           << "训练曲线";
    QTest::addRow("runs") << "RunTable"
                          << "训练记录";
    QTest::addRow("check box") << "WeightedDraw"
                               << "随机时多练慢的编码";
    QTest::addRow("clear") << "ClearRecords"
                           << "清除记录";
    QTest::addRow("start anew") << "StartNewRecords"
                                << "重新开始记录";
    QTest::addRow("看数字") << "ShowCodeToWords"
                            << "用时方向：看数字";
    QTest::addRow("看记法") << "ShowWordToCode"
                            << "用时方向：看记法";
}

void TestStatisticsPage::controlsHaveNames()
{
    QFETCH(QString, objectName);
    QFETCH(QString, accessibleName);
    const QWidget* widget = m_page->findChild<QWidget*>(objectName);
    QVERIFY(widget);
    QCOMPARE(widget->accessibleName(), accessibleName);
}

void TestStatisticsPage::weightedDrawIsRemembered()
{
    QCheckBox* box = control<QCheckBox>("WeightedDraw");
    QVERIFY(!box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(m_store->weightedDraw());
    // A new store and page on the same folder must read the choice back from the file.
    openPage(m_dir->path());
    QVERIFY(control<QCheckBox>("WeightedDraw")->isChecked());
    QVERIFY(m_store->weightedDraw());
}

void TestStatisticsPage::clearAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addRow("no keeps the records") << false;
    QTest::addRow("yes clears them, the choice stays") << true;
}

void TestStatisticsPage::clearAsksFirst()
{
    QFETCH(bool, yes);
    m_store->setWeightedDraw(true);
    reveal("37", {1400});
    m_store->addRun(TrainingRun{kNoon, 1, 10, 10, "37", "37", 2, true});
    m_page->refresh();
    m_boxes->answerNextQuestion(yes);
    QTest::mouseClick(control<QPushButton>("ClearRecords"), Qt::LeftButton);
    // Exactly one question box is shown, whatever the answer.
    QCOMPARE(m_boxes->boxes().size(), 1);
    QVERIFY(m_boxes->boxes()[0].question);
    QVERIFY(m_boxes->boxes()[0].text.contains(QStringLiteral("删除全部训练记录")));
    // Declining keeps the reveal and the run. Accepting removes both from the store and from the
    // page.
    QCOMPARE(m_store->codeTimings().isEmpty(), yes);
    QCOMPARE(m_store->runsNewestFirst().isEmpty(), yes);
    QCOMPARE(control<QTableView>("RunTable")->model()->rowCount(), yes ? 0 : 1);
    QCOMPARE(cellText("37", Qt::AccessibleTextRole),
             yes ? QStringLiteral("37 未练过") : QStringLiteral("37 1.4秒"));
    // The weighted-draw setting survives a clear in both cases.
    QVERIFY(m_store->weightedDraw());
}

void TestStatisticsPage::noticeGoesAtTheNextRefresh_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QString>("notice");
    QTest::addRow("清除记录") << false << "记录已经清除。";
    QTest::addRow("重新开始记录") << true << "损坏的记录文件已改名为";
}

// A notice belongs to the action that made it: after the next drills the page shows the
// records again.
void TestStatisticsPage::noticeGoesAtTheNextRefresh()
{
    QFETCH(bool, damaged);
    QFETCH(QString, notice);
    if (damaged) {
        QFile file(QDir(m_dir->path()).filePath(RecordsStore::fileName()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Enough text under the records file name to be taken as a damaged database when the page
        // is reopened.
        file.write(QByteArray("not a database").repeated(300));
        file.close();
        openPage(m_dir->path());
        QTest::mouseClick(control<QPushButton>("StartNewRecords"), Qt::LeftButton);
    } else {
        reveal("37", {1400});
        m_page->refresh();
        m_boxes->answerNextQuestion(true);
        QTest::mouseClick(control<QPushButton>("ClearRecords"), Qt::LeftButton);
    }
    QLabel* status = control<QLabel>("RecordsStatus");
    QVERIFY2(status->text().startsWith(notice), qPrintable(status->text()));
    // Any later refresh replaces the notice with the count line, which now shows only the one new
    // reveal of "38".
    reveal("38", {900});
    m_page->refresh();
    QCOMPARE(
        status->text(),
        QStringLiteral(
            "记录保存在 records.db：看数字查看答案 1 次，看记法查看答案 0 次，限时训练 0 次。"));
}

// Another copy of the program holds the file: the clear fails, says so, and takes nothing away.
void TestStatisticsPage::failedClearSaysNothingWasCleared()
{
    reveal("37", {1400});
    m_page->refresh();
    // A second connection to the same file takes an exclusive lock. The page's clear then meets a
    // busy database and has to give up.
    SqliteConnection other(m_store->filePath(), {});
    QVERIFY(other.open() == SqliteConnection::Opening::Opened);
    QSqlQuery hold(other.database());
    QVERIFY(hold.exec("begin exclusive"));
    m_boxes->answerNextQuestion(true);
    QTest::mouseClick(control<QPushButton>("ClearRecords"), Qt::LeftButton);
    const QString status = control<QLabel>("RecordsStatus")->text();
    QVERIFY2(status.startsWith(QStringLiteral("清除记录失败，什么也没有删除：")),
             qPrintable(status));
    QVERIFY2(status.contains(QStringLiteral("另一个程序")), qPrintable(status));
    // After the failure the grid still shows the old time, and once the lock is released the store
    // still holds its one timing.
    QCOMPARE(cellText("37", Qt::AccessibleTextRole), QStringLiteral("37 1.4秒"));
    QVERIFY(hold.exec("rollback"));
    QCOMPARE(m_store->codeTimings().size(), 1);
}

// A record the file refused is dropped and said so; what the file holds stays on the page.
void TestStatisticsPage::droppedRecordIsSaidAndTheRecordsStayShown()
{
    reveal("37", {1400});
    // A trigger makes the file refuse inserts into the run table while other tables still accept
    // rows, so only the run is lost.
    runSql(m_store->filePath(), {"create trigger refuse before insert on run"
                                 " begin select raise(abort, 'refused'); end"});
    QVERIFY(!m_store->addRun(TrainingRun{kNoon, 1, 10, 10, "37", "37", 2, true}));
    reveal("38", {900});
    m_page->refresh();
    const QString status = control<QLabel>("RecordsStatus")->text();
    // The refusal message from the trigger appears in brackets, and the count line that follows
    // still shows both code reveals.
    QCOMPARE(
        status,
        QStringLiteral(
            "有 1 条记录没有保存：记录文件无法写入：（refused）。"
            "记录保存在 records.db：看数字查看答案 2 次，看记法查看答案 0 次，限时训练 0 次。"));
    QCOMPARE(cellText("37", Qt::AccessibleTextRole), QStringLiteral("37 1.4秒"));
    QVERIFY(control<QPushButton>("ClearRecords")->isEnabled());
}

void TestStatisticsPage::unwritableFolderSaysWhy()
{
    openPage(unwritableFolder());
    // The result is not checked, because this write is expected to fail in an unwritable folder.
    m_store->addCodeReveal("37", 1000, kNoon);
    m_page->refresh();
    const QString status = control<QLabel>("RecordsStatus")->text();
    QVERIFY2(status.startsWith(QStringLiteral("有 1 条记录没有保存：记录文件无法创建：文件夹")),
             qPrintable(status));
    // The status is checked to stay on one line in this failure.
    QVERIFY(!status.contains('\n'));
    // Starting anew is only offered for a damaged file, and this failure must not raise any
    // message box.
    QVERIFY(!control<QPushButton>("StartNewRecords")->isVisible());
    QVERIFY(m_boxes->boxes().isEmpty());
}

void TestStatisticsPage::damagedFileCanBeStartedAnew()
{
    const QString path = QDir(m_dir->path()).filePath(RecordsStore::fileName());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("not a database, but kept all the same").repeated(200));
    file.close();
    openPage(m_dir->path());
    // While the file is damaged, the status names the damage, starting anew is offered and
    // clearing is disabled.
    QVERIFY2(control<QLabel>("RecordsStatus")->text().contains(QStringLiteral("损坏")),
             qPrintable(control<QLabel>("RecordsStatus")->text()));
    QPushButton* startNew = control<QPushButton>("StartNewRecords");
    QVERIFY(startNew->isVisible());
    QVERIFY(!control<QPushButton>("ClearRecords")->isEnabled());
    QTest::mouseClick(startNew, Qt::LeftButton);
    QVERIFY(!startNew->isVisible());
    // Starting anew keeps the damaged file under a new name. Exactly one such copy must appear,
    // and the status must name it.
    const QStringList copies = QDir(m_dir->path()).entryList({"records-damaged-*.db"}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    QVERIFY(control<QLabel>("RecordsStatus")->text().contains(copies[0]));
    // After starting anew, writes succeed on the new file.
    QVERIFY(m_store->addCodeReveal("37", 1000, kNoon));
}

void TestStatisticsPage::emptyRecordsSayHowToGetSome()
{
    QLabel* status = control<QLabel>("RecordsStatus");
    QVERIFY(status->text().startsWith(QStringLiteral("还没有记录")));
    QCOMPARE(QAccessible::queryAccessibleInterface(status)->text(QAccessible::Name),
             status->text());
    QCOMPARE(cellText("0", Qt::AccessibleTextRole), QStringLiteral("0 未练过"));
    QCOMPARE(control<QTableView>("RunTable")->model()->rowCount(), 0);
    // Showing an empty page must not create the records file; it should appear only once something
    // is written.
    QVERIFY(!QFileInfo::exists(m_store->filePath()));

    // With records come other texts, each read out as it stands.
    const ScreenReaderView empty(m_page.get());
    addRuns(3);
    m_page->refresh();
    const QStringList misread = ScreenReaderView::misread(empty, ScreenReaderView(m_page.get()));
    QVERIFY2(misread.isEmpty(), qPrintable(misread.join('\n')));
}

// A line of one point draws nothing: the point is marked.
void TestStatisticsPage::oneRunShowsItsPoint()
{
    addRuns(1);
    m_page->refresh();
    const QList<QAbstractSeries*> series = chartView()->chart()->series();
    for (QAbstractSeries* line : series) {
        const auto* points = qobject_cast<QLineSeries*>(line);
        // A single run gives each series one point. More than ten pixels in the series colour show
        // that a marker was drawn even though a one-point line has no length.
        QCOMPARE(points->count(), 1);
        QVERIFY2(pixelsOfColour(chartView(), points->color()) > 10, qPrintable(line->name()));
    }
    QCOMPARE(runAxisLabels(chartView()), QStringList{"1"});

    // Many runs make a line, without a crowd of markers on it.
    addRuns(99);
    m_page->refresh();
    // The series captured before adding runs are reused here, so the page must keep the same
    // series objects. With 100 runs, point markers are turned off.
    for (QAbstractSeries* line : series)
        QVERIFY(!qobject_cast<QLineSeries*>(line)->pointsVisible());
}

void TestStatisticsPage::runAxisLabelsOnWholeRuns_data()
{
    QTest::addColumn<int>("runs");
    QTest::addColumn<QStringList>("labels");
    QTest::addRow("two") << 2 << QStringList{"1", "2"};
    QTest::addRow("seven, each") << 7 << QStringList{"1", "2", "3", "4", "5", "6", "7"};
    // With more runs the labels thin out, but always to whole run numbers: every second run at 12
    // runs and every tenth at 45.
    QTest::addRow("twelve, every second") << 12 << QStringList{"2", "4", "6", "8", "10", "12"};
    QTest::addRow("forty-five, every tenth") << 45 << QStringList{"10", "20", "30", "40"};
}

// Runs are whole: no label stands for a run at 4.6.
void TestStatisticsPage::runAxisLabelsOnWholeRuns()
{
    QFETCH(int, runs);
    addRuns(runs);
    m_page->refresh();
    // QTEST compares the result with the "labels" column of the current data row.
    QTEST(runAxisLabels(chartView()), "labels");
}

// A code left for a minute before its reveal does not turn every other code green: the colours
// run over the bulk of the codes.
void TestStatisticsPage::oneSlowCodeLeavesTheOthersTheirColours()
{
    // Codes 10 to 29 take 1000 to 2900 ms, one code every 100 ms.
    for (int i = 0; i < 20; ++i)
        reveal(QString::number(10 + i), {1000 + 100 * i});
    reveal("99", {60000});
    m_page->refresh();
    QCOMPARE(cellHue("10"), 120); // the fastest: green
    QCOMPARE(cellHue("29"), 0);   // the slowest of the twenty: red
    // Code 99 at 60000 ms is clamped to red like the slowest of the twenty, instead of stretching
    // the scale. Stretching the scale would make everything else green.
    QCOMPARE(cellHue("99"), 0);
    // Between them, in proportion.
    const int middle = cellHue("20");
    // Code 20 at 2000 ms is (2000 − 1000) / (2900 − 1000) ≈ 0.53 of the way from green to red, so
    // its hue is about 120 × 0.47 ≈ 57.
    QVERIFY2(middle > 40 && middle < 80, qPrintable(QString::number(middle)));
}

void TestStatisticsPage::gridShowsEitherDirection_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("read37");
    QTest::addColumn<QString>("read11");
    QTest::addColumn<QString>("tooltip37");
    QTest::addColumn<QString>("slowest");
    QTest::addRow("看数字") << "ShowCodeToWords"
                            << "37 1.4秒"
                            << "11 未练过"
                            << "看数字查看答案 3 次，最近五次用时的中位数 1.4 秒"
                            << "37 1.4秒";
    // In the words-to-code direction, "37" has one reveal of 3000 ms, and "11" has two reveals of
    // 2500 and 500 ms, whose median is 1.5. The slowest code there is "7" at 4000 ms.
    QTest::addRow("看记法") << "ShowWordToCode"
                            << "37 3.0秒"
                            << "11 1.5秒"
                            << "看记法查看答案 1 次，最近五次用时的中位数 3.0 秒"
                            << "7 4.0秒";
}

// The element drill's two halves: a code shown and its words recalled, or a word shown and its
// code recalled. The grid and the slowest codes show either; the count line names both.
void TestStatisticsPage::gridShowsEitherDirection()
{
    QFETCH(QString, choice);
    reveal("37", {1000, 2000, 1400});
    reveal("7", {900});
    QVERIFY(m_store->addWordReveal("山鸡", "37", 3000, kNoon));
    QVERIFY(m_store->addWordReveal("拐杖", "7", 4000, kNoon));
    QVERIFY(m_store->addWordReveal("雨衣", "11", 2500, kNoon));
    QVERIFY(m_store->addWordReveal("雨衣", "11", 500, kNoon));
    m_page->refresh();
    // The code-to-words direction is the default, so clicking it in the first row leaves the
    // choice unchanged.
    QVERIFY(control<QRadioButton>("ShowCodeToWords")->isChecked());

    QRadioButton* chosen = control<QRadioButton>(qPrintable(choice));
    QTest::mouseClick(chosen, Qt::LeftButton);
    QVERIFY(chosen->isChecked());
    QTEST(cellText("37", Qt::AccessibleTextRole), "read37");
    QTEST(cellText("11", Qt::AccessibleTextRole), "read11");
    QTEST(cellText("37", Qt::ToolTipRole).section(QLatin1Char('\n'), 1), "tooltip37");
    QTEST(control<QListWidget>("SlowestCodes")->item(0)->data(Qt::AccessibleTextRole).toString(),
          "slowest");
    QCOMPARE(control<QTableView>("CodeGrid")->accessibleDescription(),
             chosen->text() + QStringLiteral("的用时"));
    // Both counts are 4: three code reveals of "37" plus one of "7", and four word reveals.
    QCOMPARE(control<QLabel>("RecordsStatus")->text(),
             QStringLiteral("记录保存在 records.db：看数字查看答案 4 次，看记法查看答案 4 次，"
                            "限时训练 0 次。"));
    // The choice stays as the page is shown again.
    m_page->refresh();
    QTEST(cellText("37", Qt::AccessibleTextRole), "read37");

    // Each of the slowest codes is shown whole, whichever was listed before it.
    const QListWidget* slowest = control<QListWidget>("SlowestCodes");
    for (int i = 0; i < slowest->count(); ++i) {
        const QListWidgetItem* item = slowest->item(i);
        // Each list item must be wider than its text, so a longer later entry is never cut off by
        // the width of an earlier one.
        QVERIFY2(slowest->visualItemRect(item).width() >
                     slowest->fontMetrics().horizontalAdvance(item->text()),
                 qPrintable(item->text()));
    }
}

NUMEMO_TEST_MAIN(TestStatisticsPage)
#include "tst_statisticspage.moc"
