// The code review page in the window, with a clock and a review day of the test's own.
#include "ReviewLog.h"
#include "ScreenReader.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "app/CodeReviewPage.h"
#include "pages/ReviewDay.h"
#include "pages/ReviewSession.h"
#include "pages/ReviewTexts.h"
#include "pages/TrainingRecorder.h"
#include "store/RecordsStore.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
const QTimeZone kZone("Asia/Shanghai");
// 2026-12-13 09:00 in Shanghai.
const QDateTime kMorning(QDate(2026, 12, 13), QTime(9, 0), QTimeZone("Asia/Shanghai"));
const char* const kGradeButtons[] = {"AgainButton", "HardButton", "GoodButton", "EasyButton"};
} // namespace

class TestCodeReview : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyTableHasNothingToReview();
    void newCardsComeInCodeOrderBothWays();
    void gradeByButtonOrKey_data();
    void gradeByButtonOrKey();
    void suggestedGradeIsTheDefault_data();
    void suggestedGradeIsTheDefault();
    void dueCountOnTheDrillPageButton();
    void changedWordStartsItsCardAnew();
    void dayChangeWhileThePageIsOpen();
    void settingsAreKept();
    void gradingKeysAfterTheLastCardChangeNoSetting();
    void screenReaderReadsEveryTextAsShown();
    void answerTimesAreKeptAsTheDrillsKeepTheirs();
    void noTextIsDrawnOverAnother();
    void dayTimerWaitsForTheNextDayStart_data();
    void dayTimerWaitsForTheNextDayStart();
    void countsFollowTheReviewDay();
    void reviewAheadTakesTheNextDaysSoonestFirst();
    void clockSetBackKeepsTheCardsComing();
    void twoCopiesDoNotGradeACardTwice();

private:
    void enterCodes(const QStringList& codes);
    void openReview();
    void openReviewIn(WindowFixture& window);
    void reveal(qint64 afterMs);
    void restartAt(const QDateTime& now);
    void useTheTestClocks(WindowFixture& window);
    QString text(const char* label) const { return f->control<QLabel>(label)->text(); }
    QString shownCard(WindowFixture& window) const;
    QString reviewButton() const { return f->control<QPushButton>("ReviewButton")->text(); }
    QVariant recorded(const QString& statement) const;

    std::unique_ptr<WindowFixture> f;
    QDateTime m_now;
    qint64 m_ms = 0;
};

void TestCodeReview::init()
{
    f = std::make_unique<WindowFixture>();
    m_now = kMorning;
    m_ms = 0;
    useTheTestClocks(*f);
    // The count is read after the first paint, by a queued call.
    QCoreApplication::processEvents();
}

void TestCodeReview::useTheTestClocks(WindowFixture& window)
{
    ReviewSession& session = window.window().reviewSession();
    session.setTimeZone(kZone);
    session.setWallClock([this] { return m_now; });
    session.setClock([this] { return m_ms; });
}

void TestCodeReview::restartAt(const QDateTime& now)
{
    m_now = now;
    f->restart();
    useTheTestClocks(*f);
    QCoreApplication::processEvents();
}

void TestCodeReview::cleanup()
{
    f.reset();
}

void TestCodeReview::enterCodes(const QStringList& codes)
{
    for (const QString& code : codes)
        f->enterRow({code, QStringLiteral("词") + code, QStringLiteral("图") + code});
}

void TestCodeReview::openReview()
{
    openReviewIn(*f);
}

void TestCodeReview::openReviewIn(WindowFixture& window)
{
    window.click(Control::kDrillPage);
    window.click("ReviewButton");
    QCOMPARE(window.control<QTabWidget>("PageControl1")->currentIndex(), TForm_main::CodeReview);
}

// "看数字 12" for the card on show, or "none".
QString TestCodeReview::shownCard(WindowFixture& window) const
{
    if (!window.control<QPushButton>("RevealButton")->isVisible())
        return QStringLiteral("none");
    return window.control<QLabel>("DirectionLabel")->text() + ' ' +
           window.control<QLabel>("PromptLabel")->text();
}

void TestCodeReview::reveal(qint64 afterMs)
{
    m_ms += afterMs;
    QTest::keyClick(f->control<QPushButton>("RevealButton"), Qt::Key_Space);
}

