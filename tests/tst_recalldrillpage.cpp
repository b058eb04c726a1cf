/*
 * Drives the timed recall page of the main window through WindowFixture. Edit8 holds the number of
 * codes and Edit10 the seconds; Button5 draws a question and Button9 submits. Ticks are given by
 * calling Timer1Timer directly. While Timer1's tag is 1, PhaseSeconds counts up each tick until it
 * reaches the seconds read from Edit10; then the question is hidden, the answer box opens and the
 * count runs down. At zero the timer stops, the question is added under the answer, and a message
 * box recorded by the fixture gives the verdict.
 */
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/Application.h"
#include "common/Random.h"
#include "common/RandomCode.h"
#include "common/StrictToInt.h"
#include "common/TickTimer.h"
#include "common/VornTimeBox.h"
#include "pages/RecallDrill.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

#include <memory>

namespace {

// The verdicts for a right and a wrong answer, compared whole against the text of the message box.
const QString kRight = QStringLiteral("你的记忆力真超牛！");
const QString kWrong = QStringLiteral("你没有记住这些数字，要加强训练哟！");

// The exact message the strict integer conversion gives for a text that is not an integer; both
// bad counts and bad seconds are compared against it.
QString notAnInteger(const QString& text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

// The codes that the next question of `count` codes will be made of, drawn ahead from the
// same seed that the question is then drawn from.
QStringList codesFromSeed(std::uint32_t seed, int count)
{
    Randomize(seed);
    QStringList codes;
    for (int i = 0; i < count; ++i)
        codes.append(RandomCode());
    // Resetting the seed makes the page's next draw repeat these codes. A count of zero or below
    // gives an empty list.
    Randomize(seed);
    return codes;
}

} // namespace

// Each test gets a fresh window from init, already on the recall page, with the draws seeded.
class TestRecallDrillPage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void questionHoldsTheCodesDrawn_data();
    void questionHoldsTheCodesDrawn();
    void oneCodeGivesOneOrTwoDigits();
    void runWithTheDefaults();
    void emptyQuestionPassesWithAnEmptyAnswer_data();
    void emptyQuestionPassesWithAnEmptyAnswer();
    void shortTimeHidesTheQuestionAtTheFirstTick_data();
    void shortTimeHidesTheQuestionAtTheFirstTick();
    void answerIsJudgedExactly_data();
    void answerIsJudgedExactly();
    void correctStringShowsUnderALongAnswer();
    void submitInTheRecallPhaseEndsAtTheNextTick_data();
    void submitInTheRecallPhaseEndsAtTheNextTick();
    void submitWhileMemorizingSetsTheCountBack_data();
    void submitWhileMemorizingSetsTheCountBack();
    void submitWhenIdleChangesNothingVisible_data();
    void submitWhenIdleChangesNothingVisible();
    void newQuestionDuringARunStartsAgain_data();
    void newQuestionDuringARunStartsAgain();
    void loweringTheSecondsEndsTheMemorizePhase_data();
    void loweringTheSecondsEndsTheMemorizePhase();
    void secondsAreNotReadInTheRecallPhase_data();
    void secondsAreNotReadInTheRecallPhase();
    void verdictIsShownWhicheverPageIsInFront_data();
    void verdictIsShownWhicheverPageIsInFront();
    void refusedCountChangesNothing_data();
    void refusedCountChangesNothing();
    void badSecondsAreReportedOncePerText_data();
    void badSecondsAreReportedOncePerText();
    void badSecondsShowOneBoxThroughTheTimer();

private:
    TForm_main& window() { return m_fixture->window(); }
    // Controls are looked up by name: Memo1 shows the question, Memo2 takes the answer, and
    // VornTimeBox1 shows the count.
    QString clock() const { return m_fixture->control<TVornTimeBox>("VornTimeBox1")->text(); }
    QPlainTextEdit* questionBox() const { return m_fixture->control<QPlainTextEdit>("Memo1"); }
    QPlainTextEdit* answerBox() const { return m_fixture->control<QPlainTextEdit>("Memo2"); }
    // The timer runs in both phases, so only its tag tells them apart. When the timer is stopped,
    // neither holds.
    bool memorizing() { return window().Timer1->enabled() && window().Timer1->tag() == 1; }
    bool recalling() { return window().Timer1->enabled() && window().Timer1->tag() != 1; }
    void tick(int times = 1);
    void start(const QString& codes, const QString& seconds);
    void startRecall(const QString& codes, const QString& seconds);
    QStringList drillState();

