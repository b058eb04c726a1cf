/*
 * Runs one attempt of a competition number discipline at a time through the phases Idle,
 * Memorising or Listening, Recalling and Scored, and every button, tick and hide event checks
 * m_phase before it acts. A start fills the DigitGrid with random digits. For spoken numbers, the
 * panel's hooks move the page to Listening and then hand over the heard digits. Each tick shows
 * the time left and ends the phase whose time is up, and handing in scores the grid's question
 * against its answer. The scored attempt goes to the RecordsStore under the discipline's key and a
 * settings text, and the personal best and the records table are looked up by that same pair. The
 * page's choices are saved on every change and restored at construction, and m_loadingSettings
 * stops the restore from saving half-loaded values.
 */
#include "app/CompetitionPage.h"

#include "ui_CompetitionPage.h"

#include "app/DigitGrid.h"
#include "app/SpokenPanelLoader.h"
#include "common/FileChooser.h"
#include "common/ModalBox.h"
#include "common/Random.h"
#include "common/SecondsToClock.h"
#include "common/TickTimer.h"
#include "pages/CompetitionScore.h"
#include "store/CompetitionAttempt.h"
#include "store/RecordsStore.h"

#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>

#include <algorithm>

namespace {

// The names under which the page's choices are remembered in the records.
const QString kDisciplineSetting = QStringLiteral("competition.discipline");
const QString kGroupSetting = QStringLiteral("competition.group");
// Holds the custom discipline's numbers in settingsText's slash-separated form, which loadSettings
// splits back on '/'.
const QString kCustomSetting = QStringLiteral("competition.custom");
// Holds the spoken panel's settings as spokenSettingsText writes them; ensureSpokenPanel reads
// them back once the panel exists.
const QString kSpokenSetting = QStringLiteral("competition.spoken");

// The order of RecordsTable's columns; ColumnCount closes the list, so the header labels in
// setUpChoices and the cells in showRecords must keep this order and count.
enum RecordColumn { DateColumn, ScoreColumn, CorrectColumn, TimeColumn, BestColumn, ColumnCount };

// RuleBox's item indices as the code reads them: index 1 means ByDigits, and any other index means
// ByRows.
constexpr int kRuleByRows = 0;
constexpr int kRuleByDigits = 1;
constexpr int kRecordsFontPixels = 11;
constexpr int kRightColumnWidth = 200;

// Builds count characters, each picked from alphabet through Random, so a question holds only the
// discipline's alphabet; a count of zero gives an empty string.
QString randomDigits(int count, const QString& alphabet)
{
    QString digits(count, Qt::Uninitialized);
    for (QChar& digit : digits)
        digit = alphabet.at(Random(int(alphabet.size())));
    return digits;
}

// Seconds with one decimal for the result and the records, e.g. 61500 ms gives "61.5".
QString secondsText(qint64 milliseconds)
{
    return QString::number(double(milliseconds) / 1000.0, 'f', 1);
}

// What tells attempts of one discipline apart from another's with other settings.
QString settingsText(const CompetitionDiscipline& discipline)
{
    // For example "100/20/300/600/digits": digits, row length, memorising and recalling seconds,
    // then the rule. loadSettings expects exactly these five parts.
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(discipline.digits)
        .arg(discipline.rowLength)
        .arg(discipline.memoriseSeconds)
        .arg(discipline.recallSeconds)
        .arg(discipline.rule == ScoringRule::ByDigits ? QStringLiteral("digits")
                                                      : QStringLiteral("rows"));
}

// A spoken numbers trial as a discipline of the page: rows of 20, heard for its digits × pace
// (recorded as its memorising time), scored to the first mistake.
CompetitionDiscipline spokenDiscipline(const SpokenTrialSettings& settings)
{
    // Starts from the listed spoken discipline so that its row length, alphabet, rule and rows per
    // page carry over; if no listed discipline has that key, a default CompetitionDiscipline is
    // the base.
    CompetitionDiscipline discipline;
    for (const CompetitionDiscipline& listed : competitionDisciplines())
        if (listed.key == kSpokenDisciplineKey)
            discipline = listed;
    discipline.name = spokenDisciplineName(settings);
    discipline.digits = settings.digits;
    // Digits times the pace in tenths of a second, rounded up to whole seconds: 37 digits at pace
    // 13 make 481 tenths, and (481 + 9) / 10 = 49 seconds.
    discipline.memoriseSeconds = (settings.digits * settings.paceTenths + 9) / 10;
    discipline.recallSeconds = settings.recallSeconds;
    return discipline;
}

AttemptOutcome outcomeOf(const CompetitionAttempt& attempt)
{
    // Score, whether perfect, and memorising seconds: what betterOutcome is given to compare two
    // attempts.
    return {attempt.score, attempt.perfect(), double(attempt.memoriseMsUsed) / 1000.0};
}

} // namespace