QVariant TestCodeReview::recorded(const QString& statement) const
{
    return sqlValue(QDir(f->folder()).filePath(RecordsStore::fileName()), statement);
}

void TestCodeReview::emptyTableHasNothingToReview()
{
    QCOMPARE(f->control<QPushButton>("ReviewButton")->text(), QStringLiteral("编码复习（0）"));
    openReview();
    QVERIFY(f->control<QLabel>("DoneLabel")->isVisible());
    QCOMPARE(text("DoneLabel"), QStringLiteral("今天的复习完成了"));
    QCOMPARE(text("NextDueLabel"), QStringLiteral("还没有要复习的卡片。"));
    QCOMPARE(text("TodayLabel"), QStringLiteral("今日复习：0 张到期，0 张新卡"));
    QVERIFY(!f->control<QPushButton>("RevealButton")->isVisible());
}

void TestCodeReview::newCardsComeInCodeOrderBothWays()
{
    enterCodes({"12", "3"});
    openReview();
    QCOMPARE(text("TodayLabel"), QStringLiteral("今日复习：0 张到期，4 张新卡"));
    // A card's sibling waits while others are left.
    const QStringList expected{"看数字 3 词3 图3", "看数字 12 词12 图12", "看记法 词3 3",
                               "看记法 词12 12"};
    for (const QString& card : expected) {
        const QString prompt = text("PromptLabel");
        QVERIFY(f->control<QLabel>("PromptLabel")->isVisible());
        QVERIFY(text("AnswerLabel").isEmpty());
        reveal(3000);
        QCOMPARE(text("DirectionLabel") + ' ' + prompt + ' ' + text("AnswerLabel"), card);
        f->click("GoodButton");
    }
    QVERIFY(f->control<QLabel>("DoneLabel")->isVisible());
    QCOMPARE(recorded("select count(*) from code_review").toInt(), 4);
    QCOMPARE(recorded("select group_concat(code || ':' || direction || ':' || word) from"
                      " (select * from code_review order by id)")
                 .toString(),
             QStringLiteral("3:0:,12:0:,3:1:词3,12:1:词12"));
    // The answer times are kept as the drills keep their reveals.
    QCOMPARE(recorded("select count(*) from code_reveal where ms = 3000").toInt(), 2);
    QCOMPARE(recorded("select count(*) from word_reveal where ms = 3000").toInt(), 2);
    QCOMPARE(text("NextDueLabel"), QStringLiteral("下一张到期：12月16日 04:00"));
    QCOMPARE(text("FollowingDaysLabel").split('\n').size(), CodeReviewPage::kFollowingDays);
    QVERIFY(text("FollowingDaysLabel")
                .startsWith(QStringLiteral("12月14日：0 张\n12月15日：0 张\n12月16日：4 张")));
}

void TestCodeReview::gradeByButtonOrKey_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<int>("grade");
    QTest::addColumn<QString>("nextTime");
    for (bool byKey : {false, true}) {
        const char* way = byKey ? "key" : "button";
        QTest::addRow("忘了 by %s", way) << byKey << 1 << "5 看数字 · 下次：1 天后";
        QTest::addRow("模糊 by %s", way) << byKey << 2 << "5 看数字 · 下次：2 天后";
        QTest::addRow("记得 by %s", way) << byKey << 3 << "5 看数字 · 下次：3 天后";
        QTest::addRow("秒答 by %s", way) << byKey << 4 << "5 看数字 · 下次：8 天后";
    }
}

void TestCodeReview::gradeByButtonOrKey()
{
    QFETCH(bool, byKey);
    QFETCH(int, grade);
    QFETCH(QString, nextTime);
    enterCodes({"5"});
    openReview();
    // Grades wait for the answer.
    QTest::keyClick(f->control<QPushButton>("RevealButton"), Qt::Key_1);
    QCOMPARE(recorded("select count(*) from code_review").toInt(), 0);
    reveal(2500);
    QPushButton* button = f->control<QPushButton>(kGradeButtons[grade - 1]);
    QVERIFY(button->isVisible());
    if (byKey)
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(Qt::Key_0 + grade));
    else
        QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(text("NextTimeLabel"), nextTime);
    QCOMPARE(recorded("select grade || ' ' || ms from code_review").toString(),
             QStringLiteral("%1 2500").arg(grade));
    // The next card: the same code the other way.
    QCOMPARE(text("DirectionLabel"), QStringLiteral("看记法"));
    QCOMPARE(text("PromptLabel"), QStringLiteral("词5"));
}

