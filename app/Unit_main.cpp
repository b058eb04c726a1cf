#include "app/Unit_main.h"

#include "ui_ChainPage.h"
#include "ui_CodeEntryPage.h"
#include "ui_ElementDrillPage.h"
#include "ui_RecallDrillPage.h"
#include "ui_Unit_main.h"

#include "app/CodeReviewPage.h"
#include "app/CompetitionPage.h"
#include "app/SkinData.h"
#include "app/StatisticsPage.h"
#include "common/FailureReport.h"
#include "common/Random.h"
#include "common/ShellOpen.h"
#include "common/SingleLinePaste.h"
#include "common/SingleLineValidator.h"
#include "common/TickTimer.h"
#include "pages/ReviewSession.h"
#include "pages/TrainingRecorder.h"
#include "store/AdoConnection.h"
#include "store/AdoQuery.h"
#include "store/CodeTable.h"
#include "store/DataSource.h"
#include "store/RecordsStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QMouseEvent>

#include <limits>

const QString TForm_main::kMakerAddress = QStringLiteral("https://orvane.example");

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
    , m_singleLine(new SingleLineValidator(this))
    , m_singleLinePaste(new SingleLinePaste(this))
    , ui(std::make_unique<Ui::TForm_main>())
    , m_records(new RecordsStore(dataFolder, this))
    , m_recorder(new TrainingRecorder(*m_records, this))
    , m_reviewSession(new ReviewSession(*m_records, *m_recorder, this))
    , m_dataFolder(dataFolder)
    , m_ownFiles(databaseFiles(CodeTable::filePath(dataFolder)) +
                 databaseFiles(m_records->filePath()))
{
    setObjectName(QStringLiteral("Form_main"));
    ui->setupUi(this);
    setUpComponents();
    move(192, 115);
    // Until the start-up is complete, every input of the program passes here first.
    QCoreApplication::instance()->installEventFilter(this);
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
    connect(Timer1, &TickTimer::tick, this, guarded([this] { Timer1Timer(Timer1); }));
    // The table is known to be empty or not once it is open, and stops being empty at its first
    // row, whichever page adds it.
    connect(ADOQuery1, &AdoQuery::reset, this, &TForm_main::updateEmptyTableHint);
    connect(ADOQuery1, &AdoQuery::appended, this, &TForm_main::updateEmptyTableHint);

    connectClick(ui->BitBtn1, &TForm_main::BitBtn1Click);
    connectClick(ui->BitBtn2, &TForm_main::BitBtn2Click);
    connectClick(ui->BitBtn3, &TForm_main::BitBtn3Click);
    connectClick(ui->BitBtn4, &TForm_main::BitBtn4Click);
    connectClick(ui->BitBtn5, &TForm_main::BitBtn5Click);
    setUpLinks();
    prepareControls(ui->Panel1);
    setUpSkin();
    // Whichever way a page comes to the front, its controls are there.
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, &TForm_main::pageShown);
    connect(m_reviewSession, &ReviewSession::countsChanged, this, &TForm_main::showReviewCount);
    ensurePage(static_cast<Page>(ui->PageControl1->currentIndex()));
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

// The credit line and the link take no focus; the link looks like one and opens the maker's
// web site when the mouse is released over it, or when a screen reader presses it.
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
    // A screen reader presses the link through its accessible press action
    // (app/WindowAccessibility), which activates it as a link.
    connect(ui->Label13, &QLabel::linkActivated, this,
            guarded([this] { Label13Click(ui->Label13); }));
}

namespace {
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}
} // namespace

void TForm_main::completeStartUp()
{
    if (m_startedUp)
        return;
    m_startedUp = true;
    QCoreApplication::instance()->removeEventFilter(this);
    // Decoding the icon costs about as much as a tenth of the first screen; the title bar takes
    // it a moment later.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/numemo.png")));
    guarded([this] { FormCreate(this); })();
}

// The window shows before the code table opens: opening it is the first thing after the first
// paint, so the user sees the window as soon as it can be drawn.
bool TForm_main::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Paint && !m_startedUp)
        QMetaObject::invokeMethod(this, &TForm_main::completeStartUp, Qt::QueuedConnection);
    return handled;
}