// m_clock reads the page's own monotonic timer unless setClock replaces it. setUpChoices must fill
// the boxes before loadSettings can find saved items in them, and showPhase and showRecords then
// work from the restored choices.
CompetitionPage::CompetitionPage(RecordsStore& store, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::CompetitionPage>())
    , m_store(store)
    , m_timer(new TickTimer(this))
{
    ui->setupUi(this);
    // Started once, so every phase time is a difference of two readings of the same timer.
    m_monotonic.start();
    m_clock = [this] { return m_monotonic.elapsed(); };
    m_timer->setInterval(kTickMs);
    connect(m_timer, &TickTimer::tick, this, &CompetitionPage::tick);
    connect(ui->StartButton, &QPushButton::clicked, this, &CompetitionPage::startMemorising);
    connect(ui->DoneButton, &QPushButton::clicked, this, &CompetitionPage::doneClicked);
    connect(ui->SubmitButton, &QPushButton::clicked, this, &CompetitionPage::submitClicked);
    connect(ui->DigitGrid1, &DigitGrid::cursorMoved, this, &CompetitionPage::followHighlight);
    ui->RightColumn->setFixedWidth(kRightColumnWidth);
    setUpChoices();
    loadSettings();
    showPhase();
    showRecords();
}

CompetitionPage::~CompetitionPage() = default;

DigitGrid* CompetitionPage::grid() const
{
    return ui->DigitGrid1;
}

void CompetitionPage::setUpChoices()
{
    // Each discipline's key is its item data, which loadSettings matches; chosenDiscipline and
    // spokenChosen index the list by the box's position, so the two must stay in the same order.
    for (const CompetitionDiscipline& discipline : competitionDisciplines())
        ui->DisciplineBox->addItem(discipline.name, discipline.key);
    for (int size : highlightGroupSizes())
        ui->GroupSizeBox->addItem(QString::number(size), size);
    // Set before loadSettings, so this default stays when no group size was saved.
    ui->GroupSizeBox->setCurrentIndex(int(highlightGroupSizes().indexOf(kDefaultGroupSize)));
    ui->NewBestLabel->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));

    QFont small = font();
    small.setPixelSize(kRecordsFontPixels);
    ui->RecordsTable->setFont(small);
    ui->RecordsTable->setColumnCount(ColumnCount);
    ui->RecordsTable->setHorizontalHeaderLabels(
        {tr("日期"), tr("得分"), tr("正确"), tr("记忆秒"), QStringLiteral("★")});
    ui->RecordsTable->verticalHeader()->hide();
    ui->RecordsTable->horizontalHeader()->setFont(small);
    ui->RecordsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->RecordsTable->horizontalHeader()->setMinimumSectionSize(16);

    // Connected only after the items are added, so filling the boxes never reaches choiceChanged
    // and saves settings before they are loaded.
    const auto changed = [this] { choiceChanged(); };
    connect(ui->DisciplineBox, &QComboBox::currentIndexChanged, this, changed);
    connect(ui->GroupSizeBox, &QComboBox::currentIndexChanged, this, changed);
    connect(ui->RuleBox, &QComboBox::currentIndexChanged, this, changed);
    for (QSpinBox* box :
         {ui->DigitsBox, ui->RowLengthBox, ui->MemoriseSecondsBox, ui->RecallSecondsBox})
        connect(box, &QSpinBox::valueChanged, this, changed);
}