    std::unique_ptr<WindowFixture> m_fixture;
};

void TestRecallDrillPage::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    // Ticks are the test's to give: the real one-second timer must never fire in between.
    window().Timer1->setInterval(24 * 3600 * 1000);
    // BitBtn3 brings the recall drill page, the third tab, to the front.
    m_fixture->click("BitBtn3");
    QCOMPARE(m_fixture->control<QTabWidget>("PageControl1")->currentIndex(), 2);
    // A fixed seed makes every question of a test repeat from run to run.
    Randomize(20240601);
}

void TestRecallDrillPage::cleanup()
{
    // Destroying the window after each test leaves nothing of a run for the next one.
    m_fixture.reset();
}

void TestRecallDrillPage::tick(int times)
{
    // Calling the slot directly makes each call exactly one second of the drill, and any exception
    // it throws reaches the test instead of passing through the timer's signal.
    for (int i = 0; i < times; ++i)
        window().Timer1Timer(nullptr);
}

void TestRecallDrillPage::start(const QString& codes, const QString& seconds)
{
    // Both boxes are typed before the press, because Button5 reads the count at that moment; the
    // seconds are read again at each memorize tick.
    m_fixture->type("Edit8", codes);
    m_fixture->type("Edit10", seconds);
    m_fixture->click("Button5");
}

// A run whose memorize phase has just ended at its first tick.
void TestRecallDrillPage::startRecall(const QString& codes, const QString& seconds)
{
    // With seconds of 1, the first tick reaches the count and opens the recall phase with one
    // second left.
    start(codes, seconds);
    tick();
    QVERIFY(recalling());
}

// Everything of the drill that a press or a tick may change.
QStringList TestRecallDrillPage::drillState()
{
    // Compared before and after a refused press. The clock is read from its box, since it only
    // changes on a tick.
    return {
        "question box: " + questionBox()->toPlainText(),
        "question: " + window().QuestionText,
        "answer box: " + answerBox()->toPlainText(),
        QStringLiteral("answer box read-only: %1").arg(answerBox()->isReadOnly()),
        QStringLiteral("count: %1").arg(window().PhaseSeconds),
        QStringLiteral("phase tag: %1").arg(window().Timer1->tag()),
        QStringLiteral("timer on: %1").arg(window().Timer1->enabled()),
        "clock: " + clock(),
    };
}

void TestRecallDrillPage::questionHoldsTheCodesDrawn_data()
{
    QTest::addColumn<QString>("countText");
    QTest::addColumn<int>("codes");

    QTest::addRow("zero") << "0" << 0;
    QTest::addRow("negative") << "-1" << 0;
    QTest::addRow("smallest int") << "-2147483648" << 0;
    QTest::addRow("one") << "1" << 1;
    QTest::addRow("default ten") << "10" << 10;
    QTest::addRow("leading blank and sign") << " +3" << 3;
    QTest::addRow("hexadecimal") << "$A" << 10;
    QTest::addRow("the most codes") << QString::number(kMaxQuestionCodes) << kMaxQuestionCodes;
}

void TestRecallDrillPage::questionHoldsTheCodesDrawn()
{
    QFETCH(QString, countText);
    QFETCH(int, codes);

    // Negative counts draw nothing, like zero. " +3" and "$A" are accepted as 3 and 10, the second
    // as hexadecimal.
    const QString expected = codesFromSeed(77, codes).join(QString());
    m_fixture->type("Edit8", countText);
    m_fixture->click("Button5");

    QCOMPARE(questionBox()->toPlainText(), expected);
    QCOMPARE(window().QuestionText, expected);
    QVERIFY(expected.size() >= codes && expected.size() <= 2 * codes);
    QCOMPARE(answerBox()->toPlainText(), QString());
    QVERIFY(answerBox()->isReadOnly());
    // Before the first tick the count is 0 and the clock shows zero, while the timer already runs
    // in the memorize phase.
    QCOMPARE(window().PhaseSeconds, 0);
    QVERIFY(memorizing());
    QCOMPARE(clock(), QString("00:00:00"));
    // Events are processed so that a message box queued by the press would be recorded before the
    // check.
    QCoreApplication::processEvents();
    QVERIFY(m_fixture->boxes().boxes().isEmpty());
}

