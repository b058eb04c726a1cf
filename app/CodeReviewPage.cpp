#include "app/CodeReviewPage.h"

#include "ui_CodeReviewPage.h"

#include "pages/ReviewSession.h"
#include "pages/ReviewTexts.h"
#include "store/RecordsStore.h"

#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>

namespace {
constexpr Grade kGrades[] = {Grade::Again, Grade::Hard, Grade::Good, Grade::Easy};

void setShown(std::initializer_list<QWidget*> widgets, bool shown)
{
    for (QWidget* widget : widgets)
        widget->setVisible(shown);
}

std::optional<Grade> gradeOfKey(int key)
{
    if (key >= Qt::Key_1 && key <= Qt::Key_4)
        return static_cast<Grade>(key - Qt::Key_1 + 1);
    return std::nullopt;
}
} // namespace

CodeReviewPage::CodeReviewPage(ReviewSession& session, RecordsStore& store, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_store(store)
    , m_form(std::make_unique<Ui::CodeReviewPage>())
{
    m_form->setupUi(this);
    // The page holds the focus when no card is on show.
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName(QStringLiteral("编码复习"));
    // The texts change from card to card within the places the form gives them; the window
    // sizes its labels to their first text, which would cut the later ones short.
    for (QLabel* label : findChildren<QLabel*>())
        label->setFixedSize(label->size());
    m_nextTimeUnderCard = m_form->NextTimeLabel->pos();
    connect(m_form->RevealButton, &QPushButton::clicked, this, &CodeReviewPage::revealAnswer);
    connect(m_form->ReviewAheadButton, &QPushButton::clicked, this, &CodeReviewPage::reviewAhead);
    for (Grade grade : kGrades) {
        QPushButton* button = gradeButton(grade);
        connect(button, &QPushButton::clicked, this, [this, grade] { gradeCard(grade); });
        // Space reveals; on a grade button it would grade by accident.
        button->installEventFilter(this);
    }
    connect(m_form->NewPerDayBox, &QSpinBox::valueChanged, this, &CodeReviewPage::settingsEdited);
    connect(m_form->RetentionBox, &QDoubleSpinBox::valueChanged, this,
            &CodeReviewPage::settingsEdited);
    connect(&m_session, &ReviewSession::countsChanged, this, &CodeReviewPage::showCounts);
    connect(&m_session, &ReviewSession::dayChanged, this, &CodeReviewPage::dayBegan);
}

CodeReviewPage::~CodeReviewPage() = default;

QPushButton* CodeReviewPage::gradeButton(Grade grade) const
{
    switch (grade) {
    case Grade::Again:
        return m_form->AgainButton;
    case Grade::Hard:
        return m_form->HardButton;
    case Grade::Good:
        return m_form->GoodButton;
    case Grade::Easy:
        return m_form->EasyButton;
    }
    return nullptr;
}

void CodeReviewPage::start()
{
    const ReviewSettings& settings = m_session.settings();
    {
        const QSignalBlocker newPerDay(m_form->NewPerDayBox);
        const QSignalBlocker retention(m_form->RetentionBox);
        m_form->NewPerDayBox->setValue(settings.newPerDay);
        m_form->RetentionBox->setValue(settings.retention);
    }
    m_form->NextTimeLabel->clear();
    tellIfClockWentBack();
    showNextCard();
}

// Once a run of the program: the cards' days are the computer's to set.
void CodeReviewPage::tellIfClockWentBack()
{
    if (m_toldClockWentBack || !m_session.loaded() || !m_session.clockWentBack())
        return;
    m_toldClockWentBack = true;
    m_form->NextTimeLabel->setText(clockWentBackLine());
}

void CodeReviewPage::dayBegan()
{
    tellIfClockWentBack();
    // A card on show stays until it is graded; the day's end may have cards again.
    if (m_session.current())
        showCounts();
    else
        showNextCard();
}

void CodeReviewPage::showNextCard()
{
    if (!m_session.loaded())
        showNothing();
    else if (m_session.showNext())
        showCard();
    else
        showDayDone();
    showCounts();
}

void CodeReviewPage::showCounts()
{
    // Settings edited before they were read would overwrite the stored ones unseen.
    m_form->NewPerDayBox->setEnabled(m_session.loaded());
    m_form->RetentionBox->setEnabled(m_session.loaded());
    if (!m_session.loaded()) {
        m_form->TodayLabel->clear();
        m_form->StatusLabel->setText(m_session.loadFailure());
        return;
    }
    const ReviewDeck::Counts counts = m_session.counts();
    m_form->TodayLabel->setText(todayLine(counts.due, counts.fresh));
    m_form->StatusLabel->setText(m_store.problem());
}

void CodeReviewPage::showCard()
{
    const ReviewDeck::Card& card = *m_session.current();
    m_form->DirectionLabel->setText(directionName(card.direction));
    m_form->PromptLabel->setText(promptOf(card.code, card.direction));
    m_form->AnswerLabel->clear();
    setShown({m_form->DoneLabel, m_form->NextDueLabel, m_form->FollowingDaysLabel,
              m_form->ReviewAheadButton},
             false);
    setShown(
        {m_form->DirectionLabel, m_form->PromptLabel, m_form->AnswerLabel, m_form->RevealButton},
        true);
    m_form->NextTimeLabel->move(m_nextTimeUnderCard);
    for (Grade grade : kGrades) {
        gradeButton(grade)->setDefault(false);
        gradeButton(grade)->hide();
    }
    m_form->RevealButton->setFocus();
}

// Neither a card nor the day's end. The focus goes to the page itself, where a grading key
// changes nothing, rather than on to a setting that the key would rewrite.
void CodeReviewPage::showNothing()
{
    setFocus(Qt::OtherFocusReason);
    setShown({m_form->DirectionLabel, m_form->PromptLabel, m_form->AnswerLabel,
              m_form->RevealButton, m_form->DoneLabel, m_form->NextDueLabel,
              m_form->FollowingDaysLabel, m_form->ReviewAheadButton},
             false);
    for (Grade grade : kGrades)
        gradeButton(grade)->hide();
    // The days to come take the place under the buttons: the line about the last card goes up to
    // that of the card's direction, which no card leaves free.
    m_form->NextTimeLabel->move(m_nextTimeUnderCard.x(), m_form->DirectionLabel->y());
}

void CodeReviewPage::showDayDone()
{
    showNothing();
    const qint64 today = m_session.today();
    m_form->NextDueLabel->setText(
        nextDueLine(m_session.deck().nextDueDay(today), m_session.timeZone()));
    m_form->FollowingDaysLabel->setText(
        followingDaysText(today, m_session.deck().dueOnFollowingDays(today, kFollowingDays)));
    setShown({m_form->DoneLabel, m_form->NextDueLabel, m_form->FollowingDaysLabel}, true);
    m_form->ReviewAheadButton->setVisible(m_session.canReviewAhead());
}

void CodeReviewPage::revealAnswer()
{
    if (!m_session.current() || m_session.revealed())
        return;
    const qint64 answerMs = m_session.reveal();
    const ReviewDeck::Card& card = *m_session.current();
    m_form->AnswerLabel->setText(answerOf(card.code, card.direction));
    m_form->RevealButton->hide();
    const Grade suggested = suggestedGrade(answerMs);
    for (Grade grade : kGrades) {
        gradeButton(grade)->setDefault(grade == suggested);
        gradeButton(grade)->show();
    }
    // Enter presses the focused button: the suggested grade.
    gradeButton(suggested)->setFocus();
    showCounts();
}

void CodeReviewPage::gradeCard(Grade grade)
{
    if (!m_session.revealed())
        return;
    const ReviewSession::Graded graded = m_session.grade(grade);
    if (graded.review)
        m_form->NextTimeLabel->setText(
            nextTimeLine(graded.review->key, graded.review->intervalDays));
    else if (graded.gradedElsewhere)
        m_form->NextTimeLabel->setText(gradedElsewhereLine());
    showNextCard();
}

void CodeReviewPage::reviewAhead()
{
    m_session.reviewAhead();
    showNextCard();
}

void CodeReviewPage::settingsEdited()
{
    m_session.setSettings({m_form->NewPerDayBox->value(), m_form->RetentionBox->value()});
    // More new cards a day may end the day's end.
    if (!m_session.current())
        showNextCard();
}

void CodeReviewPage::keyPressEvent(QKeyEvent* event)
{
    if (const std::optional<Grade> grade = gradeOfKey(event->key())) {
        gradeCard(*grade);
        return;
    }
    if (event->key() == Qt::Key_Space) {
        revealAnswer();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CodeReviewPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