void CompetitionPage::loadSettings()
{
    // Keeps each setCurrentIndex and setValue below from reaching saveSettings, which would write
    // the custom numbers back before all of them are restored.
    m_loadingSettings = true;
    // A missing or unknown key gives -1, and the box keeps its current item.
    const int discipline = ui->DisciplineBox->findData(m_store.setting(kDisciplineSetting));
    if (discipline >= 0)
        ui->DisciplineBox->setCurrentIndex(discipline);
    const int group = ui->GroupSizeBox->findData(m_store.setting(kGroupSetting).toInt());
    if (group >= 0)
        ui->GroupSizeBox->setCurrentIndex(group);
    const QStringList custom = m_store.setting(kCustomSetting).split(QLatin1Char('/'));
    // Any text not of five parts leaves the custom boxes at their defaults; otherwise they take
    // the values customDiscipline gives for the parsed numbers.
    if (custom.size() == 5) {
        const CompetitionDiscipline kept = customDiscipline(
            custom[0].toInt(), custom[1].toInt(), custom[2].toInt(), custom[3].toInt(),
            custom[4] == QLatin1String("digits") ? ScoringRule::ByDigits : ScoringRule::ByRows);
        ui->DigitsBox->setValue(kept.digits);
        ui->RowLengthBox->setValue(kept.rowLength);
        ui->MemoriseSecondsBox->setValue(kept.memoriseSeconds);
        ui->RecallSecondsBox->setValue(kept.recallSeconds);
        ui->RuleBox->setCurrentIndex(kept.rule == ScoringRule::ByDigits ? kRuleByDigits
                                                                        : kRuleByRows);
    }
    m_loadingSettings = false;
}

void CompetitionPage::saveSettings()
{
    m_store.setSetting(kDisciplineSetting, ui->DisciplineBox->currentData().toString());
    // Saved as text and read back with toInt in loadSettings.
    m_store.setSetting(kGroupSetting, ui->GroupSizeBox->currentData().toString());
    // The custom numbers are saved whichever discipline is chosen, so they return when custom is
    // chosen again.
    const CompetitionDiscipline custom = customDiscipline(
        ui->DigitsBox->value(), ui->RowLengthBox->value(), ui->MemoriseSecondsBox->value(),
        ui->RecallSecondsBox->value(),
        ui->RuleBox->currentIndex() == kRuleByDigits ? ScoringRule::ByDigits : ScoringRule::ByRows);
    m_store.setSetting(kCustomSetting, settingsText(custom));
}

void CompetitionPage::choiceChanged()
{
    if (m_loadingSettings)
        return;
    saveSettings();
    // What the last attempt left belongs to its discipline, not to the one chosen now.
    if (m_phase == Phase::Scored) {
        m_phase = Phase::Idle;
        ui->DigitGrid1->clear();
    }
    showPhase();
    showRecords();
}

CompetitionDiscipline CompetitionPage::chosenDiscipline() const
{
    // With nothing chosen (index -1) the first listed discipline is used, so at() is never given
    // -1.
    const int index = std::max(ui->DisciplineBox->currentIndex(), 0);
    const CompetitionDiscipline& listed = competitionDisciplines().at(index);
    if (listed.key == kSpokenDisciplineKey)
        return spokenDiscipline(spokenSettings());
    if (listed.key != kCustomDisciplineKey)
        return listed;
    return customDiscipline(ui->DigitsBox->value(), ui->RowLengthBox->value(),
                            ui->MemoriseSecondsBox->value(), ui->RecallSecondsBox->value(),
                            ui->RuleBox->currentIndex() == kRuleByDigits ? ScoringRule::ByDigits
                                                                         : ScoringRule::ByRows);
}

// The controls that make sense in the phase under way; the choices wait while an attempt runs.
void CompetitionPage::showPhase()
{
    const bool running = attemptRunning();
    const bool spoken = spokenChosen();
    // Made before the visibility of the panel and its problem label is set below, and only once
    // spoken numbers are chosen.
    if (spoken)
        ensureSpokenPanel();
    ui->DisciplineBox->setEnabled(!running);
    ui->GroupSizeBox->setEnabled(!running);
    // Only the choices that apply show: the custom discipline's numbers for it alone, and no
    // highlight groups for spoken numbers, which have choices of their own on the panel and
    // nothing to memorise from.
    const bool custom = chosenDiscipline().key == kCustomDisciplineKey;
    ui->CustomGroup->setEnabled(!running && custom);
    ui->CustomGroup->setVisible(custom);
    ui->GroupSizeLabel->setVisible(!spoken);
    ui->GroupSizeBox->setVisible(!spoken);
    ui->StartButton->setVisible(!spoken);
    ui->DoneButton->setVisible(!spoken);
    if (m_spoken)
        m_spoken->widget()->setVisible(spoken && m_phase != Phase::Recalling);
    if (m_spokenProblem)
        m_spokenProblem->setVisible(spoken);
    // Nothing but the count of digits read is on screen while they are read.
    ui->GridScroll->setVisible(m_phase != Phase::Listening);
    ui->StartButton->setEnabled(!running);
    ui->DoneButton->setEnabled(m_phase == Phase::Memorising);
    ui->SubmitButton->setEnabled(m_phase == Phase::Recalling);
    // The last result stays on screen only while Scored; any other phase clears it.
    if (m_phase != Phase::Scored) {
        ui->ResultLabel->clear();
        ui->NewBestLabel->hide();
    }
    switch (m_phase) {
    case Phase::Idle:
    case Phase::Scored:
        ui->DigitGrid1->setAccessibleName(m_phase == Phase::Idle ? tr("数字") : tr("结果"));
        ui->ClockLabel->clear();
        break;
    case Phase::Memorising:
        ui->DigitGrid1->setAccessibleName(tr("记忆数字"));
        break;
    case Phase::Listening:
        ui->ClockLabel->clear();
        break;
    case Phase::Recalling:
        ui->DigitGrid1->setAccessibleName(tr("回忆"));
        break;
    }
}