void TestRecallDrillPage::oneCodeGivesOneOrTwoDigits()
{
    m_fixture->type("Edit8", "1");
    QSet<qsizetype> lengths;
    bool leadingZero = false;
    // With one code per question, 400 presses must yield both one-digit and two-digit codes,
    // including a leading-zero form, which comes up about once in 20 draws.
    for (int i = 0; i < 400; ++i) {
        m_fixture->click("Button5");
        const QString question = questionBox()->toPlainText();
        QVERIFY2(QRegularExpression("\\A[0-9]{1,2}\\z").match(question).hasMatch(),
                 qPrintable(question));
        lengths.insert(question.size());
        leadingZero = leadingZero || (question.size() == 2 && question.startsWith('0'));
    }
    QCOMPARE(lengths, (QSet<qsizetype>{1, 2}));
    QVERIFY(leadingZero);
}

// The run as the page's own example tells it: ten codes, a hundred seconds.
void TestRecallDrillPage::runWithTheDefaults()
{
    QCOMPARE(m_fixture->control<QLineEdit>("Edit8")->text(), QString("10"));
    QCOMPARE(m_fixture->control<QLineEdit>("Edit10")->text(), QString("100"));
    m_fixture->click("Button5");
    const QString question = window().QuestionText;

    // The memorize phase counts up: the hundredth tick reaches the 100 seconds, hides the question
    // and opens the answer box, with the clock at 1:40.
    tick();
    QCOMPARE(clock(), QString("00:00:01"));
    tick(98);
    QCOMPARE(clock(), QString("00:01:39"));
    QCOMPARE(questionBox()->toPlainText(), question);
    QVERIFY(answerBox()->isReadOnly());

    tick();
    QCOMPARE(clock(), QString("00:01:40"));
    QCOMPARE(questionBox()->toPlainText(), QString());
    QVERIFY(!answerBox()->isReadOnly());
    QVERIFY(recalling());

    // The recall phase counts down from 100, so 99 more ticks bring the clock to one second with
    // no verdict yet.
    m_fixture->type("Memo2", question);
    tick();
    QCOMPARE(clock(), QString("00:01:39"));
    tick(98);
    QCOMPARE(clock(), QString("00:00:01"));
    QVERIFY(recalling());
    QVERIFY(m_fixture->boxes().boxes().isEmpty());

    // The last tick stops the timer. The verdict is an information box, and the question is added
    // on a line under the answer.
    tick();
    QCOMPARE(clock(), QString("00:00:00"));
    QVERIFY(!window().Timer1->enabled());
    QCOMPARE(m_fixture->boxes().texts(), QStringList{kRight});
    QCOMPARE(m_fixture->boxes().boxes().first().caption, QString("提示"));
    QCOMPARE(m_fixture->boxes().boxes().first().icon, QMessageBox::Information);
    QCOMPARE(answerBox()->toPlainText(), question + "\n" + question);
}

void TestRecallDrillPage::emptyQuestionPassesWithAnEmptyAnswer_data()
{
    QTest::addColumn<QString>("countText");

    QTest::addRow("zero") << "0";
    QTest::addRow("negative") << "-5";
}

void TestRecallDrillPage::emptyQuestionPassesWithAnEmptyAnswer()
{
    QFETCH(QString, countText);

    // An empty question still runs both phases of three ticks each. The empty answer matches it,
    // and adding an empty line to an empty box leaves the box empty.
    start(countText, "3");
    QCOMPARE(questionBox()->toPlainText(), QString());
    tick(2);
    QVERIFY(memorizing());
    tick();
    QVERIFY(recalling());
    tick(2);
    QVERIFY(recalling());
    tick();
    QVERIFY(!window().Timer1->enabled());
    QCOMPARE(m_fixture->boxes().texts(), QStringList{kRight});
    QCOMPARE(answerBox()->toPlainText(), QString());
}

void TestRecallDrillPage::shortTimeHidesTheQuestionAtTheFirstTick_data()
{
    QTest::addColumn<QString>("seconds");

    QTest::addRow("one") << "1";
    QTest::addRow("zero") << "0";
    QTest::addRow("negative") << "-1";
    QTest::addRow("smallest int") << "-2147483648";
}