void TestCodeReview::suggestedGradeIsTheDefault_data()
{
    QTest::addColumn<qint64>("answerMs");
    QTest::addColumn<int>("suggested");
    QTest::addRow("1.5 s: 秒答") << qint64(1500) << 4;
    QTest::addRow("1.6 s: 记得") << qint64(1600) << 3;
    QTest::addRow("4 s: 记得") << qint64(4000) << 3;
    QTest::addRow("4.1 s: 模糊") << qint64(4100) << 2;
}

void TestCodeReview::suggestedGradeIsTheDefault()
{
    QFETCH(qint64, answerMs);
    QFETCH(int, suggested);
    enterCodes({"8"});
    openReview();
    reveal(answerMs);
    for (int grade = 1; grade <= 4; ++grade)
        QCOMPARE(f->control<QPushButton>(kGradeButtons[grade - 1])->isDefault(),
                 grade == suggested);
    QCOMPARE(QApplication::focusWidget(), f->control<QPushButton>(kGradeButtons[suggested - 1]));
    // Space does not grade by accident.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(recorded("select count(*) from code_review").toInt(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(recorded("select grade from code_review").toInt(), suggested);
}

void TestCodeReview::dueCountOnTheDrillPageButton()
{
    enterCodes({"1", "2", "3"});
    f->click(Control::kDrillPage);
    QCOMPARE(f->control<QPushButton>("ReviewButton")->text(), QStringLiteral("编码复习（6）"));
    openReview();
    for (int i = 0; i < 6; ++i) {
        reveal(1000);
        f->click("AgainButton");
    }
    f->click(Control::kDrillPage);
    QCOMPARE(f->control<QPushButton>("ReviewButton")->text(), QStringLiteral("编码复习（0）"));
    // The next day all six are due, and a restart reads them from the records.
    m_now = m_now.addDays(1);
    f->restart();
    ReviewSession& session = f->window().reviewSession();
    session.setTimeZone(kZone);
    session.setWallClock([this] { return m_now; });
    QCoreApplication::processEvents();
    QCOMPARE(f->control<QPushButton>("ReviewButton")->text(), QStringLiteral("编码复习（6）"));
}

void TestCodeReview::changedWordStartsItsCardAnew()
{
    enterCodes({"7"});
    openReview();
    for (int i = 0; i < 2; ++i) {
        reveal(1000);
        f->click("GoodButton");
    }
    f->click(Control::kEntryPage);
    f->fillEntryBoxes({"7", "镰刀", "图7"});
    f->click(Control::kRewriteCode);
    openReview();
    QCOMPARE(text("TodayLabel"), QStringLiteral("今日复习：0 张到期，1 张新卡"));
    QCOMPARE(text("DirectionLabel"), QStringLiteral("看记法"));
    QCOMPARE(text("PromptLabel"), QStringLiteral("镰刀"));
    reveal(1000);
    f->click("GoodButton");
    // The code loses its words: no card, and its history stays.
    f->click(Control::kEntryPage);
    f->fillEntryBoxes({"7"});
    f->click(Control::kRewriteCode);
    openReview();
    QCOMPARE(text("TodayLabel"), QStringLiteral("今日复习：0 张到期，0 张新卡"));
    QCOMPARE(recorded("select count(*) from review_card").toInt(), 3);
}

void TestCodeReview::dayChangeWhileThePageIsOpen()
{
    enterCodes({"1", "2"});
    f->click(Control::kDrillPage);
    openReview();
    f->control<QSpinBox>("NewPerDayBox")->setValue(1);
    reveal(1000);
    f->click("GoodButton");
    QVERIFY(f->control<QLabel>("DoneLabel")->isVisible());
    ReviewSession& session = f->window().reviewSession();
    // Past midnight is still the same review day; 04:00 begins the next.
    m_now = QDateTime(QDate(2026, 12, 14), QTime(3, 59), kZone);
    session.checkDay();
    QVERIFY(f->control<QLabel>("DoneLabel")->isVisible());
    m_now = QDateTime(QDate(2026, 12, 14), QTime(4, 0), kZone);
    session.checkDay();
    QVERIFY(!f->control<QLabel>("DoneLabel")->isVisible());
    QCOMPARE(text("TodayLabel"), QStringLiteral("今日复习：0 张到期，1 张新卡"));
    QCOMPARE(text("DirectionLabel"), QStringLiteral("看记法"));
    QCOMPARE(text("PromptLabel"), QStringLiteral("词1"));
}