qint64 CompetitionPage::elapsedInPhase() const
{
    return m_clock() - m_phaseStart;
}

int CompetitionPage::secondsLeftInPhase() const
{
    // Memorising uses its own allowance and every other phase the recall seconds; e.g. 300 s
    // allowed and 1001 ms gone leave 298999 ms, and (298999 + 999) / 1000 shows 299.
    const qint64 allowed =
        qint64(m_phase == Phase::Memorising ? m_attempt.memoriseSeconds : m_attempt.recallSeconds) *
        1000;
    const qint64 left = std::max<qint64>(allowed - elapsedInPhase(), 0);
    return int((left + 999) / 1000);
}

void CompetitionPage::showTimeLeft()
{
    // The clock reads 00:00:00 only when the time is up.
    ui->ClockLabel->setText((m_phase == Phase::Memorising ? tr("记忆剩余 %1") : tr("回忆剩余 %1"))
                                .arg(SecondsToClock(secondsLeftInPhase())));
}

void CompetitionPage::startMemorising()
{
    // A copy of the chosen discipline, so the attempt keeps the settings it began with.
    m_attempt = chosenDiscipline();
    const int groupSize = ui->GroupSizeBox->currentData().toInt();
    ui->DigitGrid1->showQuestion(randomDigits(m_attempt.digits, m_attempt.alphabet),
                                 m_attempt.rowLength, groupSize, m_attempt.rowsPerPage);
    m_phase = Phase::Memorising;
    // The phase clock starts after the grid is filled, so laying out the page is not counted as
    // memorising time.
    m_phaseStart = m_clock();
    m_memoriseMsUsed = 0;
    showPhase();
    showTimeLeft();
    m_timer->setEnabled(true);
    ui->DigitGrid1->setFocus(Qt::OtherFocusReason);
}

void CompetitionPage::finishMemorising()
{
    if (m_phase != Phase::Memorising)
        return;
    // Capped at the allowance, since the tick that ends the phase can come up to kTickMs after the
    // time runs out.
    m_memoriseMsUsed = std::min<qint64>(elapsedInPhase(), qint64(m_attempt.memoriseSeconds) * 1000);
    // The question stays in the grid for scoring; the answer starts empty.
    ui->DigitGrid1->startRecall(m_attempt.alphabet);
    m_phase = Phase::Recalling;
    m_phaseStart = m_clock();
    showPhase();
    showTimeLeft();
    ui->DigitGrid1->setFocus(Qt::OtherFocusReason);
}

void CompetitionPage::handIn()
{
    // A hand-in by the button or a test is scored with timeUp false, so no time-up notice follows.
    endRecall(false);
}

// "记完了" is one Tab and one Space away from the grid, where Space steps the highlight: ending
// early is asked first, with the time that would be given away.
void CompetitionPage::doneClicked()
{
    if (m_phase != Phase::Memorising)
        return;
    const int left = secondsLeftInPhase();
    // Minutes and seconds for the question, e.g. 125 seconds left read "02:05".
    const QString clock = QStringLiteral("%1:%2")
                              .arg(left / 60, 2, 10, QLatin1Char('0'))
                              .arg(left % 60, 2, 10, QLatin1Char('0'));
    // With the time already up there is nothing to give away, so it ends without asking, as the
    // next tick would.
    if (left == 0 || confirmEnding(tr("还剩 %1，确定结束记忆？").arg(clock)))
        finishMemorising();
}