void TestRecallDrillPage::shortTimeHidesTheQuestionAtTheFirstTick()
{
    QFETCH(QString, seconds);

    // Any seconds of 1 or below end the memorize phase at the first tick, because the count of 1
    // already reaches them. Recall then lasts one tick, and the empty answer is judged wrong.
    start("10", seconds);
    QVERIFY(!questionBox()->toPlainText().isEmpty());
    tick();
    QCOMPARE(clock(), QString("00:00:01"));
    QCOMPARE(questionBox()->toPlainText(), QString());
    QVERIFY(!answerBox()->isReadOnly());
    QVERIFY(recalling());
    QVERIFY(m_fixture->boxes().boxes().isEmpty());

    tick();
    QCOMPARE(clock(), QString("00:00:00"));
    QVERIFY(!window().Timer1->enabled());
    QCOMPARE(m_fixture->boxes().texts(), QStringList{kWrong});
}

void TestRecallDrillPage::answerIsJudgedExactly_data()
{
    // <1> and <2> stand for the two codes of the question, in the order drawn.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("answerBoxAfter");

    QTest::addRow("exact") << "<1><2>" << kRight << "<1><2>\n<1><2>";
    QTest::addRow("trailing blank") << "<1><2> " << kWrong << "<1><2> \n<1><2>";
    QTest::addRow("trailing line break") << "<1><2>\n" << kWrong << "<1><2>\n<1><2>";
    QTest::addRow("leading blank") << " <1><2>" << kWrong << " <1><2>\n<1><2>";
    QTest::addRow("codes separated") << "<1> <2>" << kWrong << "<1> <2>\n<1><2>";
    QTest::addRow("codes on two lines") << "<1>\n<2>" << kWrong << "<1>\n<2>\n<1><2>";
    QTest::addRow("first code only") << "<1>" << kWrong << "<1>\n<1><2>";
    QTest::addRow("empty") << "" << kWrong << "<1><2>";
}

void TestRecallDrillPage::answerIsJudgedExactly()
{
    QFETCH(QString, answer);
    QFETCH(QString, verdict);
    QFETCH(QString, answerBoxAfter);

    // Seed 5 is set just before the start, so the question is these two codes run together.
    const QStringList codes = codesFromSeed(5, 2);
    const auto withCodes = [&codes](QString text) {
        return text.replace("<1>", codes[0]).replace("<2>", codes[1]);
    };
    // A count of 2 and one second: the first tick opens the recall phase with one second left, and
    // the next tick judges.
    startRecall("2", "1");
    QCOMPARE(window().QuestionText, codes.join(QString()));
    m_fixture->type("Memo2", withCodes(answer));
    QCOMPARE(answerBox()->toPlainText(), withCodes(answer));

    // The answer must equal the question character for character; a blank or line break anywhere
    // makes it wrong. The question is then added under the answer, on a new line unless the answer
    // already ends in a line break.
    tick();
    QCOMPARE(m_fixture->boxes().texts(), QStringList{verdict});
    QCOMPARE(answerBox()->toPlainText(), withCodes(answerBoxAfter));
    QVERIFY(answerBox()->isReadOnly());
    QCOMPARE(questionBox()->toPlainText(), QString());
    QVERIFY(!window().Timer1->enabled());
    QCOMPARE(clock(), QString("00:00:00"));
}

// The answer box shows three lines; after a long answer the added line is scrolled into view,
// and the answer above it keeps every character as typed, a no-break space included.
void TestRecallDrillPage::correctStringShowsUnderALongAnswer()
{
    // Forty lines are more than the box shows, so the added line must be scrolled into view.
    QStringList lines(40, QStringLiteral("0712"));
    lines.first() = QStringLiteral("07\u00a012");
    const QString answer = lines.join(QLatin1Char('\n'));
    startRecall("2", "1");
    m_fixture->type("Memo2", answer);

    tick();
    QString expected = answer + "\n" + window().QuestionText;
    // toRawText keeps the no-break space, which toPlainText would turn into a plain space. It
    // marks line breaks with paragraph separators, so the expected text uses them too.
    expected.replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
    QCOMPARE(answerBox()->document()->toRawText(), expected);
    // The box must have scrolled, and the rectangle of the text cursor, taken as the last line,
    // must lie inside the visible area.
    QVERIFY(answerBox()->verticalScrollBar()->value() > 0);
    const QRect lastLine = answerBox()->cursorRect(answerBox()->textCursor());
    QVERIFY2(answerBox()->viewport()->rect().contains(lastLine),
             qPrintable(QStringLiteral("last line at y %1, box %2 high")
                            .arg(lastLine.y())
                            .arg(answerBox()->viewport()->height())));
}

