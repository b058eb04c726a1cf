// The competition page in the window: whole attempts driven with a clock the test moves, by
// keyboard as a user works it, and the records they leave.

#include "ScreenReader.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "app/CompetitionPage.h"
#include "app/DigitGrid.h"
#include "store/RecordsStore.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
// Presses a key on each real message box as it shows, where its focus is, and keeps what each
// box said and which button had the focus. A box the key leaves open is closed a moment later.
class KeyOnEveryBox {
public:
    explicit KeyOnEveryBox(Qt::Key key)
    {
        // Polling every 20 ms is fast enough to catch a box soon after it shows. The timer keeps
        // firing while a modal box runs its own event loop.
        m_timer.setInterval(20);
        // The lambda captures this. The timer is a member, so it stops and is destroyed with the
        // object, and no call can reach a dead presser.
        QObject::connect(&m_timer, &QTimer::timeout, [this, key] { pressOnOpenBox(key); });
        m_timer.start();
    }
    // Each entry reads as the box text, an arrow, and then the focused button's text, or "?" when
    // the focus is not on a push button. The entry "left open" follows when the key did not get
    // rid of the box.
    QStringList seen() const { return m_seen; }

private:
    // This acts only on a QMessageBox that is the active modal widget. It acts once per box, so a
    // box the key leaves open is not pressed again on every later tick.
    void pressOnOpenBox(Qt::Key key)
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Comparing against a QPointer is safe after the previous box is deleted, because the
        // pointer then reads as null and the new box counts as unhandled.
        if (!box || box == m_pressed)
            return;
        m_pressed = box;
        // When nothing inside the box holds the focus, the key goes to the box itself, as it would
        // from a real keyboard.
        QWidget* focused = box->focusWidget() ? box->focusWidget() : box;
        const auto* button = qobject_cast<QPushButton*>(focused);
        m_seen.append(box->text() + " → " + (button ? button->text() : QStringLiteral("?")));
        // The key goes where the focus is rather than to a chosen button. This lets the test see
        // what a stray Space, Return or Escape does to the box as it opens.
        QTest::keyClick(focused, key);
        // The shot is tied to the box as its context, so it runs only if the box still exists
        // after 500 ms. Rejecting the box ends its modal loop, so a test where the key failed
        // still finishes instead of hanging.
        QTimer::singleShot(500, box, [this, box] {
            m_seen.append(QStringLiteral("left open"));
            box->reject();
        });
    }

    QTimer m_timer;
    // This guards the once-per-box rule. It holds the last box handled and becomes null when that
    // box is destroyed.
    QPointer<QMessageBox> m_pressed;
    QStringList m_seen;
};

// The ways of ending an attempt early, or of leaving it.
enum class Ending { Done, Submit, LeavePage, CloseWindow };
} // namespace

// Both types are declared as metatypes so the data-driven test can store them in QTest columns and
// read them back with QFETCH.
Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(CompetitionPage::Phase)

class TestCompetitionPage : public QObject {
    Q_OBJECT

private slots:
    // A fresh window fixture for each test function means no attempt, box answer or setting
    // carries over from an earlier test.
    void init();
    // Dropping the fixture destroys the window and its page, so m_page is stale from here on until
    // init clears it.
    void cleanup();

    void buttonBesideHelpShowsThePage();
    void offersTheDisciplinesInOrder();
    void aNewDisciplineStartsClean();
    void everyControlHasAnAccessibleName();
    void fullAttemptIsScoredMarkedAndRecorded();
    void timeRunningOutEndsEachPhase();
    void onlyABetterAttemptIsANewBest();
    void leavingThePageAbandonsTheAttempt();
    void choicesAreRememberedBetweenRuns();
    void wholeAttemptByKeyboard();
    void viewFollowsTheHighlight();
    void endingEarlyOrLeavingAsksFirst_data();
    void endingEarlyOrLeavingAsksFirst();
    void spaceOrEnterOnTheQuestionKeepsTheAttempt_data();
    void spaceOrEnterOnTheQuestionKeepsTheAttempt();
    void tabToTheButtonsAndBackKeepsTheHighlightInView();

private:
    // This shows the page through the same two clicks a user makes. It installs the test clock,
    // and it returns null when no page was built so callers can QVERIFY it.
    CompetitionPage* openPage();
    // Controls are looked up by object name. A missing one stops the whole run with qFatal rather
    // than letting a null pointer crash a later call.
    template <typename T> T* pageControl(const char* name) const
    {
        T* found = m_page->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("the page has no control %s", name);
        return found;
    }
    void chooseCustom(int digits, int rowLength, int memoriseSeconds, int recallSeconds);
    // The page sees time move only here. The fake clock jumps first, then tick runs once, so every
    // phase change happens at an exact, chosen millisecond.
    void advance(qint64 milliseconds);
    QString clockText() const { return pageControl<QLabel>("ClockLabel")->text(); }
    QVariant recorded(const QString& statement) const;
    bool highlightInView() const;
    void end(Ending ending);