void CompetitionPage::submitClicked()
{
    if (m_phase != Phase::Recalling)
        return;
    if (secondsLeftInPhase() == 0 || confirmEnding(tr("确定交卷？")))
        handIn();
}

// The time left is measured on each tick rather than counted in ticks, so late ticks never
// lengthen a phase; Idle, Listening and Scored ignore ticks.
void CompetitionPage::tick()
{
    if (m_phase != Phase::Memorising && m_phase != Phase::Recalling)
        return;
    showTimeLeft();
    if (secondsLeftInPhase() > 0)
        return;
    if (m_phase == Phase::Memorising)
        finishMemorising();
    else
        endRecall(true);
}

void CompetitionPage::endRecall(bool timeUp)
{
    if (m_phase != Phase::Recalling)
        return;
    // Stopped first, so no tick reaches an attempt that is already scored.
    m_timer->setEnabled(false);
    const CompetitionScore score = scoreAttempt(
        ui->DigitGrid1->question(), ui->DigitGrid1->answer(), m_attempt.rowLength, m_attempt.rule);
    ui->DigitGrid1->showResult(score.rowPoints);
    // Only under ToFirstMistake is the first wrong digit outlined; the grid drops any index
    // outside the question.
    if (m_attempt.rule == ScoringRule::ToFirstMistake)
        ui->DigitGrid1->markFirstMistake(
            int(firstMistake(ui->DigitGrid1->question(), ui->DigitGrid1->answer())));
    // Scored is set before showPhase, which would otherwise clear the result label that showResult
    // fills next.
    m_phase = Phase::Scored;
    showPhase();
    showResult(recordAttempt(score));
    showRecords();
    // The time-up notice comes last, after the result and the records are already on screen.
    if (timeUp)
        showModalBox(QMessageBox::Information, tr("提示"), tr("回忆时间到，已自动交卷。"));
}

CompetitionAttempt CompetitionPage::recordAttempt(const CompetitionScore& score)
{
    CompetitionAttempt attempt;
    attempt.when = QDateTime::currentDateTime();
    attempt.discipline = m_attempt.key;
    // A spoken attempt is filed under the settings of the trial as it was heard, kept by
    // recallSpokenTrial.
    attempt.settings = m_attempt.key == kSpokenDisciplineKey ? spokenDisciplineKey(m_spokenSettings)
                                                             : settingsText(m_attempt);
    attempt.question = ui->DigitGrid1->question();
    attempt.answer = ui->DigitGrid1->answer();
    attempt.memoriseSecondsAllowed = m_attempt.memoriseSeconds;
    attempt.memoriseMsUsed = m_memoriseMsUsed;
    attempt.recallSecondsAllowed = m_attempt.recallSeconds;
    // Capped like the memorising time, since the last tick may come after the recall time is up.
    attempt.recallMsUsed =
        std::min<qint64>(elapsedInPhase(), qint64(m_attempt.recallSeconds) * 1000);
    attempt.score = score.total;
    attempt.digitsCorrect = score.digitsCorrect;
    // Counted from the question itself, which for spoken numbers is the digits heard.
    attempt.digits = int(attempt.question.size());
    // Looked up before addAttempt, so the attempt is compared only with earlier ones.
    const std::optional<CompetitionAttempt> best =
        m_store.bestAttempt(attempt.discipline, attempt.settings);
    // An attempt that scores nothing is no record, even the first.
    attempt.newBest =
        attempt.score > 0 && (!best || betterOutcome(outcomeOf(attempt), outcomeOf(*best)));
    m_store.addAttempt(attempt);
    return attempt;
}

void CompetitionPage::showResult(const CompetitionAttempt& attempt)
{
    // A spoken trial's time was spent listening.
    const QString summary = attempt.discipline == kSpokenDisciplineKey
                                ? tr("得分 %1　正确 %2 / %3 位　听读用时 %4 秒")
                                : tr("得分 %1　正确 %2 / %3 位　记忆用时 %4 秒");
    ui->ResultLabel->setText(summary.arg(attempt.score)
                                 .arg(attempt.digitsCorrect)
                                 .arg(attempt.digits)
                                 .arg(secondsText(attempt.memoriseMsUsed)));
    // Under ToFirstMistake the score counts the digits before the first mistake, so score + 1 is
    // its place: a score of 12 out of 50 reports the 13th digit.
    if (m_attempt.rule == ScoringRule::ToFirstMistake && attempt.score < attempt.digits)
        ui->ResultLabel->setText(ui->ResultLabel->text() +
                                 tr("　第一个错在第 %1 位").arg(attempt.score + 1));
    ui->NewBestLabel->setVisible(attempt.newBest);
}