void TestRecallDrillPage::submitInTheRecallPhaseEndsAtTheNextTick_data()
{
    QTest::addColumn<int>("recallTicks");

    QTest::addRow("as soon as recall begins") << 0;
    QTest::addRow("with seconds still left") << 40;
}

void TestRecallDrillPage::submitInTheRecallPhaseEndsAtTheNextTick()
{
    QFETCH(int, recallTicks);

    // 100 ticks reach the recall phase, and 40 more leave 60 seconds on the clock.
    start("10", "100");
    tick(100 + recallTicks);
    QVERIFY(recalling());
    m_fixture->type("Memo2", window().QuestionText);
    const QString clockBefore = clock();

    // Submitting changes nothing at once: the clock and phase stay as they are until the next
    // tick, which ends the run and judges the answer.
    m_fixture->click("Button9");
    QCOMPARE(clock(), clockBefore);
    QVERIFY(recalling());
    tick();
    QCOMPARE(clock(), QString("00:00:00"));
    QVERIFY(!window().Timer1->enabled());
    QCOMPARE(m_fixture->boxes().texts(), QStringList{kRight});
}

void TestRecallDrillPage::submitWhileMemorizingSetsTheCountBack_data()
{
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<int>("ticksBefore");

    QTest::addRow("early in a long phase") << "100" << 5;
    QTest::addRow("a tick before the end") << "100" << 99;
    QTest::addRow("three seconds allowed") << "3" << 2;
    QTest::addRow("two seconds allowed") << "2" << 1;
}

void TestRecallDrillPage::submitWhileMemorizingSetsTheCountBack()
{
    QFETCH(QString, seconds);
    QFETCH(int, ticksBefore);

    const int allowed = seconds.toInt();
    start("10", seconds);
    const QString question = window().QuestionText;
    tick(ticksBefore);
    QVERIFY(memorizing());

    // Submitting while memorizing sets the count back, so the next tick shows two seconds whatever
    // the count was. With two seconds allowed, that tick already opens the recall phase.
    m_fixture->click("Button9");
    tick();
    QCOMPARE(clock(), QString("00:00:02"));
    // The question stays up until the count reaches the seconds allowed once more.
    for (int count = 3; count <= allowed; ++count) {
        QCOMPARE(questionBox()->toPlainText(), question);
        QVERIFY(memorizing());
        tick();
    }
    QVERIFY(recalling());
    QCOMPARE(questionBox()->toPlainText(), QString());
    // The recall phase then lasts the seconds allowed. The answer box was never filled, so the
    // verdict is wrong.
    tick(allowed - 1);
    QVERIFY(recalling());
    tick();
    QVERIFY(!window().Timer1->enabled());
    QCOMPARE(m_fixture->boxes().texts(), QStringList{kWrong});
}

void TestRecallDrillPage::submitWhenIdleChangesNothingVisible_data()
{
    QTest::addColumn<bool>("afterARun");

    QTest::addRow("before any run") << false;
    QTest::addRow("after a run") << true;
}