void TestCodeReview::settingsAreKept()
{
    enterCodes({"1"});
    openReview();
    f->control<QSpinBox>("NewPerDayBox")->setValue(35);
    f->control<QDoubleSpinBox>("RetentionBox")->setValue(0.85);
    QCOMPARE(f->control<QSpinBox>("NewPerDayBox")->maximum(), 110);
    QCOMPARE(f->control<QDoubleSpinBox>("RetentionBox")->minimum(), 0.70);
    QCOMPARE(f->control<QDoubleSpinBox>("RetentionBox")->maximum(), 0.97);
    f->restart();
    QCoreApplication::processEvents();
    openReview();
    QCOMPARE(f->control<QSpinBox>("NewPerDayBox")->value(), 35);
    QCOMPARE(f->control<QDoubleSpinBox>("RetentionBox")->value(), 0.85);
}

// After the day's last card the focus is on the page, where the next grading key changes
// nothing, not on a setting that it would rewrite.
void TestCodeReview::gradingKeysAfterTheLastCardChangeNoSetting()
{
    enterCodes({"5"});
    openReview();
    auto* newPerDay = f->control<QSpinBox>("NewPerDayBox");
    const int kept = newPerDay->value();
    for (int card = 0; card < 2; ++card) {
        reveal(2000);
        QTest::keyClick(f->window().focusWidget(), Qt::Key_3);
    }
    QVERIFY(f->control<QLabel>("DoneLabel")->isVisible());
    QWidget* focused = f->window().focusWidget();
    QVERIFY(focused);
    QVERIFY2(!qobject_cast<QAbstractSpinBox*>(focused), qPrintable(focused->objectName()));
    QTest::keyClicks(focused, QStringLiteral("3"));
    QCOMPARE(newPerDay->value(), kept);
    QCOMPARE(recorded("select count(*) from code_review").toInt(), 2);
}

// Every text the page changes is read out as it stands: the counts, the card, its answer, the
// next time, the days to come; and the drill page's button with its count.
void TestCodeReview::screenReaderReadsEveryTextAsShown()
{
    const ScreenReaderView empty(&f->window());
    enterCodes({"12", "3"});
    QStringList misread = ScreenReaderView::misread(empty, ScreenReaderView(&f->window()));
    openReview();
    QList<ScreenReaderView> moments{ScreenReaderView(&f->window())};
    for (int card = 0; card < 4; ++card) {
        reveal(2000);
        moments.append(ScreenReaderView(&f->window()));
        f->click("GoodButton");
        moments.append(ScreenReaderView(&f->window()));
    }
    QVERIFY(f->control<QLabel>("DoneLabel")->isVisible());
    for (int moment = 1; moment < moments.size(); ++moment)
        misread += ScreenReaderView::misread(moments.at(moment - 1), moments.at(moment));
    misread.removeDuplicates();
    QVERIFY2(misread.isEmpty(), qPrintable(misread.join('\n')));
}

void TestCodeReview::dayTimerWaitsForTheNextDayStart_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("waitMs");
    QTest::addRow("morning: the longest wait") << QTime(9, 0) << ReviewSession::kLongestDayWaitMs;
    QTest::addRow("at the day's start") << QTime(4, 0) << ReviewSession::kLongestDayWaitMs;
    QTest::addRow("half an hour before") << QTime(3, 30) << 30 * 60 * 1000;
    QTest::addRow("a second before") << QTime(3, 59, 59) << 1000;
}