// The chosen discipline's personal best and its last attempts, newest first.
void CompetitionPage::showRecords()
{
    const CompetitionDiscipline discipline = chosenDiscipline();
    // The same settings text that recordAttempt stores, so only attempts with identical settings
    // are listed and compared.
    const QString settings = recordSettings(discipline);
    const std::optional<CompetitionAttempt> best = m_store.bestAttempt(discipline.key, settings);
    ui->BestLabel->setText(best ? tr("个人最好：得分 %1，正确 %2 位，记忆 %3 秒")
                                      .arg(best->score)
                                      .arg(best->digitsCorrect)
                                      .arg(secondsText(best->memoriseMsUsed))
                                : tr("个人最好：还没有成绩"));
    const QList<CompetitionAttempt> attempts =
        m_store.attemptsNewestFirst(discipline.key, settings, kAttemptsShown);
    // The row count is set first; each cell then gets a new item, which the table owns.
    ui->RecordsTable->setRowCount(int(attempts.size()));
    for (int row = 0; row < attempts.size(); ++row) {
        const CompetitionAttempt& attempt = attempts.at(row);
        // One string per RecordColumn, in that order; the date is shown in local time.
        const QStringList cells = {
            attempt.when.toLocalTime().toString(QStringLiteral("MM-dd HH:mm")),
            QString::number(attempt.score), QString::number(attempt.digitsCorrect),
            secondsText(attempt.memoriseMsUsed), attempt.newBest ? QStringLiteral("★") : QString()};
        for (int column = 0; column < ColumnCount; ++column)
            ui->RecordsTable->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
}

void CompetitionPage::followHighlight(const QRect& area)
{
    // A row of margin above and below, so that the rows around the highlight show too.
    const int margin = area.height();
    // Half the area's width plus 8 pixels to each side keeps the whole group, and a little beside
    // it, in view.
    ui->GridScroll->ensureVisible(area.center().x(), area.center().y(), area.width() / 2 + 8,
                                  area.height() / 2 + margin);
}

// Leaving the page (another page shown, the program closed) abandons the attempt unscored.
void CompetitionPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide, such as the window being minimised, comes from outside the program and
    // keeps the attempt; only hides the program makes abandon it.
    if (!event->spontaneous())
        abandon();
}

bool CompetitionPage::attemptRunning() const
{
    return m_phase == Phase::Memorising || m_phase == Phase::Listening ||
           m_phase == Phase::Recalling;
}

bool CompetitionPage::confirmLeavingPage()
{
    return confirmAbandoning(tr("离开本页会放弃这次尝试，确定吗？"));
}

bool CompetitionPage::confirmClosing()
{
    return confirmAbandoning(tr("关闭程序会放弃这次尝试，确定吗？"));
}

bool CompetitionPage::confirmAbandoning(const QString& question)
{
    // With no attempt running there is nothing to lose, so the answer is yes without asking.
    return !attemptRunning() || confirmEnding(question);
}

bool CompetitionPage::confirmEnding(const QString& question)
{
    const bool confirmed = confirmModalBox(tr("提示"), question);
    if (!confirmed)
        focusTheAttempt();
    return confirmed;
}

// The grid, or while the digits are read the panel's own control ("停止"), rather than the
// button or the toolbar that the question came from.
void CompetitionPage::focusTheAttempt()
{
    if (!attemptRunning())
        return;
    QWidget* place = m_phase == Phase::Listening && m_spoken ? m_spoken->widget() : ui->DigitGrid1;
    // The widget inside place that last had focus, so the keyboard goes back to the same control.
    if (QWidget* within = place->focusWidget())
        place = within;
    place->setFocus(Qt::OtherFocusReason);
}

void CompetitionPage::abandon()
{
    // The panel is told to stop; the page leaves Listening only through the listeningAbandoned
    // hook, which calls stopListening.
    if (m_phase == Phase::Listening && m_spoken) {
        m_spoken->abandon();
        return;
    }
    // Idle and Scored have nothing to abandon, so a scored result stays on screen.
    if (m_phase != Phase::Memorising && m_phase != Phase::Recalling)
        return;
    m_timer->setEnabled(false);
    m_phase = Phase::Idle;
    ui->DigitGrid1->clear();
    showPhase();
}