    std::unique_ptr<WindowFixture> f;
    CompetitionPage* m_page = nullptr;
    // The page reads elapsed time as differences from this fake clock, so the starting value only
    // needs to be fixed. For example, advance(12500) after a 60 s start leaves 47.5 s.
    qint64 m_now = 1000000;
};

void TestCompetitionPage::init()
{
    f = std::make_unique<WindowFixture>();
    m_page = nullptr;
}

void TestCompetitionPage::cleanup()
{
    f.reset();
}

CompetitionPage* TestCompetitionPage::openPage()
{
    f->click(Control::kTrainingPage);
    // "Button12" is the "比赛项目" button beside "帮助". The first test checks its text and place.
    f->click("Button12");
    m_page = f->window().findChild<CompetitionPage*>();
    if (m_page)
        m_page->setClock([this] { return m_now; });
    return m_page;
}

void TestCompetitionPage::chooseCustom(int digits, int rowLength, int memoriseSeconds,
                                       int recallSeconds)
{
    auto* disciplines = pageControl<QComboBox>("DisciplineBox");
    // The entry is found by its text. In the listed order it is index 7, the only one that shows
    // the custom settings.
    disciplines->setCurrentIndex(disciplines->findText(QStringLiteral("自定义")));
    pageControl<QSpinBox>("DigitsBox")->setValue(digits);
    pageControl<QSpinBox>("RowLengthBox")->setValue(rowLength);
    pageControl<QSpinBox>("MemoriseSecondsBox")->setValue(memoriseSeconds);
    pageControl<QSpinBox>("RecallSecondsBox")->setValue(recallSeconds);
}

void TestCompetitionPage::advance(qint64 milliseconds)
{
    m_now += milliseconds;
    m_page->tick();
}

// This opens a second connection named "peek" to the records file in the fixture's folder. It
// returns the first column of the first row, or an invalid QVariant when the file does not open,
// the statement fails or there is no row.
QVariant TestCompetitionPage::recorded(const QString& statement) const
{
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "peek");
        db.setDatabaseName(QDir(f->folder()).filePath(RecordsStore::fileName()));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(statement) && query.next())
                value = query.value(0);
        }
    }
    // Removing the connection each time lets the next call add "peek" again without a
    // duplicate-name warning.
    QSqlDatabase::removeDatabase("peek");
    return value;
}

// The grid's highlight lies wholly within what the scroll area shows.
bool TestCompetitionPage::highlightInView() const
{
    auto* scroll = pageControl<QScrollArea>("GridScroll");
    // The shown rectangle is the viewport's size placed at the scroll bars' current values, which
    // puts it in the grid's coordinates. There it can be compared with the highlighted cell's
    // rectangle.
    const QRect shown(
        QPoint(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value()),
        scroll->viewport()->size());
    return shown.contains(m_page->grid()->cellRect(m_page->grid()->cursor()));
}

// Done and Submit are pressed with the mouse, leaving clicks the entry page's control, and closing
// asks the window to close. In every case the page gets the chance to ask first.
void TestCompetitionPage::end(Ending ending)
{
    switch (ending) {
    case Ending::Done:
        QTest::mouseClick(pageControl<QPushButton>("DoneButton"), Qt::LeftButton);
        break;
    case Ending::Submit:
        QTest::mouseClick(pageControl<QPushButton>("SubmitButton"), Qt::LeftButton);
        break;
    case Ending::LeavePage:
        f->click(Control::kEntryPage);
        break;
    case Ending::CloseWindow:
        // close() sends a close event that can be refused, so the window stays visible when the
        // question is declined.
        f->window().close();
        break;
    }
}

