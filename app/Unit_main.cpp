#include "Unit_main.h"

#include "ui_Unit_main.h"

#include "AdoConnection.h"
#include "AdoQuery.h"
#include "CodeTable.h"
#include "DataSource.h"
#include "FailureReport.h"
#include "Random.h"
#include "ShellOpen.h"
#include "SingleLinePaste.h"
#include "SingleLineValidator.h"
#include "SkinData.h"
#include "TickTimer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>

#include <algorithm>
#include <limits>

const QString TForm_main::kMakerAddress = QStringLiteral("https://orvane.example");

namespace {
// Where the grid sits: along the whole bottom edge of its page, at this height.
constexpr int kGridHeight = 241;
// The least room between the entry buttons and the grid in a window shorter than the layout.
constexpr int kGapAboveGrid = 8;
} // namespace

TForm_main::TForm_main(QWidget* parent)
    : TForm_main(QCoreApplication::applicationDirPath(), parent)
{
}

TForm_main::TForm_main(const QString& dataFolder, QWidget* parent)
    : QWidget(parent)
    , ADOConnection1(new AdoConnection(this))
    , ADOQuery1(new AdoQuery(this))
    , DataSource1(new DataSource(ADOQuery1, this))
    , Timer1(new TickTimer(this))
    , SkinData1(new SkinData(this))
    , ui(std::make_unique<Ui::TForm_main>())
    , m_dataFolder(dataFolder)
{
    setObjectName(QStringLiteral("Form_main"));
    ui->setupUi(this);
    setUpComponents();
    move(192, 115);
    connectHandlers();
    FormCreate(this);
}

TForm_main::~TForm_main() = default;

void TForm_main::setUpComponents()
{
    ADOConnection1->setObjectName(QStringLiteral("ADOConnection1"));
    ADOConnection1->setLoginPrompt(false);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    ADOQuery1->setConnection(ADOConnection1);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setEnabled(false);
    Timer1->setInterval(1000);

    setUpPageControl();
    setUpEditBoxesAndButtons();
    setUpLinks();
    setUpGrid();
    setUpSkin();
}

void TForm_main::setUpPageControl()
{
    ui->PageControl1->tabBar()->hide();
    // With its tabs hidden the page control has nothing to focus; as a tab stop it would catch
    // Tab after a page's last control and keep it there instead of going on to the toolbar.
    ui->PageControl1->setFocusPolicy(Qt::NoFocus);
    ui->PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
    ui->PageControl1->setCurrentIndex(1);
    sizeLabelsToText(ui->Panel1);
    sizeLabelsToText(ui->PageControl1->currentWidget());
    // A page's labels are sized when it is first shown, which spares start-up the text layout
    // of three hidden pages.
    connect(ui->PageControl1, &QTabWidget::currentChanged, this,
            [this](int page) { sizeLabelsToText(ui->PageControl1->widget(page)); });
}

void TForm_main::setUpEditBoxesAndButtons()
{
    // Edit boxes take texts of any length, as long digit strings for the chain page, on one line.
    auto* singleLine = new SingleLineValidator(this);
    auto* singleLinePaste = new SingleLinePaste(this);
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        box->setMaxLength(std::numeric_limits<int>::max());
        box->setValidator(singleLine);
        box->installEventFilter(singleLinePaste);
    }
    // A focused button is pressed by Enter as well as by Space, as users of desktop programs
    // expect.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(true);
}

void TForm_main::setUpSkin()
{
    SkinData1->setObjectName(QStringLiteral("SkinData1"));
    SkinData1->setSkinFormtype(SkinData::sfMainform);
    SkinData1->setSkinControls(
        {SkinData::xcMainMenu,    SkinData::xcPopupMenu, SkinData::xcToolbar,
         SkinData::xcControlbar,  SkinData::xcCombo,     SkinData::xcCheckBox,
         SkinData::xcRadioButton, SkinData::xcProgress,  SkinData::xcScrollbar,
         SkinData::xcEdit,        SkinData::xcButton,    SkinData::xcBitBtn,
         SkinData::xcSpeedButton, SkinData::xcSpin,      SkinData::xcPanel,
         SkinData::xcGroupBox,    SkinData::xcStatusBar, SkinData::xcTab,
         SkinData::xcTrackBar,    SkinData::xcSystemMenu});
    SkinData1->setOptions(
        {SkinData::xoPreview, SkinData::xoToolbarBK, SkinData::xoCaptionButtonHint});
    SkinData1->setDisableTag(99);
    SkinData1->setMenuUpdate(true);
    SkinData1->setMenuMerge(false);
    SkinData1->setActive(true);
}

// Labels take the size of their captions, as the layout's labels size themselves.
void TForm_main::sizeLabelsToText(QWidget* area)
{
    const QList<QLabel*> labels = area->findChildren<QLabel*>();
    for (QLabel* label : labels)
        label->adjustSize();
}

void TForm_main::setUpGrid()
{
    QTableView* grid = ui->DBGrid1;
    grid->setModel(DataSource1);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setMinimumWidth(16);
    grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->verticalHeader()->setHighlightSections(false);

    // The grid marks the shared current record, whichever page moved it; a press on a data
    // cell makes its row the current record.
    connect(DataSource1, &DataSource::currentRowChanged, this,
            &TForm_main::followGridToCurrentRecord);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded([this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid() && ADOQuery1->active() &&
                    ADOQuery1->recNo() != current.row() + 1)
                    ADOQuery1->setRecNo(current.row() + 1);
            }));
    ui->TabSheet1->installEventFilter(this);
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
}