bool CompetitionPage::spokenChosen() const
{
    // Reads the box itself, so no spoken discipline has to be built just to test the choice.
    const int index = std::max(ui->DisciplineBox->currentIndex(), 0);
    return competitionDisciplines().at(index).key == kSpokenDisciplineKey;
}

QString CompetitionPage::recordSettings(const CompetitionDiscipline& discipline) const
{
    if (discipline.key == kSpokenDisciplineKey)
        return spokenDisciplineKey(spokenSettings());
    return settingsText(discipline);
}

SpokenTrialSettings CompetitionPage::spokenSettings() const
{
    // Default settings before the panel exists or when it could not be made.
    return m_spoken ? m_spoken->settings() : SpokenTrialSettings();
}

void CompetitionPage::ensureSpokenPanel()
{
    // Made at most once: either the panel or the label saying why there is none, so later calls
    // return at once.
    if (m_spoken || m_spokenProblem)
        return;
    SpokenPanelHooks hooks;
    hooks.drawDigits = drawSpokenDigits;
    hooks.chooseFile = chooseFile;
    hooks.listeningStarted = [this] { startListening(); };
    hooks.listeningAbandoned = [this] { stopListening(); };
    hooks.confirmStop = [this] { return confirmEnding(tr("停止会放弃这次尝试，确定吗？")); };
    // Each change on the panel is saved and switches the records shown to the trial settings now
    // chosen.
    hooks.settingsChanged = [this] {
        m_store.setSetting(kSpokenSetting, spokenSettingsText(spokenSettings()));
        showRecords();
    };
    hooks.trialHeard = [this](const SpokenTrialSettings& settings, const QString& digits) {
        recallSpokenTrial(settings, digits);
    };
    SpokenPanelLoader::Made made = SpokenPanelLoader::create(this, hooks);
    m_spoken = std::move(made.control);
    if (m_spoken) {
        // Saved settings are applied only when they parse; otherwise the panel keeps its own.
        if (const auto kept = spokenSettingsFromText(m_store.setting(kSpokenSetting)))
            m_spoken->setSettings(*kept);
    }
    QWidget* shown = m_spoken ? m_spoken->widget() : nullptr;
    // A control whose widget is null also gets the problem label.
    if (!shown) {
        m_spokenProblem = new QLabel(made.problem, this);
        m_spokenProblem->setWordWrap(true);
        m_spokenProblem->setToolTip(made.details);
        shown = m_spokenProblem;
    }
    // Spoken numbers take the place of the page of digits until the trial has been heard.
    ui->LeftColumn->insertWidget(1, shown);
    // Stretch 0 keeps the panel at its natural height and leaves the spare room to the rest of the
    // column.
    ui->LeftColumn->setStretch(1, 0);
}

void CompetitionPage::startListening()
{
    // Cleared so that no earlier page of digits stays behind while the trial is read.
    ui->DigitGrid1->clear();
    m_phase = Phase::Listening;
    showPhase();
}

void CompetitionPage::stopListening()
{
    if (m_phase != Phase::Listening)
        return;
    m_phase = Phase::Idle;
    showPhase();
}

// Every digit has been heard: the recall grid of the trial's shape, empty. The digits go into
// the grid only as the question its result is marked against; they are never shown before.
void CompetitionPage::recallSpokenTrial(const SpokenTrialSettings& settings, const QString& digits)
{
    m_spokenSettings = settings;
    m_attempt = spokenDiscipline(settings);
    // The group size box is passed, but startRecall right after sets groups of one.
    ui->DigitGrid1->showQuestion(digits, m_attempt.rowLength,
                                 ui->GroupSizeBox->currentData().toInt(), m_attempt.rowsPerPage);
    ui->DigitGrid1->startRecall(m_attempt.alphabet);
    // The memorising time recorded is the trial's computed listening time, not a measured one.
    m_memoriseMsUsed = qint64(m_attempt.memoriseSeconds) * 1000;
    m_phase = Phase::Recalling;
    // The recall time starts now, as the recall grid appears.
    m_phaseStart = m_clock();
    showPhase();
    showTimeLeft();
    m_timer->setEnabled(true);
    ui->DigitGrid1->setFocus(Qt::OtherFocusReason);
}