// "比赛项目" sits right of "帮助" on its row, as large as it, next after it in the tab order, and
// builds the page when it first shows it.
void TestCompetitionPage::buttonBesideHelpShowsThePage()
{
    f->click(Control::kTrainingPage);
    auto* help = f->control<QPushButton>(Control::kHelp);
    auto* button = f->control<QPushButton>("Button12");
    QCOMPARE(button->text(), QStringLiteral("比赛项目"));
    QCOMPARE(button->accessibleName(), QStringLiteral("比赛项目"));
    QCOMPARE(button->size(), help->size());
    QCOMPARE(button->y(), help->y());
    QVERIFY(button->x() > help->geometry().right());
    QCOMPARE(help->nextInFocusChain(), button);
    // The page is built lazily. Showing the training page is not enough; only the first click on
    // the button builds it.
    QVERIFY(!f->window().pageBuilt(TForm_main::Competition));

    QVERIFY(openPage());
    QVERIFY(f->window().pageBuilt(TForm_main::Competition));
    // Tab index 5 of the main tab widget is the competition page.
    QCOMPARE(f->control<QTabWidget>("PageControl1")->currentIndex(), 5);
    QVERIFY(m_page->isVisible());
    QVERIFY(m_page->grid()->isVisible());
}

void TestCompetitionPage::offersTheDisciplinesInOrder()
{
    openPage();
    auto* disciplines = pageControl<QComboBox>("DisciplineBox");
    QStringList names;
    for (int index = 0; index < disciplines->count(); ++index)
        names.append(disciplines->itemText(index));
    QCOMPARE(names, (QStringList{"5 分钟数字", "15 分钟数字", "30 分钟数字", "60 分钟数字",
                                 "一分钟 80 位", "30 分钟二进制", "听记数字", "自定义"}));
    auto* groups = pageControl<QComboBox>("GroupSizeBox");
    // The default group size is 2, out of five choices.
    QCOMPARE(groups->currentText(), QStringLiteral("2"));
    QCOMPARE(groups->count(), 5);
    // The trainee's own settings show only for the trainee's own discipline.
    QVERIFY(!pageControl<QWidget>("CustomGroup")->isVisible());
    disciplines->setCurrentIndex(7);
    QVERIFY(pageControl<QWidget>("CustomGroup")->isVisible());
    QVERIFY(pageControl<QWidget>("CustomGroup")->isEnabled());

    // Index 5 is "30 分钟二进制". It gives 7500 digits in rows of 30, which is 250 rows.
    disciplines->setCurrentIndex(5);
    m_page->startMemorising();
    QCOMPARE(m_page->grid()->question().size(), 7500);
    QCOMPARE(m_page->grid()->shape().rowLength, 30);
    for (QChar digit : m_page->grid()->question())
        QVERIFY(digit == u'0' || digit == u'1');
    // Its recall takes 0 and 1 alone.
    m_page->finishMemorising();
    // In recall the binary grid drops 2 and 9. Only 1 and 0 fill cells, so the answer starts "10"
    // followed by blanks, and the cursor sits on cell 2.
    QTest::keyClicks(m_page->grid(), QStringLiteral("2190"));
    QCOMPARE(m_page->grid()->answer().left(4), QStringLiteral("10  "));
    QCOMPARE(m_page->grid()->cursor(), 2);
}

// The grid and the result of an attempt go with its discipline: the next one starts clean.
void TestCompetitionPage::aNewDisciplineStartsClean()
{
    openPage();
    chooseCustom(20, 10, 60, 60);
    // This snapshot of what a screen reader would read before the attempt is compared later with
    // the scored and the cleared states.
    const ScreenReaderView idle(m_page);
    m_page->startMemorising();
    m_page->finishMemorising();
    // Pasting the whole question is a perfect answer. Twenty digits all right score 20, which is a
    // first and therefore new best.
    m_page->grid()->pasteDigits(m_page->grid()->question());
    m_page->handIn();
    QVERIFY(pageControl<QLabel>("NewBestLabel")->isVisible());
    QVERIFY(pageControl<QLabel>("BestLabel")->text().contains("得分 20"));
    const ScreenReaderView scored(m_page);

    // Index 4 is "一分钟 80 位". Switching to it must clear the grid, the result and the best shown
    // for the custom discipline.
    pageControl<QComboBox>("DisciplineBox")->setCurrentIndex(4);
    // Every text that changed on the way is read out as it stands.
    const QStringList misread = ScreenReaderView::misread(idle, scored) +
                                ScreenReaderView::misread(scored, ScreenReaderView(m_page));
    QVERIFY2(misread.isEmpty(), qPrintable(misread.join('\n')));
    QCOMPARE(m_page->phase(), CompetitionPage::Phase::Idle);
    QCOMPARE(m_page->grid()->mode(), DigitGrid::Mode::Empty);
    QVERIFY(pageControl<QLabel>("ResultLabel")->text().isEmpty());
    QVERIFY(!pageControl<QLabel>("NewBestLabel")->isVisible());
    QCOMPARE(pageControl<QLabel>("BestLabel")->text(), QStringLiteral("个人最好：还没有成绩"));
    QVERIFY(!pageControl<QWidget>("CustomGroup")->isVisible());
}