void TForm_main::followGridToCurrentRecord(int row)
{
    QTableView* grid = ui->DBGrid1;
    if (row < 0) {
        grid->selectionModel()->clear();
        return;
    }
    const int column = grid->currentIndex().isValid() ? grid->currentIndex().column() : 0;
    const QModelIndex index = DataSource1->index(row, column);
    grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    grid->scrollTo(index);
}

// The credit line and the link take no focus; the link looks like one and opens the maker's
// web site when the mouse is released over it.
void TForm_main::setUpLinks()
{
    for (QLabel* label : {ui->Label12, ui->Label13}) {
        label->setFocusPolicy(Qt::NoFocus);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
    }
    QFont linkFont = ui->Label13->font();
    linkFont.setUnderline(true);
    ui->Label13->setFont(linkFont);
    QPalette linkPalette = ui->Label13->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    ui->Label13->setPalette(linkPalette);
    ui->Label13->setCursor(Qt::PointingHandCursor);
    ui->Label13->setAccessibleName(ui->Label13->text());
    ui->Label13->setAccessibleDescription(kMakerAddress);
    ui->Label13->installEventFilter(this);
}

bool TForm_main::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->TabSheet1 && event->type() == QEvent::Resize)
        alignGridToPageBottom();
    // The release of the left button over a data cell loads its row, wherever the press was:
    // a drag from row to row makes the row under the release current, and loads that one.
    if (watched == ui->DBGrid1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        const QModelIndex cell = ui->DBGrid1->indexAt(release->position().toPoint());
        if (release->button() == Qt::LeftButton && cell.isValid())
            guarded([this, cell] { DBGrid1CellClick(cell); })();
    }
    if (watched == ui->DBGrid1 && event->type() == QEvent::KeyPress) {
        if (const std::optional<bool> forward = tabLeavesGrid(*static_cast<QKeyEvent*>(event))) {
            focusNextPrevChild(*forward);
            return true;
        }
    }
    if (watched == ui->Label13 && event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() == Qt::LeftButton &&
            ui->Label13->rect().contains(release->position().toPoint()))
            guarded([this] { Label13Click(ui->Label13); })();
    }
    return QWidget::eventFilter(watched, event);
}

// Tab moves from cell to cell inside the grid. Tab on its last cell, Shift+Tab on its first and
// Ctrl+Tab anywhere go on to the next or previous control instead, so that the keyboard can
// leave the grid: the result says which way, or nothing when the key stays in the grid.
std::optional<bool> TForm_main::tabLeavesGrid(const QKeyEvent& key) const
{
    if (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab)
        return std::nullopt;
    const bool forward = key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier);
    if (key.modifiers() & Qt::ControlModifier)
        return forward;
    const QModelIndex current = ui->DBGrid1->currentIndex();
    const QAbstractItemModel* model = ui->DBGrid1->model();
    const bool atEdge =
        !current.isValid() || (forward ? current.row() == model->rowCount() - 1 &&
                                             current.column() == model->columnCount() - 1
                                       : current.row() == 0 && current.column() == 0);
    return atEdge ? std::optional<bool>(forward) : std::nullopt;
}

void TForm_main::alignGridToPageBottom()
{
    const QWidget* page = ui->TabSheet1;
    // In a window shorter than the layout the grid gives up height rather than cover the entry
    // boxes and their buttons.
    const int belowButtons =
        std::max(ui->Button1->geometry().bottom(), ui->Button2->geometry().bottom()) + 1 +
        kGapAboveGrid;
    const int top = std::max(page->height() - kGridHeight, belowButtons);
    ui->DBGrid1->setGeometry(0, top, page->width(), std::max(page->height() - top, 0));
}

void TForm_main::connectClick(QPushButton* button, void (TForm_main::*handler)(QObject*))
{
    connect(button, &QPushButton::clicked, this,
            guarded([this, button, handler] { (this->*handler)(button); }));
}

void TForm_main::connectHandlers()
{
    connectClick(ui->BitBtn1, &TForm_main::BitBtn1Click);
    connectClick(ui->BitBtn2, &TForm_main::BitBtn2Click);
    connectClick(ui->BitBtn3, &TForm_main::BitBtn3Click);
    connectClick(ui->BitBtn4, &TForm_main::BitBtn4Click);
    connectClick(ui->Button1, &TForm_main::Button1Click);
    connectClick(ui->Button2, &TForm_main::Button2Click);
    connectClick(ui->Button3, &TForm_main::Button3Click);
    connectClick(ui->Button4, &TForm_main::Button4Click);
    connectClick(ui->Button10, &TForm_main::Button10Click);
    connectClick(ui->Button11, &TForm_main::Button11Click);
    connectClick(ui->Button5, &TForm_main::Button5Click);
    connect(Timer1, &TickTimer::tick, this, guarded([this] { Timer1Timer(Timer1); }));
    connectClick(ui->Button9, &TForm_main::Button9Click);
    connectClick(ui->Button6, &TForm_main::Button6Click);
    connectClick(ui->Button7, &TForm_main::Button7Click);
    connectClick(ui->Button8, &TForm_main::Button8Click);
}

void TForm_main::FormCreate(QObject*)
{
    CodeTable::start(*ADOConnection1, *ADOQuery1, m_dataFolder);
    Randomize(clockSeed());
}

void TForm_main::BitBtn1Click(QObject*)
{
    ui->PageControl1->setCurrentIndex(0);
}

void TForm_main::BitBtn2Click(QObject*)
{
    ui->PageControl1->setCurrentIndex(1);
    ui->Button3->click();
}

void TForm_main::BitBtn3Click(QObject*)
{
    ui->PageControl1->setCurrentIndex(2);
}

void TForm_main::BitBtn4Click(QObject*)
{
    ui->PageControl1->setCurrentIndex(3);
}

void TForm_main::Label13Click(QObject*)
{
    ShellOpen(kMakerAddress, QString());
}
