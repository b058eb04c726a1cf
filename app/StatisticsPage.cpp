#include "app/StatisticsPage.h"

#include "app/RunTableModel.h"
#include "common/ModalBox.h"
#include "pages/ChartPoints.h"
#include "pages/DigitScore.h"
#include "pages/RevealMedian.h"
#include "pages/ReviewSession.h"
#include "pages/ReviewTexts.h"
#include "pages/RunAxis.h"
#include "store/RecordsStore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCellWidth = 46;
// Two lines of the grid's face, whose CJK fallback has tall line spacing, with nothing elided.
constexpr int kCellHeight = 38;
constexpr int kGridFontPixels = 12;
// The page's figures in a smaller face than the window's, so that the 110 codes fit its height.
constexpr int kFigureFontPixels = 13;
constexpr int kSlowestPerLine = 5;
constexpr QSize kSlowestItem(72, 20);

QFont figureFont(const QWidget* widget, int pixels = kFigureFontPixels)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    return font;
}

// A reason as a sentence of the status line, ending in its full stop.
QString sentence(const QString& reason)
{
    return reason.endsWith(u'。') ? reason : reason + QStringLiteral("。");
}

} // namespace

StatisticsPage::StatisticsPage(RecordsStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_timings(new CodeTimingModel(this))
    , m_runs(new RunTableModel(this))
    , m_grid(new QTableView(this))
    , m_codeToWords(new QRadioButton(directionName(CodeTimingModel::Direction::CodeToWords), this))
    , m_wordToCode(new QRadioButton(directionName(CodeTimingModel::Direction::WordToCode), this))
    , m_direction(new QButtonGroup(this))
    , m_slowest(new QListWidget(this))
    , m_chart(this, figureFont(this))
    , m_runTable(new QTableView(this))
    , m_weightedDraw(new QCheckBox(tr("随机时多练慢的编码"), this))
    , m_clear(new QPushButton(tr("清除记录"), this))
    , m_startNew(new QPushButton(tr("重新开始记录"), this))
    , m_status(new QLabel(this))
    , m_review(new QLabel(this))
{
    m_grid->setObjectName(QStringLiteral("CodeGrid"));
    m_grid->setAccessibleName(tr("编码用时"));
    m_grid->setModel(m_timings);
    m_grid->setFont(figureFont(this, kGridFontPixels));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(true);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Each cell shows its own code; the headers would only take room.
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setDefaultSectionSize(kCellWidth);
    // The ten columns share the grid's width, whatever the style makes of a section's size.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->verticalHeader()->setDefaultSectionSize(kCellHeight);
    m_grid->horizontalHeader()->setMinimumSectionSize(kCellWidth);
    m_grid->verticalHeader()->setMinimumSectionSize(kCellHeight);
    m_grid->setTextElideMode(Qt::ElideNone);
    // The whole grid where the page has room for it; in a shorter window it scrolls rather
    // than make the window grow.
    m_grid->setFixedWidth(kCellWidth * m_timings->columnCount() + 2 * m_grid->frameWidth());
    m_grid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_grid->setMinimumHeight(kCellHeight * 6);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* slowestCaption = new QLabel(tr("最慢的编码"), this);
    slowestCaption->setBuddy(m_slowest);
    m_slowest->setObjectName(QStringLiteral("SlowestCodes"));
    m_slowest->setAccessibleName(tr("最慢的编码"));
    m_slowest->setFont(figureFont(this));
    m_slowest->setFlow(QListView::LeftToRight);
    m_slowest->setWrapping(true);
    m_slowest->setResizeMode(QListView::Adjust);
    m_slowest->setUniformItemSizes(true);
    m_slowest->setGridSize(kSlowestItem);
    // Two lines of five hold the ten slowest codes.
    const int slowestFrame = 2 * m_slowest->frameWidth() + 4;
    m_slowest->setMinimumWidth(kSlowestPerLine * kSlowestItem.width() + slowestFrame);
    m_slowest->setFixedHeight(kSlowestShown / kSlowestPerLine * kSlowestItem.height() +
                              slowestFrame);
    m_slowest->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_slowest->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    buildChart();

    m_runTable->setObjectName(QStringLiteral("RunTable"));
    m_runTable->setAccessibleName(tr("训练记录"));
    m_runTable->setModel(m_runs);
    m_runTable->setFont(figureFont(this));
    m_runTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_runTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_runTable->setWordWrap(false);
    m_runTable->verticalHeader()->hide();
    // Fixed sizes: measuring the contents would read every one of thousands of rows.
    m_runTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_runTable->verticalHeader()->setDefaultSectionSize(20);
    m_runTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_runTable->horizontalHeader()->setDefaultSectionSize(56);
    m_runTable->horizontalHeader()->resizeSection(RunTableModel::Date, 120);
    m_runTable->horizontalHeader()->resizeSection(RunTableModel::SecondsSpent, 72);
    m_runTable->horizontalHeader()->setStretchLastSection(true);

    m_weightedDraw->setObjectName(QStringLiteral("WeightedDraw"));
    m_weightedDraw->setAccessibleName(m_weightedDraw->text());
    m_weightedDraw->setToolTip(
        tr("“元素记忆”左边的“随机”按各编码最近五次用时的中位数抽取：越慢越常出现，"
           "没练过的和最慢的一样常出现。"));
    m_clear->setObjectName(QStringLiteral("ClearRecords"));
    m_clear->setAccessibleName(m_clear->text());
    m_startNew->setObjectName(QStringLiteral("StartNewRecords"));
    m_startNew->setAccessibleName(m_startNew->text());
    m_startNew->hide();
    m_status->setObjectName(QStringLiteral("RecordsStatus"));
    // Its text is its name for a screen reader, as for any label.
    m_status->setAccessibleDescription(tr("记录状态"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(false);
    m_status->setMinimumWidth(0);
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_review->setObjectName(QStringLiteral("ReviewLine"));
    m_review->setAccessibleDescription(tr("编码复习"));
    m_review->setTextFormat(Qt::PlainText);
    m_review->setFont(figureFont(this));

    auto* left = new QVBoxLayout;
    left->addWidget(m_grid);
    left->addStretch();

    auto* right = new QVBoxLayout;
    right->addLayout(buildDirectionChoice());
    auto* slowestRow = new QHBoxLayout;
    slowestRow->addWidget(slowestCaption, 0, Qt::AlignTop);
    slowestRow->addWidget(m_slowest, 1);
    right->addLayout(slowestRow);
    right->addWidget(m_review);
    right->addWidget(m_chart.widget(), 5);
    right->addWidget(m_runTable, 4);
    auto* choices = new QHBoxLayout;
    choices->addWidget(m_weightedDraw);
    choices->addStretch();
    choices->addWidget(m_clear);
    right->addLayout(choices);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);

    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_startNew);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    page->addLayout(columns, 1);
    page->addLayout(statusRow);

    connect(m_weightedDraw, &QCheckBox::clicked, this, &StatisticsPage::weightedDrawClicked);
    connect(m_clear, &QPushButton::clicked, this, &StatisticsPage::askToClear);
    connect(m_startNew, &QPushButton::clicked, this, &StatisticsPage::startNewFile);

    setTabOrder(m_grid, m_codeToWords);
    setTabOrder(m_codeToWords, m_wordToCode);
    setTabOrder(m_wordToCode, m_slowest);
    setTabOrder(m_slowest, m_chart.widget());
    setTabOrder(m_chart.widget(), m_runTable);
    setTabOrder(m_runTable, m_weightedDraw);
    setTabOrder(m_weightedDraw, m_clear);
    setTabOrder(m_clear, m_startNew);
}

// Which half of the element drill the grid and the slowest codes show. It heads the column beside
// the grid, just above the slowest codes: below the grid it would take the height of a row.
QLayout* StatisticsPage::buildDirectionChoice()
{
    auto* caption = new QLabel(tr("用时方向："), this);
    caption->setFont(figureFont(this));
    caption->setBuddy(m_codeToWords);
    m_direction->addButton(m_codeToWords,
                           static_cast<int>(CodeTimingModel::Direction::CodeToWords));
    m_direction->addButton(m_wordToCode, static_cast<int>(CodeTimingModel::Direction::WordToCode));
    m_codeToWords->setObjectName(QStringLiteral("ShowCodeToWords"));
    m_codeToWords->setToolTip(tr("“元素记忆”左边：看数字，想出它的记法，到查看答案的用时"));
    m_wordToCode->setObjectName(QStringLiteral("ShowWordToCode"));
    m_wordToCode->setToolTip(tr("“元素记忆”右边：看记法，想出它的数字，到查看答案的用时"));
    for (QRadioButton* choice : {m_codeToWords, m_wordToCode}) {
        choice->setFont(figureFont(this));
        // Each is read with the choice it belongs to.
        choice->setAccessibleName(tr("用时方向：%1").arg(choice->text()));
        choice->setAccessibleDescription(choice->toolTip());
    }
    m_codeToWords->setChecked(true);
    connect(m_direction, &QButtonGroup::idClicked, this, &StatisticsPage::refresh);

    auto* row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(m_codeToWords);
    row->addWidget(m_wordToCode);
    row->addStretch();
    return row;
}

void StatisticsPage::buildChart()
{
    QWidget* chart = m_chart.widget();
    chart->setObjectName(QStringLiteral("RunChart"));
    chart->setAccessibleName(tr("训练曲线"));
    if (m_chart.isDrawn()) {
        chart->setAccessibleDescription(
            tr("每次限时训练的正确位数和每分钟记住的位数，从最早的一次到最近的一次"));
    }
    chart->setMinimumHeight(120);
}

void StatisticsPage::setWordsOfCode(CodeTimingModel::WordsOfCode wordsOf)
{
    m_timings->setWordsOfCode(std::move(wordsOf));
}

void StatisticsPage::refresh()
{
    const QList<CodeTiming> codeTimings = m_store.codeTimings();
    int codeReveals = 0;
    for (const CodeTiming& timing : codeTimings)
        codeReveals += timing.reveals;
    const auto direction = static_cast<CodeTimingModel::Direction>(m_direction->checkedId());
    // The word reveals are read whole only when they are shown; their count alone is cheap.
    if (direction == CodeTimingModel::Direction::WordToCode)
        showTimings(m_store.wordTimingsByCode());
    else
        showTimings(codeTimings);
    m_grid->setAccessibleDescription(tr("%1的用时").arg(directionName(direction)));

    const QList<RunSummary> runs = m_store.runsNewestFirst();
    m_runs->setRuns(runs);
    showRunsInChart(runs);

    m_weightedDraw->setChecked(m_store.weightedDraw());
    showState(codeReveals, m_store.wordReveals(), static_cast<int>(runs.size()));
    showReview();
}

void StatisticsPage::showReview()
{
    m_review->setVisible(m_reviewSession != nullptr);
    if (!m_reviewSession)
        return;
    // Counts of states not read would be counts of new cards alone.
    if (!m_reviewSession->loaded()) {
        m_review->setText(m_reviewSession->loadFailure());
        return;
    }
    const ReviewTally lastDays =
        m_store.reviewTally(m_reviewSession->now().addDays(-kRetentionDays));
    const ReviewDeck::Counts today = m_reviewSession->counts();
    m_review->setText(
        reviewStatisticsLine(m_reviewSession->deck().learned(), today.due, today.fresh, lastDays));
}

void StatisticsPage::showTimings(const QList<CodeTiming>& timings)
{
    m_timings->setTimings(timings,
                          static_cast<CodeTimingModel::Direction>(m_direction->checkedId()));
    m_slowest->clear();
    for (const CodeMedian& slow : slowestCodes(timings, kSlowestShown)) {
        auto* item = new QListWidgetItem(tr("%1  %2秒").arg(slow.code, secondsText(slow.medianMs)),
                                         m_slowest);
        item->setData(Qt::AccessibleTextRole,
                      tr("%1 %2秒").arg(slow.code, secondsText(slow.medianMs)));
        // The list takes one size for all items, kept from an earlier first item unless given.
        item->setSizeHint(kSlowestItem);
    }
    if (m_slowest->count() == 0)
        new QListWidgetItem(tr("还没有查看过答案"), m_slowest);
}

void StatisticsPage::showRunsInChart(const QList<RunSummary>& runsNewestFirst)
{
    QList<double> correct;
    QList<double> pace;
    correct.reserve(runsNewestFirst.size());
    pace.reserve(runsNewestFirst.size());
    double highest = 0;
    for (auto run = runsNewestFirst.crbegin(); run != runsNewestFirst.crend(); ++run) {
        correct.append(run->digitsCorrect);
        pace.append(digitsPerMinute(run->digitsCorrect, run->secondsSpent));
    }
    const QList<QPointF> correctPoints = chartPoints(correct, kChartPoints);
    const QList<QPointF> pacePoints = chartPoints(pace, kChartPoints);
    for (const QList<QPointF>* points : {&correctPoints, &pacePoints}) {
        for (const QPointF& point : *points)
            highest = std::max(highest, point.y());
    }
    // Three labels on the values, 0, the middle and the top, are all the chart's height has
    // room for.
    m_chart.showRuns(correctPoints, pacePoints,
                     runAxis(static_cast<int>(runsNewestFirst.size()), kRunTicksAtMost),
                     std::max(10.0, std::ceil(highest * 1.1 / 10) * 10), 3);
}

void StatisticsPage::showState(int codeReveals, int wordReveals, int runs)
{
    QString line;
    switch (m_store.state()) {
    case RecordsStore::State::Ready:
    case RecordsStore::State::Later:
        line = recordsLine(codeReveals, wordReveals, runs);
        break;
    case RecordsStore::State::Unreadable:
        line = tr("没有新的记录：%1").arg(m_store.problem());
        break;
    case RecordsStore::State::Damaged:
        line = tr("没有新的记录：%1可以重新开始记录，旧文件改名保留。").arg(m_store.problem());
        break;
    }
    // A notice belongs to the action that made it: the next refresh shows the records again.
    m_notice.clear();
    m_status->setText(line);
    m_status->setToolTip(line + QLatin1Char('\n') + m_store.filePath());
    m_startNew->setVisible(m_store.state() == RecordsStore::State::Damaged);
    m_clear->setEnabled(m_store.state() == RecordsStore::State::Ready);
}

// What the file holds, or the notice of the action just taken; first what keeps new records out
// of it, as the line may be cut at the page's edge.
QString StatisticsPage::recordsLine(int codeReveals, int wordReveals, int runs) const
{
    QString line;
    if (m_store.state() == RecordsStore::State::Later)
        line = tr("没有新的记录：%1").arg(m_store.problem());
    else if (m_store.droppedRecords() > 0)
        line = tr("有 %1 条记录没有保存：%2")
                   .arg(m_store.droppedRecords())
                   .arg(sentence(m_store.lastWriteFailure()));
    if (!m_notice.isEmpty())
        return line + m_notice;
    if (!QFileInfo::exists(m_store.filePath()))
        return line +
               tr("还没有记录：在“元素记忆”页随机后查看答案，或做完一次限时训练，这里就有统计。");
    return line + tr("记录保存在 %1：%2查看答案 %3 次，%4查看答案 %5 次，限时训练 %6 次。")
                      .arg(QFileInfo(m_store.filePath()).fileName(),
                           directionName(CodeTimingModel::Direction::CodeToWords))
                      .arg(codeReveals)
                      .arg(directionName(CodeTimingModel::Direction::WordToCode))
                      .arg(wordReveals)
                      .arg(runs);
}

void StatisticsPage::weightedDrawClicked(bool on)
{
    // The draw follows the choice in any case; it is remembered where the file can take it.
    m_store.setWeightedDraw(on);
    refresh();
}

void StatisticsPage::askToClear()
{
    if (!askModalBox(tr("清除记录"),
                     tr("删除全部训练记录吗？\n每个编码的用时和每次限时训练的成绩都会删除，"
                        "不能恢复。“随机时多练慢的编码”的选择保留。")))
        return;
    m_notice =
        m_store.clearRecords()
            ? tr("记录已经清除。")
            : tr("清除记录失败，什么也没有删除：%1").arg(sentence(m_store.lastWriteFailure()));
    refresh();
}

void StatisticsPage::startNewFile()
{
    m_notice = m_store.startNew() ? tr("损坏的记录文件已改名为 %1 保留，新的记录写入新文件。")
                                        .arg(QFileInfo(m_store.setAsidePath()).fileName())
                                  : QString();
    refresh();
}