void TestCompetitionPage::everyControlHasAnAccessibleName()
{
    openPage();
    // Widgets that never take focus, scroll bars, Qt's internal "qt_" children and controls hidden
    // on the page are skipped. Every other control must carry an accessible name.
    for (QWidget* control : m_page->findChildren<QWidget*>()) {
        if (control->focusPolicy() == Qt::NoFocus || qobject_cast<QScrollBar*>(control) ||
            control->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (!control->isVisibleTo(m_page))
            continue;
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    }
    // Labels read as their texts; the clock says what it counts in its description.
    QCOMPARE(pageControl<QLabel>("ClockLabel")->accessibleDescription(),
             QStringLiteral("剩余时间"));
    QCOMPARE(pageControl<QTableWidget>("RecordsTable")->accessibleName(), QStringLiteral("成绩"));
    QCOMPARE(pageControl<QSpinBox>("DigitsBox")->accessibleName(), QStringLiteral("位数"));
}

// 45 digits in rows of 40: the first row with one wrong digit scores half, the second (five
// digits) with one blank cell half of five rounded up.
void TestCompetitionPage::fullAttemptIsScoredMarkedAndRecorded()
{
    openPage();
    // 45 digits in rows of 40 make two rows, the second holding digits 40 to 44. Memorising is
    // allowed 60 s and recall 120 s.
    chooseCustom(45, 40, 60, 120);
    // Clearing the recorded box texts means the final comparison holds only the questions this
    // attempt asked.
    f->boxes().clear();
    pageControl<QPushButton>("StartButton")->click();
    DigitGrid* grid = m_page->grid();
    QCOMPARE(m_page->phase(), CompetitionPage::Phase::Memorising);
    QCOMPARE(grid->mode(), DigitGrid::Mode::Memorise);
    const QString question = grid->question();
    QCOMPARE(question.size(), 45);
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(clockText(), QStringLiteral("记忆剩余 00:01:00"));
    QCOMPARE(grid->accessibleName(), QStringLiteral("记忆数字"));
    QVERIFY(grid->hasFocus());

    // 12.5 s gone leaves 47.5 s, and the clock shows 00:00:48, so remaining time is rounded up to
    // the whole second.
    advance(12500);
    QCOMPARE(clockText(), QStringLiteral("记忆剩余 00:00:48"));
    // This queues a yes for the question that ending memorising early asks.
    f->boxes().answerNextQuestion(true);
    pageControl<QPushButton>("DoneButton")->click();
    QCOMPARE(m_page->phase(), CompetitionPage::Phase::Recalling);
    QCOMPARE(grid->mode(), DigitGrid::Mode::Recall);
    QCOMPARE(grid->answer(), QString(45, u' '));
    QCOMPARE(clockText(), QStringLiteral("回忆剩余 00:02:00"));
    QCOMPARE(grid->accessibleName(), QStringLiteral("回忆"));

    // Digit 42 is skipped with Right and left blank. Digit 3 is typed one higher, wrapping 9 to 0
    // (a 7 becomes 8), so it is wrong. Every other digit is typed right.
    for (int index = 0; index < question.size(); ++index) {
        if (index == 42) {
            QTest::keyClick(grid, Qt::Key_Right);
            continue;
        }
        const QChar right = question.at(index);
        const QChar typed = index == 3 ? QChar(u'0' + (right.digitValue() + 1) % 10) : right;
        QTest::keyClicks(grid, QString(typed));
    }
    // Recall takes 30 s of its 120 s. That becomes recall_ms 30000 in the record.
    advance(30000);
    f->boxes().answerNextQuestion(true);
    pageControl<QPushButton>("SubmitButton")->click();

    QCOMPARE(m_page->phase(), CompetitionPage::Phase::Scored);
    QCOMPARE(grid->mode(), DigitGrid::Mode::Result);
    // Row one has 40 cells with one wrong, so it scores half of 40, which is 20. Row two has 5
    // cells with one blank, so it scores half of 5 rounded up, which is 3. The total is 23, with
    // 43 of 45 digits right.
    QCOMPARE(grid->rowPoints(), (QList<int>{20, 3}));
    for (int index = 0; index < 45; ++index) {
        const DigitGrid::CellMark expected = index == 3    ? DigitGrid::CellMark::Wrong
                                             : index == 42 ? DigitGrid::CellMark::Blank
                                                           : DigitGrid::CellMark::Right;
        QCOMPARE(grid->markOf(index), expected);
    }
    QCOMPARE(pageControl<QLabel>("ResultLabel")->text(),
             QStringLiteral("得分 23　正确 43 / 45 位　记忆用时 12.5 秒"));
    QVERIFY(pageControl<QLabel>("NewBestLabel")->isVisible());
    // Ending each phase early was asked, and nothing else.
    QCOMPARE(f->boxes().texts(), (QStringList{"还剩 00:48，确定结束记忆？", "确定交卷？"}));
    auto* table = pageControl<QTableWidget>("RecordsTable");
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("23"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("43"));
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("12.5"));
    // The star in column 4 marks a new best. This is the first attempt, so it gets one.
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("★"));
    QCOMPARE(pageControl<QLabel>("BestLabel")->text(),
             QStringLiteral("个人最好：得分 23，正确 43 位，记忆 12.5 秒"));

    QCOMPARE(recorded("select count(*) from competition_attempt").toInt(), 1);
    // The columns are joined with spaces to check them all at once. The settings text holds
    // digits, row length, memorise seconds, recall seconds and the rule, followed by score 23, 43
    // right, 60 s allowed, 12500 ms used, 120 s allowed, 30000 ms used and new best 1.
    QCOMPARE(recorded("select discipline || ' ' || settings || ' ' || score || ' ' ||"
                      " digits_correct || ' ' || memorise_allowed || ' ' || memorise_ms || ' ' ||"
                      " recall_allowed || ' ' || recall_ms || ' ' || new_best"
                      " from competition_attempt")
                 .toString(),
             QStringLiteral("custom 45/40/60/120/rows 23 43 60 12500 120 30000 1"));
    QCOMPARE(recorded("select question from competition_attempt").toString(), question);
    QCOMPARE(recorded("select answer from competition_attempt").toString(), grid->answer());
}