bool TForm_main::eventFilter(QObject* watched, QEvent* event)
{
    // Input that comes before the table is open waits for it, so that no handler meets a table
    // that is merely not open yet.
    if (!m_startedUp && isUserInput(event->type()))
        completeStartUp();
    if (m_entryPage && watched == pageWidget(CodeEntry) && event->type() == QEvent::Resize)
        alignGridToPageBottom();
    if (watched == ui->Label13 && event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() == Qt::LeftButton &&
            ui->Label13->rect().contains(release->position().toPoint()))
            guarded([this] { Label13Click(ui->Label13); })();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm_main::connectClick(QPushButton* button, void (TForm_main::*handler)(QObject*))
{
    connect(button, &QPushButton::clicked, this,
            guarded([this, button, handler] { (this->*handler)(button); }));
}

QWidget* TForm_main::pageWidget(Page page) const
{
    return ui->PageControl1->widget(page);
}

// How each page is built when it is first needed, and what runs each time it comes to the front.
// A new page is a new row here.
const std::array<TForm_main::PageEntry, TForm_main::PageCount> TForm_main::kPages = {{
    {&TForm_main::buildCodeEntryPage, nullptr},
    // The review count on its button follows the code table's changes.
    {&TForm_main::buildElementDrillPage, &TForm_main::elementDrillShown},
    {&TForm_main::buildRecallDrillPage, nullptr},
    {&TForm_main::buildChainPage, nullptr},
    // The records may have grown since the page was last shown.
    {&TForm_main::buildStatisticsPage, &TForm_main::refreshStatisticsPage},
    {&TForm_main::buildCompetitionPage, nullptr},
    {&TForm_main::buildCodeReviewPage, &TForm_main::codeReviewShown},
}};

bool TForm_main::pageBuilt(Page page) const
{
    return page >= 0 && page < PageCount && m_builtPages.test(page);
}

void TForm_main::ensurePage(Page page)
{
    if (page < 0 || page >= PageCount || pageBuilt(page))
        return;
    QWidget* sheet = pageWidget(page);
    // Controls made inside a page that is already on screen stay hidden until shown.
    const bool onScreen = sheet->isVisible();
    m_builtPages.set(page);
    (this->*kPages[page].build)();
    prepareControls(sheet);
    SkinData1->skinControlsOf(sheet);
    if (onScreen) {
        for (QWidget* control : sheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!control->testAttribute(Qt::WA_WState_ExplicitShowHide))
                control->show();
        }
    }
}

void TForm_main::pageShown(int index)
{
    if (index < 0 || index >= PageCount)
        return;
    const auto page = static_cast<Page>(index);
    ensurePage(page);
    if (kPages[page].shown)
        (this->*kPages[page].shown)();
}

Ui::CodeEntryPage& TForm_main::entryPage()
{
    ensurePage(CodeEntry);
    return *m_entryPage;
}

Ui::ElementDrillPage& TForm_main::drillPage()
{
    ensurePage(ElementDrill);
    return *m_drillPage;
}

Ui::RecallDrillPage& TForm_main::recallPage()
{
    ensurePage(RecallDrill);
    return *m_recallPage;
}

Ui::ChainPage& TForm_main::chainPage()
{
    ensurePage(Chain);
    return *m_chainPage;
}

// What every control of the program has, on whichever page it is built.
void TForm_main::prepareControls(QWidget* page)
{
    // Edit boxes take texts of any length, as long digit strings for the chain page, on one line.
    for (QLineEdit* box : page->findChildren<QLineEdit*>()) {
        box->setMaxLength(std::numeric_limits<int>::max());
        box->setValidator(m_singleLine);
        box->installEventFilter(m_singleLinePaste);
    }
    // A focused button is pressed by Enter as well as by Space, as users of desktop programs
    // expect.
    for (QPushButton* button : page->findChildren<QPushButton*>())
        button->setAutoDefault(true);
    // Labels take the size of their captions, as the layout's labels size themselves.
    for (QLabel* label : page->findChildren<QLabel*>())
        label->adjustSize();
}

bool TForm_main::showPage(Page page)
{
    if (page != ui->PageControl1->currentIndex() && !mayLeaveShownPage())
        return false;
    ensurePage(page);
    ui->PageControl1->setCurrentIndex(page);
    return true;
}

// Leaving the competition page abandons its attempt, which is the trainee's time.
bool TForm_main::mayLeaveShownPage()
{
    return !m_competitionPage || !m_competitionPage->isVisible() ||
           m_competitionPage->confirmLeavingPage();
}

void TForm_main::closeEvent(QCloseEvent* event)
{
    if (m_competitionPage && m_competitionPage->isVisible() &&
        !m_competitionPage->confirmClosing()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TForm_main::FormCreate(QObject*)
{
    CodeTable::start(*ADOConnection1, *ADOQuery1, m_dataFolder);
    Randomize(clockSeed());
    // The count on the drill page's review button reads the records: after the table is open,
    // so that it never holds up the first screen.
    QMetaObject::invokeMethod(this, guarded([this] { loadReviewCodes(); }), Qt::QueuedConnection);
}

void TForm_main::BitBtn1Click(QObject*)
{
    showPage(CodeEntry);
}

void TForm_main::BitBtn2Click(QObject*)
{
    if (showPage(ElementDrill))
        drillPage().Button3->click();
}

void TForm_main::BitBtn3Click(QObject*)
{
    showPage(RecallDrill);
}

void TForm_main::BitBtn4Click(QObject*)
{
    showPage(Chain);
}

void TForm_main::BitBtn5Click(QObject*)
{
    showPage(Statistics);
}

void TForm_main::Label13Click(QObject*)
{
    ShellOpen(kMakerAddress, QString());
}