void TestCodeReview::dayTimerWaitsForTheNextDayStart()
{
    QFETCH(QTime, time);
    QFETCH(int, waitMs);
    ReviewSession& session = f->window().reviewSession();
    m_now = QDateTime(QDate(2026, 12, 14), time, kZone);
    session.checkDay();
    auto* timer = session.findChild<QTimer*>(QStringLiteral("ReviewDayTimer"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    QCOMPARE(timer->interval(), waitMs);
}

// Left open past 04:00, the drill page's button and the review page count the new day's cards
// without being opened again.
void TestCodeReview::countsFollowTheReviewDay()
{
    enterCodes({"1", "2", "3"});
    openReview();
    for (int i = 0; i < 6; ++i) {
        reveal(1000);
        f->click("AgainButton");
    }
    f->click(Control::kDrillPage);
    QCOMPARE(reviewButton(), QStringLiteral("编码复习（0）"));
    ReviewSession& session = f->window().reviewSession();
    m_now = QDateTime(QDate(2026, 12, 14), QTime(3, 59), kZone);
    session.checkDay();
    QCOMPARE(reviewButton(), QStringLiteral("编码复习（0）"));
    m_now = QDateTime(QDate(2026, 12, 14), QTime(4, 0), kZone);
    session.checkDay();
    QCOMPARE(reviewButton(), QStringLiteral("编码复习（6）"));
    QCOMPARE(text("TodayLabel"), QStringLiteral("今日复习：6 张到期，0 张新卡"));
}

// With the day's cards done, "提前复习" takes those due on the next seven days, soonest first,
// each once, scheduled with the days that really passed since its last review.
void TestCodeReview::reviewAheadTakesTheNextDaysSoonestFirst()
{
    enterCodes({"1", "2"});
    openReview();
    // New cards (each code's 看数字, then each code's 看记法) come back in 8, 2, 3 and 8 days.
    for (const char* grade : {"EasyButton", "HardButton", "GoodButton", "EasyButton"}) {
        reveal(1000);
        f->click(grade);
    }
    auto* ahead = f->control<QPushButton>("ReviewAheadButton");
    QVERIFY(f->control<QLabel>("DoneLabel")->isVisible());
    QVERIFY(!ahead->isVisible());

    m_now = m_now.addDays(1);
    f->window().reviewSession().checkDay();
    QVERIFY(f->control<QLabel>("DoneLabel")->isVisible());
    QVERIFY(ahead->isVisible());
    f->click("ReviewAheadButton");
    QStringList taken;
    while (shownCard(*f) != QStringLiteral("none") && taken.size() < 8) {
        taken.append(shownCard(*f));
        reveal(1000);
        f->click("GoodButton");
    }
    QCOMPARE(taken, (QStringList{"看数字 2", "看记法 词1", "看数字 1", "看记法 词2"}));
    QVERIFY(f->control<QLabel>("DoneLabel")->isVisible());
    QVERIFY(!ahead->isVisible());
    const qint64 tomorrow = reviewDayOf(m_now, kZone);
    QCOMPARE(
        recorded(QStringLiteral("select count(*) from code_review where day = %1").arg(tomorrow))
            .toInt(),
        4);
    compareStatesWithTheReplayedLog(f->folder());
}

// Reviewed on a day in 2030, then the computer's date back in 2026: the cards count as reviewed
// on the day that was found, come due after their intervals from it, also after a restart, and
// the page says once why.
void TestCodeReview::clockSetBackKeepsTheCardsComing()
{
    enterCodes({"5"});
    m_now = QDateTime(QDate(2030, 12, 13), QTime(9, 0), kZone);
    openReview();
    for (int i = 0; i < 2; ++i) {
        reveal(3000);
        f->click("GoodButton");
    }
    restartAt(kMorning);
    QCOMPARE(reviewButton(), QStringLiteral("编码复习（0）"));
    openReview();
    QCOMPARE(text("NextTimeLabel"), clockWentBackLine());
    QCOMPARE(text("NextDueLabel"), QStringLiteral("下一张到期：12月16日 04:00"));
    QVERIFY(text("FollowingDaysLabel").contains(QStringLiteral("12月16日：2 张")));
    openReview();
    QCOMPARE(text("NextTimeLabel"), QString());

    const QDateTime dueDay(QDate(2026, 12, 16), QTime(9, 0), kZone);
    restartAt(dueDay);
    QCOMPARE(reviewButton(), QStringLiteral("编码复习（2）"));
    openReview();
    QCOMPARE(shownCard(*f), QStringLiteral("看数字 5"));
    reveal(3000);
    f->click("GoodButton");
    QVERIFY(text("NextTimeLabel").startsWith(QStringLiteral("5 看数字 · 下次：")));
    compareStatesWithTheReplayedLog(f->folder());
}

// Two copies of the program review one folder: a card that one graded after the other read it
// is not graded again by the other, which says so and shows its next card.
void TestCodeReview::twoCopiesDoNotGradeACardTwice()
{
    enterCodes({"5"});
    WindowFixture second(f->folder());
    useTheTestClocks(second);
    QCoreApplication::processEvents();
    openReview();
    openReviewIn(second);
    QCOMPARE(shownCard(*f), QStringLiteral("看数字 5"));
    QCOMPARE(shownCard(second), QStringLiteral("看数字 5"));

    reveal(2000);
    f->click("GoodButton");
    QTest::keyClick(second.control<QPushButton>("RevealButton"), Qt::Key_Space);
    second.click("EasyButton");
    QCOMPARE(second.control<QLabel>("NextTimeLabel")->text(), gradedElsewhereLine());
    QCOMPARE(shownCard(second), QStringLiteral("看记法 词5"));
    QCOMPARE(recorded("select count(*) from code_review").toInt(), 1);
    QCOMPARE(recorded("select reviews from review_card where direction = 0").toInt(), 1);

    // The second copy grades the other card first this time.
    QTest::keyClick(second.control<QPushButton>("RevealButton"), Qt::Key_Space);
    second.click("GoodButton");
    QCOMPARE(shownCard(*f), QStringLiteral("看记法 词5"));
    reveal(2000);
    f->click("HardButton");
    QCOMPARE(text("NextTimeLabel"), gradedElsewhereLine());
    QCOMPARE(shownCard(*f), QStringLiteral("none"));
    QCOMPARE(recorded("select count(*) from code_review").toInt(), 2);
    QCOMPARE(recorded("select group_concat(reviews) from review_card").toString(),
             QStringLiteral("1,1"));
    compareStatesWithTheReplayedLog(f->folder());
}

// An answer shown after more than a minute is no reaction time, as in the drills: the records
// and the weighted draw keep the others alone.
void TestCodeReview::answerTimesAreKeptAsTheDrillsKeepTheirs()
{
    enterCodes({"4", "5"});
    openReview();
    reveal(kLongestRevealMs + 1000);
    f->click("GoodButton");
    reveal(3000);
    f->click("GoodButton");
    QCOMPARE(recorded("select group_concat(code || ':' || ms) from code_reveal").toString(),
             QStringLiteral("5:3000"));
    const QHash<QString, QList<qint64>>& times = f->window().recorder().recentTimes();
    QVERIFY(!times.contains("4"));
    QCOMPARE(times.value("5"), QList<qint64>{3000});
}

namespace {
// The pairs of shown labels and buttons with text on the page whose places overlap. The window
// scales every place and text alike (150 %, 200 %), so what does not overlap here never does.
QStringList overlapping(const QWidget* page)
{
    QList<const QWidget*> shown;
    for (const QWidget* widget : page->findChildren<const QWidget*>()) {
        const auto* label = qobject_cast<const QLabel*>(widget);
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        if ((label && !label->text().isEmpty()) || button)
            if (widget->isVisibleTo(page))
                shown.append(widget);
    }
    QStringList found;
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()) &&
                shown[i]->parentWidget() == shown[j]->parentWidget())
                found.append(shown[i]->objectName() + " / " + shown[j]->objectName());
    return found;
}
} // namespace

// Whatever the page shows, no text lies over another: the card, its answer, the line about the
// card just graded, the finished day with the days to come.
void TestCodeReview::noTextIsDrawnOverAnother()
{
    enterCodes({"0", "1"});
    openReview();
    auto* page = f->window().findChild<CodeReviewPage*>();
    QVERIFY(page);
    QStringList found = overlapping(page);
    for (int card = 0; card < 4; ++card) {
        reveal(2000);
        found += overlapping(page);
        f->click("GoodButton");
        found += overlapping(page);
    }
    QVERIFY(f->control<QLabel>("DoneLabel")->isVisible());
    QVERIFY(f->control<QLabel>("FollowingDaysLabel")->isVisible());
    QCOMPARE(text("NextTimeLabel"), QStringLiteral("1 看记法 · 下次：3 天后"));
    found.removeDuplicates();
    QVERIFY2(found.isEmpty(), qPrintable(found.join(", ")));
}

NUMEMO_TEST_MAIN(TestCodeReview)
#include "tst_codereview.moc"