void TestCompetitionPage::timeRunningOutEndsEachPhase()
{
    openPage();
    // Memorising is allowed 5 s and recall 10 s, so each phase can be run to its last millisecond.
    chooseCustom(20, 10, 5, 10);
    f->boxes().clear();
    m_page->startMemorising();
    // After 4999 ms, 1 ms is left, which shows as 00:00:01 when rounded up. The next millisecond
    // ends memorising without asking anything.
    advance(4999);
    QCOMPARE(m_page->phase(), CompetitionPage::Phase::Memorising);
    QCOMPARE(clockText(), QStringLiteral("记忆剩余 00:00:01"));
    advance(1);
    QCOMPARE(m_page->phase(), CompetitionPage::Phase::Recalling);
    // Only the first row of ten is typed. Row one is then perfect and row two empty, giving score
    // 10 and 10 of 20 right.
    QTest::keyClicks(m_page->grid(), m_page->grid()->question().left(10));
    advance(9000);
    QCOMPARE(m_page->phase(), CompetitionPage::Phase::Recalling);
    // At 9 s into recall no question or notice has shown. The single notice comes only when the
    // time is up.
    QVERIFY(f->boxes().texts().isEmpty());
    advance(1000);
    QCOMPARE(m_page->phase(), CompetitionPage::Phase::Scored);
    QCOMPARE(f->boxes().texts(), QStringList{"回忆时间到，已自动交卷。"});
    QCOMPARE(pageControl<QLabel>("ResultLabel")->text(),
             QStringLiteral("得分 10　正确 10 / 20 位　记忆用时 5.0 秒"));
    QCOMPARE(recorded("select recall_ms from competition_attempt").toInt(), 10000);
}