void TestRecallDrillPage::submitWhenIdleChangesNothingVisible()
{
    QFETCH(bool, afterARun);

    // After a finished run the recorded boxes are cleared, so the check below sees only what the
    // press adds.
    if (afterARun) {
        startRecall("4", "1");
        m_fixture->type("Memo2", "1234");
        tick();
        QVERIFY(!window().Timer1->enabled());
        m_fixture->boxes().clear();
    }
    const auto visible = [this] {
        return QStringList{
            questionBox()->toPlainText(),
            answerBox()->toPlainText(),
            QString::number(answerBox()->isReadOnly()),
            clock(),
            QString::number(window().Timer1->enabled()),
            m_fixture->control<QLineEdit>("Edit8")->text(),
            m_fixture->control<QLineEdit>("Edit10")->text(),
            QString::number(m_fixture->control<QTabWidget>("PageControl1")->currentIndex()),
        };
    };
    const QStringList before = visible();

    // With the timer off, the press shows nothing and changes no control.
    m_fixture->click("Button9");
    QCoreApplication::processEvents();
    QCOMPARE(visible(), before);
    QVERIFY(m_fixture->boxes().boxes().isEmpty());

    // The next question counts from zero whatever the press left behind.
    m_fixture->type("Edit10", "100");
    m_fixture->click("Button5");
    tick();
    QCOMPARE(clock(), QString("00:00:01"));
}

void TestRecallDrillPage::newQuestionDuringARunStartsAgain_data()
{
    QTest::addColumn<int>("ticksBefore");
    QTest::addColumn<QString>("clockBefore");
    QTest::addColumn<bool>("inRecall");

    // Five seconds are allowed: three ticks leave the count at 3, while six ticks reach 5, open
    // the recall phase and count down to 4.
    QTest::addRow("memorize phase") << 3 << "00:00:03" << false;
    QTest::addRow("recall phase") << 6 << "00:00:04" << true;
}

void TestRecallDrillPage::newQuestionDuringARunStartsAgain()
{
    QFETCH(int, ticksBefore);
    QFETCH(QString, clockBefore);
    QFETCH(bool, inRecall);

    start("10", "5");
    tick(ticksBefore);
    QCOMPARE(clock(), clockBefore);
    QCOMPARE(recalling(), inRecall);
    m_fixture->type("Memo2", "0712");

    // Seeding 99 here fixes the new question so it can be predicted.
    const QString next = codesFromSeed(99, 10).join(QString());
    m_fixture->click("Button5");
    QCOMPARE(questionBox()->toPlainText(), next);
    QCOMPARE(window().QuestionText, next);
    QCOMPARE(answerBox()->toPlainText(), QString());
    QVERIFY(answerBox()->isReadOnly());
    // The clock keeps its old text until the next tick, though the count is already back to zero.
    QCOMPARE(clock(), clockBefore);
    QCOMPARE(window().PhaseSeconds, 0);
    // Enabling the timer that already runs leaves it running.
    QVERIFY(memorizing());

    // The new run counts up from zero, and no verdict comes for the run it replaced.
    tick();
    QCOMPARE(clock(), QString("00:00:01"));
    QCOMPARE(questionBox()->toPlainText(), next);
    QCoreApplication::processEvents();
    QVERIFY(m_fixture->boxes().boxes().isEmpty());
}

void TestRecallDrillPage::loweringTheSecondsEndsTheMemorizePhase_data()
{
    QTest::addColumn<QString>("lowered");
    QTest::addColumn<int>("recallSeconds");

    // After 10 ticks the count is 10. Any seconds of 11 or below end the memorize phase at the
    // next tick with the count at 11, while 12 takes one more tick. The recall phase then lasts as
    // many ticks as the count it starts from.
    QTest::addRow("below the count") << "5" << 11;
    QTest::addRow("to the next count") << "11" << 11;
    QTest::addRow("one above the next count") << "12" << 12;
    QTest::addRow("zero") << "0" << 11;
    QTest::addRow("negative") << "-3" << 11;
}

void TestRecallDrillPage::loweringTheSecondsEndsTheMemorizePhase()
{
    QFETCH(QString, lowered);
    QFETCH(int, recallSeconds);

    start("10", "100");
    tick(10);
    QCOMPARE(clock(), QString("00:00:10"));
    m_fixture->type("Edit10", lowered);

    // Every tick before the count reaches the lowered seconds stays in the memorize phase.
    for (int count = 11; count < recallSeconds; ++count) {
        tick();
        QVERIFY(memorizing());
    }
    tick();
    QVERIFY(recalling());
    QCOMPARE(questionBox()->toPlainText(), QString());
    QCOMPARE(window().PhaseSeconds, recallSeconds);

    tick(recallSeconds - 1);
    QCOMPARE(clock(), QString("00:00:01"));
    QVERIFY(recalling());
    tick();
    QCOMPARE(clock(), QString("00:00:00"));
    QVERIFY(!window().Timer1->enabled());
}

