// The timed recall drill: a question of random codes, memorized against the clock and typed
// back within the same time. Timer1's tag is the phase: 1 memorize, anything else recall.

#include "app/Unit_main.h"

#include "ui_RecallDrillPage.h"

#include "common/SecondsToClock.h"
#include "common/ShowNotice.h"
#include "common/StrictToInt.h"
#include "common/TickTimer.h"
#include "pages/DigitScore.h"
#include "pages/RecallDrill.h"
#include "pages/TrainingRecorder.h"
#include "store/RecordsStore.h"

#include <QTextCursor>

#include <algorithm>

namespace {
constexpr int kMemorizePhase = 1;
constexpr int kRecallPhase = 0;

// Adds `line` under the memo's text, leaving what the user typed exactly as it was, and scrolls
// to it so that it shows under a long answer.
void addLastLine(QPlainTextEdit* memo, const QString& line)
{
    QTextCursor end(memo->document());
    end.movePosition(QTextCursor::End);
    end.insertText(lastLineAddition(memo->toPlainText(), line));
    memo->setTextCursor(end);
    memo->ensureCursorVisible();
}
} // namespace

void TForm_main::buildRecallDrillPage()
{
    m_recallPage = std::make_unique<Ui::RecallDrillPage>();
    m_recallPage->setupUi(pageWidget(RecallDrill));
    connectClick(m_recallPage->Button5, &TForm_main::Button5Click);
    connectClick(m_recallPage->Button9, &TForm_main::Button9Click);
    connectClick(m_recallPage->Button8, &TForm_main::Button8Click);
    connectClick(m_recallPage->Button12, &TForm_main::Button12Click);
}

void TForm_main::Button5Click(QObject*)
{
    Ui::RecallDrillPage& page = recallPage();
    const int codes = strictToInt(page.Edit8->text());
    const QString question = makeQuestion(codes);
    // Emptied first: replacing a long text costs twice as much as showing it in an empty box.
    page.Memo1->clear();
    page.Memo1->setPlainText(question);
    QuestionText = question;
    page.Memo2->clear();
    page.Memo2->setExtraSelections({});
    page.Memo2->setReadOnly(true);
    m_runCodes = std::max(codes, 0);
    PhaseSeconds = 0;
    m_reportedSecondsText.reset();
    Timer1->setTag(kMemorizePhase);
    Timer1->setEnabled(true);
    m_recorder->questionShown();
}

// The seconds allowed, read afresh at every memorize tick. A text that is no integer is
// reported once; while it stays the same the run keeps counting without a new report.
std::optional<int> TForm_main::secondsAllowed()
{
    const QString text = recallPage().Edit10->text();
    try {
        const int seconds = strictToInt(text);
        m_reportedSecondsText.reset();
        return seconds;
    } catch (const ConversionError&) {
        if (m_reportedSecondsText == text)
            return std::nullopt;
        m_reportedSecondsText = text;
        throw;
    }
}

void TForm_main::Timer1Timer(QObject*)
{
    Ui::RecallDrillPage& page = recallPage();
    if (Timer1->tag() == kMemorizePhase) {
        ++PhaseSeconds;
        page.VornTimeBox1->setText(SecondsToClock(PhaseSeconds));
        const std::optional<int> allowed = secondsAllowed();
        if (allowed && PhaseSeconds >= *allowed) {
            m_runSecondsAllowed = *allowed;
            m_recorder->recallStarted();
            Timer1->setTag(kRecallPhase);
            page.Memo2->setReadOnly(false);
            page.Memo1->clear();
        }
        return;
    }
    --PhaseSeconds;
    page.VornTimeBox1->setText(SecondsToClock(PhaseSeconds));
    if (PhaseSeconds >= 1)
        return;
    Timer1->setEnabled(false);
    page.Memo2->setReadOnly(true);
    const QString answer = page.Memo2->toPlainText();
    const bool passed = answer == QuestionText;
    recordRun(answer, passed);
    markWrongDigits(answer);
    if (passed)
        ShowNotice(QStringLiteral("你的记忆力真超牛！"));
    else
        ShowNotice(QStringLiteral("你没有记住这些数字，要加强训练哟！"));
    addLastLine(page.Memo2, QuestionText);
}

void TForm_main::recordRun(const QString& answer, bool passed)
{
    TrainingRun run;
    run.codes = m_runCodes;
    run.secondsAllowed = m_runSecondsAllowed;
    run.question = QuestionText;
    run.answer = answer;
    run.passed = passed;
    m_recorder->runScored(run);
}

// The answer's wrong digits get a red background; not one character of the answer changes, so
// what the page compares and shows stays as it was.
void TForm_main::markWrongDigits(const QString& answer)
{
    QPlainTextEdit* memo = recallPage().Memo2;
    QTextCharFormat wrong;
    wrong.setBackground(QColor(255, 150, 150));
    QList<QTextEdit::ExtraSelection> marks;
    for (const TextSpan& span : scoreDigits(QuestionText, answer).wrong) {
        QTextCursor cursor(memo->document());
        cursor.setPosition(span.position);
        cursor.setPosition(span.position + span.length, QTextCursor::KeepAnchor);
        marks.append({cursor, wrong});
    }
    memo->setExtraSelections(marks);
}

void TForm_main::Button9Click(QObject*)
{
    PhaseSeconds = 1;
}