// By digits, among perfect recalls the faster is the better result.
void TestCompetitionPage::onlyABetterAttemptIsANewBest()
{
    openPage();
    chooseCustom(12, 10, 60, 60);
    // Index 1 is the by-digit rule, "按位". Under it more right digits win, and among equal counts
    // the shorter memorise time wins.
    pageControl<QComboBox>("RuleBox")->setCurrentIndex(1);
    // One whole attempt: memorise for the given time, paste the first rightDigits digits of the
    // question, hand in, and report whether it was marked a new best.
    const auto attempt = [this](qint64 memoriseMs, int rightDigits) {
        m_page->startMemorising();
        const QString question = m_page->grid()->question();
        advance(memoriseMs);
        m_page->finishMemorising();
        m_page->grid()->pasteDigits(question.left(rightDigits));
        m_page->handIn();
        return pageControl<QLabel>("NewBestLabel")->isVisible();
    };
    // The sequence is 12 in 30 s (first, so best), 11 in 20 s (fewer digits, speed is no help), 12
    // in 31 s (slower) and 12 in 25 s (faster, so best).
    QVERIFY(attempt(30000, 12));
    QVERIFY(!attempt(20000, 11));
    QVERIFY(!attempt(31000, 12));
    QVERIFY(attempt(25000, 12));
    auto* table = pageControl<QTableWidget>("RecordsTable");
    QCOMPARE(table->rowCount(), 4);
    QStringList stars;
    for (int row = 0; row < 4; ++row)
        stars.append(table->item(row, 4)->text());
    QCOMPARE(stars, (QStringList{"★", "", "", "★"}));
    QCOMPARE(pageControl<QLabel>("BestLabel")->text(),
             QStringLiteral("个人最好：得分 12，正确 12 位，记忆 25.0 秒"));
    // Another discipline has bests of its own.
    pageControl<QComboBox>("DisciplineBox")->setCurrentIndex(0);
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(pageControl<QLabel>("BestLabel")->text(), QStringLiteral("个人最好：还没有成绩"));
}

void TestCompetitionPage::leavingThePageAbandonsTheAttempt()
{
    openPage();
    chooseCustom(20, 10, 60, 60);
    m_page->startMemorising();
    f->boxes().clear();
    f->boxes().answerNextQuestion(true);
    // Leaving mid-memorise asks once. On yes the attempt is dropped to Idle without being
    // recorded.
    f->click(Control::kEntryPage);
    QCOMPARE(f->boxes().texts(), QStringList{"离开本页会放弃这次尝试，确定吗？"});
    QCOMPARE(m_page->phase(), CompetitionPage::Phase::Idle);
    // Coming back through the button shows an empty grid, Start enabled, Submit disabled and a
    // hint that the attempt did not count.
    f->click(Control::kTrainingPage);
    f->click("Button12");
    QCOMPARE(m_page->grid()->mode(), DigitGrid::Mode::Empty);
    QVERIFY(pageControl<QPushButton>("StartButton")->isEnabled());
    QVERIFY(!pageControl<QPushButton>("SubmitButton")->isEnabled());
    QCOMPARE(recorded("select count(*) from competition_attempt").toInt(), 0);
    QVERIFY(pageControl<QLabel>("HintLabel")->text().contains(QStringLiteral("不计分")));
}

void TestCompetitionPage::choicesAreRememberedBetweenRuns()
{
    openPage();
    chooseCustom(45, 30, 70, 140);
    pageControl<QComboBox>("RuleBox")->setCurrentIndex(1);
    pageControl<QComboBox>("GroupSizeBox")->setCurrentIndex(4);
    // The restart brings the window up again. Each choice made before it must come back as it was.
    f->restart();
    openPage();
    QCOMPARE(pageControl<QComboBox>("DisciplineBox")->currentText(), QStringLiteral("自定义"));
    QCOMPARE(pageControl<QComboBox>("GroupSizeBox")->currentText(), QStringLiteral("6"));
    QCOMPARE(pageControl<QSpinBox>("DigitsBox")->value(), 45);
    QCOMPARE(pageControl<QSpinBox>("RowLengthBox")->value(), 30);
    QCOMPARE(pageControl<QSpinBox>("MemoriseSecondsBox")->value(), 70);
    QCOMPARE(pageControl<QSpinBox>("RecallSecondsBox")->value(), 140);
    QCOMPARE(pageControl<QComboBox>("RuleBox")->currentText(), QStringLiteral("按位"));
}