void TestRecallDrillPage::secondsAreNotReadInTheRecallPhase_data()
{
    QTest::addColumn<QString>("seconds");

    QTest::addRow("no integer") << "abc";
    QTest::addRow("empty") << "";
    QTest::addRow("raised") << "1000";
    QTest::addRow("zero") << "0";
}

void TestRecallDrillPage::secondsAreNotReadInTheRecallPhase()
{
    QFETCH(QString, seconds);

    // With three seconds, the third tick opens the recall phase at 3. From then on the seconds box
    // is not read, so a bad text raises nothing and a new value does not stretch the countdown.
    start("10", "3");
    tick(3);
    QVERIFY(recalling());
    m_fixture->type("Edit10", seconds);

    tick();
    QCOMPARE(clock(), QString("00:00:02"));
    tick();
    QCOMPARE(clock(), QString("00:00:01"));
    QVERIFY(recalling());
    tick();
    QCOMPARE(clock(), QString("00:00:00"));
    QVERIFY(!window().Timer1->enabled());
    QCOMPARE(m_fixture->boxes().texts(), QStringList{kWrong});
}

void TestRecallDrillPage::verdictIsShownWhicheverPageIsInFront_data()
{
    QTest::addColumn<QString>("toolbarButton");
    QTest::addColumn<int>("page");

    QTest::addRow("code entry") << "BitBtn1" << 0;
    QTest::addRow("element drill") << "BitBtn2" << 1;
    QTest::addRow("timed recall drill") << "BitBtn3" << 2;
    QTest::addRow("mnemonic chain") << "BitBtn4" << 3;
    QTest::addRow("statistics") << "BitBtn5" << 4;
}

void TestRecallDrillPage::verdictIsShownWhicheverPageIsInFront()
{
    QFETCH(QString, toolbarButton);
    QFETCH(int, page);

    // Two seconds are allowed: the page is switched after the first tick, the second tick opens
    // the recall phase, and two more end it.
    start("10", "2");
    tick();
    // The toolbar changes only which page is in front; the timer runs on.
    m_fixture->click(qPrintable(toolbarButton));
    auto* pages = m_fixture->control<QTabWidget>("PageControl1");
    QCOMPARE(pages->currentIndex(), page);
    QVERIFY(memorizing());

    tick();
    QVERIFY(recalling());
    m_fixture->type("Memo2", window().QuestionText);
    tick(2);
    QVERIFY(!window().Timer1->enabled());
    QCOMPARE(m_fixture->boxes().texts(), QStringList{kRight});
    QCOMPARE(pages->currentIndex(), page);
}

void TestRecallDrillPage::refusedCountChangesNothing_data()
{
    QTest::addColumn<QString>("countText");
    QTest::addColumn<bool>("tooMany");
    QTest::addColumn<int>("ticksBefore");

    // Runs start with 4 codes and 5 seconds: after 2 ticks they are memorizing, and after 6 they
    // are recalling at count 4. A trailing blank, a Chinese numeral and a number beyond int are
    // refused as not integers, while counts above kMaxQuestionCodes are integers refused as too
    // many.
    const QString oneTooMany = QString::number(kMaxQuestionCodes + 1);
    QTest::addRow("word, idle") << "abc" << false << 0;
    QTest::addRow("word, memorizing") << "abc" << false << 2;
    QTest::addRow("empty, recalling") << "" << false << 6;
    QTest::addRow("trailing blank, memorizing") << "10 " << false << 2;
    QTest::addRow("Chinese, idle") << "十" << false << 0;
    QTest::addRow("beyond int, memorizing") << "2147483648" << false << 2;
    QTest::addRow("one above the most, idle") << oneTooMany << true << 0;
    QTest::addRow("one above the most, memorizing") << oneTooMany << true << 2;
    QTest::addRow("largest int, recalling") << "2147483647" << true << 6;
}