// Start, step, end memorising, write, hand in: keys alone, Tab going from the grid to the
// button of the phase under way.
void TestCompetitionPage::wholeAttemptByKeyboard()
{
    openPage();
    chooseCustom(10, 10, 60, 60);
    auto* start = pageControl<QPushButton>("StartButton");
    // Focus is set through the event loop, so the test waits for it before pressing Space.
    start->setFocus();
    QTRY_VERIFY(start->hasFocus());
    QTest::keyClick(start, Qt::Key_Space);
    DigitGrid* grid = m_page->grid();
    QTRY_VERIFY(grid->hasFocus());
    // In memorising, Space moves the highlight from cell 0 to cell 2, the same two cells as the
    // default group size.
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(grid->cursor(), 2);
    const QString question = grid->question();
    // Tab from the grid reaches the button of the phase under way, here "记完了".
    QTest::keyClick(grid, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("DoneButton"));
    f->boxes().answerNextQuestion(true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(m_page->phase(), CompetitionPage::Phase::Recalling);
    QTRY_VERIFY(grid->hasFocus());
    // Typing the whole question is a perfect recall of 10 digits, so the result starts with score
    // 10.
    QTest::keyClicks(grid, question);
    QTest::keyClick(grid, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("SubmitButton"));
    f->boxes().answerNextQuestion(true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(m_page->phase(), CompetitionPage::Phase::Scored);
    QVERIFY(pageControl<QLabel>("ResultLabel")->text().startsWith(QStringLiteral("得分 10")));
}

void TestCompetitionPage::viewFollowsTheHighlight()
{
    openPage();
    // Index 3, "60 分钟数字", lays out 125 rows of 40, so most rows lie outside the view at the start.
    pageControl<QComboBox>("DisciplineBox")->setCurrentIndex(3);
    m_page->startMemorising();
    DigitGrid* grid = m_page->grid();
    QCOMPARE(grid->rowCount(), 125);
    auto* scroll = pageControl<QScrollArea>("GridScroll");
    QCOMPARE(scroll->verticalScrollBar()->value(), 0);
    QTest::keyClick(grid, Qt::Key_PageDown);
    // Here PageDown took the cursor to row 25, and End to column 38. In steps of two, 38 is the
    // start of the row's last pair.
    QTest::keyClick(grid, Qt::Key_End);
    QCOMPARE(grid->cursor(), 25 * 40 + 38);
    QVERIFY(highlightInView());
}

void TestCompetitionPage::endingEarlyOrLeavingAsksFirst_data()
{
    // A row chooses the phase the attempt is in, the way of ending it, the question expected, and
    // the phase after a yes.
    QTest::addColumn<bool>("recalling");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QString>("question");
    QTest::addColumn<CompetitionPage::Phase>("phaseAfter");

    const QString leave = QStringLiteral("离开本页会放弃这次尝试，确定吗？");
    const QString close = QStringLiteral("关闭程序会放弃这次尝试，确定吗？");
    using Phase = CompetitionPage::Phase;
    // 29 s of the 5 minutes gone.
    QTest::addRow("记完了") << false << Ending::Done << "还剩 04:31，确定结束记忆？"
                            << Phase::Recalling;
    QTest::addRow("交卷") << true << Ending::Submit << "确定交卷？" << Phase::Scored;
    QTest::addRow("another page, memorising") << false << Ending::LeavePage << leave << Phase::Idle;
    QTest::addRow("another page, recalling") << true << Ending::LeavePage << leave << Phase::Idle;
    QTest::addRow("window closed, memorising")
        << false << Ending::CloseWindow << close << Phase::Idle;
    QTest::addRow("window closed, recalling")
        << true << Ending::CloseWindow << close << Phase::Idle;
}

// Each way of ending an attempt before its time asks first. On 取消 nothing changes and the keys
// go to the grid again; on 确定 it goes on.
void TestCompetitionPage::endingEarlyOrLeavingAsksFirst()
{
    QFETCH(bool, recalling);
    QFETCH(Ending, ending);
    QFETCH(QString, question);
    QFETCH(CompetitionPage::Phase, phaseAfter);
    openPage();
    // Index 0 gives the 5-minute discipline. This long allowance means the 29 s advance cannot run
    // out either phase.
    pageControl<QComboBox>("DisciplineBox")->setCurrentIndex(0);
    m_page->startMemorising();
    if (recalling)
        m_page->finishMemorising();
    advance(29000);
    // The phase is noted before the first ending, so a declined question can be checked to change
    // nothing.
    const CompetitionPage::Phase phase = m_page->phase();
    auto* pages = f->control<QTabWidget>("PageControl1");
    f->boxes().clear();

    // No answer is queued, and the test expects the question declined. The phase, the tab and the
    // window stay as they were, and the grid takes the keys again.
    end(ending);
    QCOMPARE(f->boxes().texts(), QStringList{question});
    QCOMPARE(m_page->phase(), phase);
    QCOMPARE(pages->currentIndex(), int(TForm_main::Competition));
    QVERIFY(f->window().isVisible());
    QTRY_VERIFY(m_page->grid()->hasFocus());

    // With a yes queued, the same ending asks again and this time goes through.
    f->boxes().answerNextQuestion(true);
    end(ending);
    QCOMPARE(f->boxes().texts(), (QStringList{question, question}));
    QCOMPARE(m_page->phase(), phaseAfter);
    if (ending == Ending::LeavePage)
        QCOMPARE(pages->currentIndex(), int(TForm_main::CodeEntry));
    QCOMPARE(f->window().isVisible(), ending != Ending::CloseWindow);
    // Only handing in records an attempt. Leaving or closing drops it, so nothing is written.
    QCOMPARE(recorded("select count(*) from competition_attempt").toInt(),
             phaseAfter == CompetitionPage::Phase::Scored ? 1 : 0);
}

void TestCompetitionPage::spaceOrEnterOnTheQuestionKeepsTheAttempt_data()
{
    // The key is stored as an int because QFETCH needs a registered type, and Qt::Key is not
    // declared as one here.
    QTest::addColumn<int>("key");
    QTest::addRow("Space") << int(Qt::Key_Space);
    QTest::addRow("Enter") << int(Qt::Key_Return);
    // Escape is listed with Space and Enter. All three must leave the attempt running.
    QTest::addRow("Escape") << int(Qt::Key_Escape);
}

// The real question, as a stray key meets it: Tab from the grid, Space on "记完了", then the key on
// the box. 取消 holds the focus and is the default, so the attempt goes on.
void TestCompetitionPage::spaceOrEnterOnTheQuestionKeepsTheAttempt()
{
    QFETCH(int, key);
    openPage();
    chooseCustom(10, 10, 60, 60);
    m_page->startMemorising();
    DigitGrid* grid = m_page->grid();
    QTRY_VERIFY(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("DoneButton"));
    // The boxes show for real for the rest of this test.
    setModalBoxInterceptor({});
    // The presser is created before Space is pressed, so it is already polling when the box's
    // modal loop starts.
    KeyOnEveryBox presser{Qt::Key(key)};
    // Space on "记完了" opens a real question box. The call returns only after the presser's key, or
    // its half-second fallback, has closed it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // No time has passed, so 01:00 of the 60 s remains. The key met the box with its focus on 取消.
    QCOMPARE(presser.seen(), QStringList{"还剩 01:00，确定结束记忆？ → 取消"});
    QCOMPARE(m_page->phase(), CompetitionPage::Phase::Memorising);
    // The desktop gives the window back the keyboard once the box is gone; the grid has it.
    f->window().activateWindow();
    QTRY_VERIFY(grid->hasFocus());
}

// Tab from the grid to "记完了" and back, deep in a page of 125 rows: the highlight stays in view
// all along, and the keys step it again.
void TestCompetitionPage::tabToTheButtonsAndBackKeepsTheHighlightInView()
{
    openPage();
    pageControl<QComboBox>("DisciplineBox")->setCurrentIndex(3);
    m_page->startMemorising();
    DigitGrid* grid = m_page->grid();
    QTRY_VERIFY(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_PageDown);
    // PageDown then Down puts the cursor on row 26, column 0, which is cell 1040.
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(grid->cursor(), 26 * 40);
    QVERIFY(highlightInView());

    // Tabbing away to "记完了" must not scroll the grid, so the highlight is still in view with the
    // button focused.
    QTest::keyClick(grid, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("DoneButton"));
    QVERIFY(highlightInView());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QTRY_VERIFY(grid->hasFocus());
    QVERIFY(highlightInView());
    // Back in the grid, Space still steps the highlight by two, from 1040 to 1042, and the view
    // follows it.
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(grid->cursor(), 26 * 40 + 2);
    QVERIFY(highlightInView());
}

// The test class is declared in this source file, so the moc output included after it supplies the
// meta-object its slots need.
NUMEMO_TEST_MAIN(TestCompetitionPage)
#include "tst_competitionpage.moc"