// A count the page refuses is reported, and the drill stays exactly as it was: a run under way
// goes on. A text that is no integer gets the conversion's exact message; a count that is too
// big gets a message that names it and the most the page takes.
void TestRecallDrillPage::refusedCountChangesNothing()
{
    QFETCH(QString, countText);
    QFETCH(bool, tooMany);
    QFETCH(int, ticksBefore);

    if (ticksBefore > 0) {
        start("4", "5");
        tick(ticksBefore);
        // Text typed into the answer box during the recall phase is also covered by the state
        // check.
        if (recalling())
            m_fixture->type("Memo2", "12");
    }
    const QStringList before = drillState();

    m_fixture->type("Edit8", countText);
    m_fixture->click("Button5");
    // QTRY_COMPARE waits for the box, since it may be shown after the press returns.
    QTRY_COMPARE(m_fixture->boxes().boxes().size(), 1);
    const QString shown = m_fixture->boxes().texts().first();
    if (tooMany) {
        QVERIFY2(shown.contains(QString::number(kMaxQuestionCodes)) && shown.contains(countText),
                 qPrintable(shown));
    } else {
        QCOMPARE(shown, notAnInteger(countText));
    }
    QCOMPARE(drillState(), before);

    // The run goes on: the next tick counts up in the memorize phase and down in the recall phase.
    if (ticksBefore > 0) {
        const int count = window().PhaseSeconds;
        tick();
        QCOMPARE(window().PhaseSeconds, memorizing() ? count + 1 : count - 1);
    }
}

void TestRecallDrillPage::badSecondsAreReportedOncePerText_data()
{
    // The text of the seconds box at each tick, and whether that tick reports it.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<bool>>("reported");

    QTest::addRow("same text") << QStringList{"abc", "abc", "abc", "abc"}
                               << QList<bool>{true, false, false, false};
    QTest::addRow("empty text") << QStringList{"", ""} << QList<bool>{true, false};
    QTest::addRow("another bad text") << QStringList{"abc", "abc", "x", "x", "abc"}
                                      << QList<bool>{true, false, true, false, true};
    QTest::addRow("bad again after a good one")
        << QStringList{"abc", "100", "abc"} << QList<bool>{true, false, true};
}

void TestRecallDrillPage::badSecondsAreReportedOncePerText()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<bool>, reported);

    start("10", "100");
    const QString question = window().QuestionText;
    for (int i = 0; i < texts.size(); ++i) {
        m_fixture->type("Edit10", texts[i]);
        QString failure;
        try {
            // The slot throws ConversionError for a bad seconds text at the first tick that reads
            // it, and again only after the text has changed. Meanwhile the count still rises each
            // tick and the question stays shown.
            window().Timer1Timer(nullptr);
        } catch (const ConversionError& error) {
            failure = QString::fromUtf8(error.what());
        }
        QCOMPARE(failure, reported[i] ? notAnInteger(texts[i]) : QString());
        QCOMPARE(clock(), QStringLiteral("00:00:%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        QVERIFY(memorizing());
        QCOMPARE(questionBox()->toPlainText(), question);
    }

    // A valid number applies at the very next tick.
    m_fixture->type("Edit10", QString::number(texts.size() + 1));
    tick();
    QVERIFY(recalling());
    // After n bad ticks the count is n, so seconds of n + 1 are reached by the next tick. For
    // example, four texts leave the count at 4, and "5" then opens the recall phase at 5.
    QCOMPARE(window().PhaseSeconds, texts.size() + 1);
}

void TestRecallDrillPage::badSecondsShowOneBoxThroughTheTimer()
{
    // Emitting Timer1's tick signal goes the way the real timer does, rather than calling the
    // slot. Five ticks on the same bad text give a single message box, and the count still runs.
    start("10", "abc");
    for (int i = 0; i < 5; ++i)
        emit window().Timer1->tick();
    QCOMPARE(clock(), QString("00:00:05"));
    QTRY_COMPARE(m_fixture->boxes().texts(), QStringList{notAnInteger("abc")});
    // Processing events once more lets any further box be recorded before the boxes are counted.
    QCoreApplication::processEvents();
    QCOMPARE(m_fixture->boxes().boxes().size(), 1);
    QVERIFY(memorizing());
}

// The slots run under the program's Application rather than a bare QApplication, so every window
// the fixture builds lives in it.
static int runTests(int argc, char** argv)
{
    Application app(argc, argv);
    TestRecallDrillPage test;
    return QTest::qExec(&test, argc, argv);
}
NUMEMO_TEST_RUNNER(runTests)
#include "tst_recalldrillpage.moc"
