/*
 * Tests ReviewDeck, which holds two cards per code, one per direction. A deck takes its codes from
 * setCodes, earlier states from setStates, and the daily new-card limit and target retention from
 * setSettings; next(day) then offers the longest-due card before new ones, and grade returns a
 * CodeReview and moves the card's due day. The helpers build codes and states and drive a deck
 * through whole days as a trainee would. Later tests check that replayReviews and foldReviews
 * rebuild the same states from the log, and cover the grade suggestion and the display texts.
 */
#include "CodeTableFixture.h"
#include "TestMain.h"
#include "pages/ReviewDay.h"
#include "pages/ReviewDeck.h"
#include "pages/ReviewReplay.h"
#include "pages/ReviewTexts.h"

#include <QTest>

#include <algorithm>

namespace {
constexpr qint64 kToday = 2461388; // 2026-12-13

// Gives each code one word, 词 followed by the code, so each code yields both a ShowCode and a
// ShowWord card.
QList<ReviewCode> codes(const QStringList& list)
{
    QList<ReviewCode> result;
    for (const QString& code : list)
        result.append({code, {QStringLiteral("词") + code}});
    return result;
}

// Renders a card in the same form as the expected lists, or none when the deck offered nothing, so
// a failed QCOMPARE prints readable values.
QString describe(const std::optional<ReviewDeck::Card>& card)
{
    if (!card)
        return QStringLiteral("none");
    return card->code.code + (card->direction == ReviewDirection::ShowCode
                                  ? QStringLiteral(" 看数字")
                                  : QStringLiteral(" 看记法"));
}

// A card due on `dueDay`, last reviewed five days before it or today, whichever is earlier: a
// review after today would mean that the computer's date went back.
ReviewCardState stateFor(const QString& code, ReviewDirection direction, qint64 dueDay)
{
    // Only the ShowWord card's key carries the word; the ShowCode key leaves it empty, as in the
    // keys built in cardReviewedAfterTodayKeepsItsInterval.
    const QString word =
        direction == ReviewDirection::ShowWord ? QStringLiteral("词") + code : QString();
    // For a card due at kToday + 8, dueDay - 5 is kToday + 3, so min picks kToday; for one due at
    // kToday - 2 the last review is kToday - 7.
    const qint64 lastDay = std::min(dueDay - 5, kToday);
    // The last three values are days: lastDay twice, then dueDay; the two fives match the {5, 5}
    // state that reviewAheadTakesTheSoonestOfTheNextDays passes to scheduleReview.
    return {{code, direction, word}, 5, 5, 1, lastDay, lastDay, dueDay};
}

// Reviews the deck's cards with the grade, one day after another, as a trainee would.
QList<CodeReview> reviewDays(ReviewDeck& deck, int days, Grade grade, qint64 firstDay = kToday)
{
    QList<CodeReview> log;
    for (qint64 day = firstDay; day < firstDay + days; ++day) {
        // In these tests each grade sets an interval of at least one day, moving the card past
        // `day`, so next eventually returns nothing and the day ends.
        while (const std::optional<ReviewDeck::Card> card = deck.next(day)) {
            // Each review is timed an hour after the review day starts, which keeps `when` on
            // `day`.
            const QDateTime when = startOfReviewDay(day).addSecs(3600);
            log.append(deck.grade(*card, grade, 1000, when, day));
        }
    }
    return log;
}
} // namespace

class TestReviewDeck : public QObject {
    Q_OBJECT

private slots:
    void cardsFromTheCodeTable();
    void newCardsInCodeOrderUpToTheDailyLimit_data();
    void newCardsInCodeOrderUpToTheDailyLimit();
    void longestDueFirstThenNew();
    void gradeSchedulesFromTheLastReviewDay_data();
    void gradeSchedulesFromTheLastReviewDay();
    void changedFirstWordStartsItsCardAnew();
    void followingDays();
    void cardReviewedAfterTodayKeepsItsInterval_data();
    void cardReviewedAfterTodayKeepsItsInterval();
    void reviewAheadTakesTheSoonestOfTheNextDays();
    void replayedLogGivesTheSameStates();
    void suggestedGrade_data();
    void suggestedGrade();
    void texts_data();
    void texts();
};

void TestReviewDeck::cardsFromTheCodeTable()
{
    CodeTableFixture fixture;
    fixture.store({{"05", "手套", "", "", "", ""},
                   {"3", "", " 耳朵 ", "", "", ""},
                   {"12", "", "", "", "", ""},
                   {"100", "不是", "", "", "", ""},
                   {"0", "铃", "圈", "", "", ""}});
    // The row 12 has no words and is left out, as is 100; the rest come back as 0, 3, 05,
    // single-digit codes before two-digit ones, with the spaces around a word trimmed.
    const QList<ReviewCode> found = reviewCodesOf(fixture.table());
    QCOMPARE(found.size(), 3);
    QCOMPARE(found[0].code, QStringLiteral("0"));
    QCOMPARE(found[0].words, (QStringList{"铃", "圈"}));
    QCOMPARE(found[1].code, QStringLiteral("3"));
    QCOMPARE(promptOf(found[1], ReviewDirection::ShowWord), QStringLiteral("耳朵"));
    QCOMPARE(answerOf(found[1], ReviewDirection::ShowWord), QStringLiteral("3"));
    QCOMPARE(found[2].code, QStringLiteral("05"));
    // The ShowCode answer joins all of a code's words with a space.
    QCOMPARE(answerOf(found[0], ReviewDirection::ShowCode), QStringLiteral("铃 圈"));
}

void TestReviewDeck::newCardsInCodeOrderUpToTheDailyLimit_data()
{
    // A card's sibling, the same code the other way, waits while other cards are left: its answer
    // has just been on show.
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("shown");
    const QStringList three{"1", "9", "00"};
    QTest::addRow("none") << three << 0 << QStringList();
    QTest::addRow("three") << three << 3 << QStringList{"1 看数字", "9 看数字", "00 看数字"};
    // Three codes give six new cards, so a limit of 110 shows them all: each ShowCode card first,
    // then each ShowWord card, since a sibling waits while another code's card is left.
    QTest::addRow("more than there are")
        << three << 110
        << QStringList{"1 看数字", "9 看数字", "00 看数字", "1 看记法", "9 看记法", "00 看记法"};
    QTest::addRow("one code: its sibling next, nothing else being left")
        << QStringList{"7"} << 110 << QStringList{"7 看数字", "7 看记法"};
}

void TestReviewDeck::newCardsInCodeOrderUpToTheDailyLimit()
{
    QFETCH(QStringList, codes);
    QFETCH(int, limit);
    QFETCH(QStringList, shown);
    ReviewDeck deck;
    deck.setCodes(::codes(codes));
    deck.setSettings({limit, 0.9});
    // Before anything is graded, the fresh count already equals the number of cards the day will
    // show.
    QCOMPARE(deck.counts(kToday).fresh, shown.size());
    QStringList seen;
    for (const CodeReview& review : reviewDays(deck, 1, Grade::Good))
        seen.append(review.key.code + (review.key.direction == ReviewDirection::ShowCode
                                           ? QStringLiteral(" 看数字")
                                           : QStringLiteral(" 看记法")));
    QCOMPARE(seen, shown);
    // After the day's reviews nothing is due or new on that day, and learned counts every card
    // graded.
    QCOMPARE(deck.counts(kToday).total(), 0);
    QCOMPARE(deck.learned(), shown.size());
}

void TestReviewDeck::longestDueFirstThenNew()
{
    ReviewDeck deck;
    deck.setCodes(codes({"1", "2", "3"}));
    // 2's ShowWord card is due today, 3's ShowCode card two days overdue, 1's ShowCode card due
    // tomorrow.
    deck.setStates({stateFor("2", ReviewDirection::ShowWord, kToday),
                    stateFor("3", ReviewDirection::ShowCode, kToday - 2),
                    stateFor("1", ReviewDirection::ShowCode, kToday + 1)});
    const ReviewDeck::Counts counts = deck.counts(kToday);
    QCOMPARE(counts.due, 2);
    // The three cards without a state, 1 ShowWord, 2 ShowCode and 3 ShowWord, count as new.
    QCOMPARE(counts.fresh, 3);
    // The card overdue longest comes first, ahead of the one due exactly today.
    QCOMPARE(describe(deck.next(kToday)), QStringLiteral("3 看数字"));
    QCOMPARE(describe(deck.next(kToday - 2)), QStringLiteral("3 看数字"));
    // On kToday - 3 nothing has come due, so a new card is offered; 1's ShowCode card already has
    // a state, so 1's ShowWord card leads in code order.
    QCOMPARE(describe(deck.next(kToday - 3)), QStringLiteral("1 看记法"));
}

void TestReviewDeck::gradeSchedulesFromTheLastReviewDay_data()
{
    QTest::addColumn<int>("grade");
    QTest::addColumn<int>("daysLater");
    QTest::addColumn<int>("interval");
    // A daysLater of -1 grades a new card once; otherwise the card is first graded Good on kToday
    // and graded again daysLater days later.
    QTest::addRow("new card, 忘了") << 1 << -1 << 1;
    QTest::addRow("new card, 秒答") << 4 << -1 << 8;
    QTest::addRow("on time, 记得") << 3 << 3 << 14;
    // A second Good on the same day gives 3 days, while a Good three days later, when the card is
    // due, gives 14: the interval grows with the days since the last review.
    QTest::addRow("same day again, 记得") << 3 << 0 << 3;
    QTest::addRow("on time, 忘了") << 1 << 3 << 1;
}

void TestReviewDeck::gradeSchedulesFromTheLastReviewDay()
{
    QFETCH(int, grade);
    QFETCH(int, daysLater);
    QFETCH(int, interval);
    ReviewDeck deck;
    deck.setCodes(codes({"7"}));
    qint64 day = kToday;
    // The same Card value is graded twice; the deck keeps the state between the grades.
    const ReviewDeck::Card card = *deck.next(kToday);
    if (daysLater >= 0) {
        // A first 记得 brings the card back in 3 days.
        deck.grade(card, Grade::Good, 900, QDateTime::currentDateTimeUtc(), kToday);
        day += daysLater;
    }
    const CodeReview review =
        deck.grade(card, static_cast<Grade>(grade), 2500, QDateTime::currentDateTimeUtc(), day);
    QCOMPARE(review.intervalDays, interval);
    QCOMPARE(review.dueDay, day + interval);
    QCOMPARE(review.answerMs, 2500);
    // No settings were set, so the retention recorded is the deck's default of 0.9.
    QCOMPARE(review.retention, 0.9);
}

void TestReviewDeck::changedFirstWordStartsItsCardAnew()
{
    ReviewDeck deck;
    deck.setCodes(codes({"4"}));
    reviewDays(deck, 1, Grade::Good);
    QCOMPARE(deck.learned(), 2);
    // The word changes: the "看数字" card goes on, the "看记法" card is new.
    deck.setCodes({{"4", {"帆船"}}});
    QCOMPARE(deck.learned(), 1);
    QCOMPARE(deck.counts(kToday + 3).due, 1);
    QCOMPARE(describe(deck.next(kToday + 1)), QStringLiteral("4 看记法"));
    QCOMPARE(deck.next(kToday + 1)->key.word, QStringLiteral("帆船"));
    // The code loses its words: no cards, and the history waits for them.
    deck.setCodes({});
    QCOMPARE(deck.cardCount(), 0);
    QVERIFY(!deck.next(kToday + 3));
    deck.setCodes(codes({"4"}));
    // The original word 词4 matches both stored states again, so nothing was lost while the code
    // had no words.
    QCOMPARE(deck.learned(), 2);
}

void TestReviewDeck::followingDays()
{
    ReviewDeck deck;
    deck.setCodes(codes({"1", "2", "3"}));
    // A limit of 0 keeps new cards out, so only the states set below count.
    deck.setSettings({0, 0.9});
    QCOMPARE(deck.nextDueDay(kToday), std::nullopt);
    deck.setStates({stateFor("1", ReviewDirection::ShowCode, kToday + 2),
                    stateFor("2", ReviewDirection::ShowCode, kToday + 2),
                    stateFor("3", ReviewDirection::ShowWord, kToday + 7),
                    stateFor("3", ReviewDirection::ShowCode, kToday + 8)});
    QCOMPARE(deck.nextDueDay(kToday), kToday + 2);
    // The list starts the day after kToday: index 1 is kToday + 2 with two cards, index 6 is
    // kToday + 7 with one, and the card due on kToday + 8 falls outside the seven days.
    QCOMPARE(deck.dueOnFollowingDays(kToday, 7), (QList<int>{0, 2, 0, 0, 0, 0, 1}));
    deck.setSettings({20, 0.9});
    // With new cards allowed, the unreviewed ShowWord cards of codes 1 and 2 make the next day
    // kToday + 1.
    QCOMPARE(deck.nextDueDay(kToday), kToday + 1);
}

void TestReviewDeck::cardReviewedAfterTodayKeepsItsInterval_data()
{
    QTest::addColumn<int>("lastDay");  // after today
    QTest::addColumn<int>("interval"); // days from that review to the card's due day
    QTest::addColumn<int>("foundOn");  // the day the date was found to have gone back
    QTest::addColumn<int>("dueDay");
    QTest::addColumn<bool>("wentBack");
    QTest::addRow("reviewed four years on, found today") << 1460 << 3 << 0 << 3 << true;
    // Found two days ago, the card counts as reviewed on kToday - 2 and comes due 3 days later, on
    // kToday + 1.
    QTest::addRow("reviewed four years on, found two days ago") << 1460 << 3 << -2 << 1 << true;
    QTest::addRow("reviewed tomorrow, a long interval") << 1 << 40 << 0 << 40 << true;
    QTest::addRow("reviewed today") << 0 << 3 << 0 << 3 << false;
    // Last reviewed seven days ago with a six-day interval, the card is one day overdue; no date
    // went back.
    QTest::addRow("overdue") << -7 << 6 << 0 << -1 << false;
}

// The computer's date went back: a card last reviewed after today counts as reviewed on the day
// that was found, and comes due its interval after it, instead of years later.
void TestReviewDeck::cardReviewedAfterTodayKeepsItsInterval()
{
    QFETCH(int, lastDay);
    QFETCH(int, interval);
    QFETCH(int, foundOn);
    QFETCH(int, dueDay);
    QFETCH(bool, wentBack);
    ReviewDeck deck;
    deck.setCodes(codes({"7"}));
    deck.setSettings({0, 0.9});
    deck.setStates({{{"7", ReviewDirection::ShowCode, {}},
                     40.7,
                     5,
                     4,
                     kToday - 100,
                     kToday + lastDay,
                     kToday + lastDay + interval}});
    // The deck schedules a card reviewed after this day from this day, not from its stored last
    // review.
    deck.setClockBackDay(kToday + foundOn);
    QCOMPARE(deck.reviewedAfter(kToday), wentBack);
    const qint64 due = kToday + dueDay;
    // The expected next due day is at least kToday + 1, so the overdue card is reported for
    // tomorrow.
    QCOMPARE(*deck.nextDueDay(kToday), std::max(due, kToday + 1));
    const QList<int> following = deck.dueOnFollowingDays(kToday, ReviewDeck::kAheadDays);
    // Exactly one of the following days holds the card only when its due day lies within the
    // kAheadDays days after kToday.
    QCOMPARE(following.count(1), due > kToday && due <= kToday + ReviewDeck::kAheadDays ? 1 : 0);
    // Due from its day on, and on every day after it until the date catches up with its review.
    const qint64 until = lastDay > 0 ? kToday + lastDay : kToday + 60;
    for (qint64 day = kToday; day < std::min(until, kToday + 60); ++day) {
        QCOMPARE(deck.counts(day).due, day >= due ? 1 : 0);
        QCOMPARE(describe(deck.next(day)),
                 day >= due ? QStringLiteral("7 看数字") : QStringLiteral("none"));
    }
}

// Of the cards due on the next seven days, the soonest first, each once, scheduled with the days
// that really passed since its last review.
void TestReviewDeck::reviewAheadTakesTheSoonestOfTheNextDays()
{
    // All states share yesterday as their last review, so each card has one day elapsed however
    // far off its due day is.
    const auto reviewedYesterday = [](const QString& code, ReviewDirection direction,
                                      int dueIn) -> ReviewCardState {
        const QString word =
            direction == ReviewDirection::ShowWord ? QStringLiteral("词") + code : QString();
        return {{code, direction, word}, 5, 5, 1, kToday - 1, kToday - 1, kToday + dueIn};
    };
    ReviewDeck deck;
    deck.setCodes(codes({"1", "2", "3"}));
    deck.setSettings({0, 0.9});
    deck.setStates({reviewedYesterday("1", ReviewDirection::ShowCode, 8),
                    reviewedYesterday("1", ReviewDirection::ShowWord, 3),
                    reviewedYesterday("2", ReviewDirection::ShowCode, 7),
                    reviewedYesterday("2", ReviewDirection::ShowWord, 1),
                    reviewedYesterday("3", ReviewDirection::ShowCode, 3)});
    // Nothing is due today, so next offers none and only nextAhead has cards.
    QCOMPARE(describe(deck.next(kToday)), QStringLiteral("none"));
    QStringList taken;
    while (const std::optional<ReviewDeck::Card> card = deck.nextAhead(kToday)) {
        // Four of the five states fall within the seven days, so a fifth card taken means one came
        // back; the message lists what was taken.
        QVERIFY2(taken.size() < 5, qPrintable(taken.join(", ")));
        // The first comes back tomorrow, within the days ahead, and is still not taken again.
        const Grade grade = taken.isEmpty() ? Grade::Again : Grade::Good;
        const CodeReview review =
            deck.grade(*card, grade, 1000, startOfReviewDay(kToday).addSecs(3600), kToday);
        // The expected values use one elapsed day, not the days left until the card's due day.
        const Scheduled expected = scheduleReview({5, 5}, grade, 1);
        QCOMPARE(review.stability, expected.state.stability);
        QCOMPARE(review.intervalDays, expected.intervalDays);
        taken.append(describe(card));
    }
    // Due in 1 day, then the two due in 3 with code 1 before code 3, then the one due in 7; 1's
    // ShowCode card, due in 8, is past the seven days.
    QCOMPARE(taken, (QStringList{"2 看记法", "1 看记法", "3 看数字", "2 看数字"}));
}

void TestReviewDeck::replayedLogGivesTheSameStates()
{
    ReviewDeck deck;
    deck.setCodes(codes({"1", "2", "3", "4", "5"}));
    deck.setSettings({4, 0.95});
    // Four new cards a day over five codes learns all ten cards within three days; the Again and
    // Easy runs under a lower target then give a long, varied log.
    QList<CodeReview> log = reviewDays(deck, 30, Grade::Good);
    deck.setSettings({4, 0.8});
    log += reviewDays(deck, 60, Grade::Again, kToday + 30);
    log += reviewDays(deck, 60, Grade::Easy, kToday + 90);
    QVERIFY2(log.size() > 30, QByteArray::number(log.size()));
    // Each review replayed from the ones before it must give the stability, difficulty and due day
    // that grade wrote at the time.
    const QList<CodeReview> replayed = replayReviews(log);
    for (qsizetype i = 0; i < log.size(); ++i) {
        QCOMPARE(replayed[i].stability, log[i].stability);
        QCOMPARE(replayed[i].difficulty, log[i].difficulty);
        QCOMPARE(replayed[i].dueDay, log[i].dueDay);
    }
    ReviewDeck fromLog;
    fromLog.setCodes(codes({"1", "2", "3", "4", "5"}));
    // fromLog keeps the default settings, which cannot change the result: all ten cards were
    // learned long before day 150, so no new cards remain.
    fromLog.setStates(foldReviews(log));
    // Over 150 days the folded states give the same due counts and the same card order as the deck
    // that did the grading.
    for (qint64 day = kToday + 150; day < kToday + 300; ++day) {
        QCOMPARE(fromLog.counts(day).due, deck.counts(day).due);
        QCOMPARE(describe(fromLog.next(day)), describe(deck.next(day)));
    }
}

void TestReviewDeck::suggestedGrade_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<Grade>("grade");
    // The bounds are inclusive: 1500 ms still suggests Easy and 4000 ms still Good; past 4000 ms
    // it stays Hard, even after a minute.
    QTest::addRow("at once") << qint64(0) << Grade::Easy;
    QTest::addRow("1.5 s") << qint64(1500) << Grade::Easy;
    QTest::addRow("just over 1.5 s") << qint64(1501) << Grade::Good;
    QTest::addRow("4 s") << qint64(4000) << Grade::Good;
    QTest::addRow("just over 4 s") << qint64(4001) << Grade::Hard;
    QTest::addRow("a minute") << qint64(60000) << Grade::Hard;
}

void TestReviewDeck::suggestedGrade()
{
    QFETCH(qint64, ms);
    QFETCH(Grade, grade);
    QCOMPARE(::suggestedGrade(ms), grade);
}

void TestReviewDeck::texts_data()
{
    const QTimeZone zone("Asia/Shanghai");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addRow("today") << todayLine(5, 20) << QStringLiteral("今日复习：5 张到期，20 张新卡");
    QTest::addRow("next time, a code's card")
        << nextTimeLine({"0", ReviewDirection::ShowCode, ""}, 3)
        << QStringLiteral("0 看数字 · 下次：3 天后");
    QTest::addRow("next time, a word's card")
        << nextTimeLine({"12", ReviewDirection::ShowWord, "婴儿"}, 1)
        << QStringLiteral("12 看记法 · 下次：1 天后");
    // kToday + 2 is December 15, and the review day begins at 04:00 Shanghai time.
    QTest::addRow("next due") << nextDueLine(kToday + 2, zone)
                              << QStringLiteral("下一张到期：12月15日 04:00");
    QTest::addRow("none due") << nextDueLine(std::nullopt, zone)
                              << QStringLiteral("还没有要复习的卡片。");
    QTest::addRow("statistics")
        << reviewStatisticsLine(12, 5, 3, {120, 11})
        << QStringLiteral(
               "编码复习：已学 12 张，今日 5 张到期，3 张新卡，近 30 天记忆率 91%（120 次复习）");
    QTest::addRow("statistics, no reviews")
        << reviewStatisticsLine(0, 0, 20, {})
        << QStringLiteral("编码复习：已学 0 张，今日 0 张到期，20 张新卡，近 30 天没有复习");
    QTest::addRow("following days")
        << followingDaysText(kToday, {3, 0}) << QStringLiteral("12月14日：3 张\n12月15日：0 张");
}

void TestReviewDeck::texts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

NUMEMO_TEST_GUILESS_MAIN(TestReviewDeck)
#include "tst_reviewdeck.moc"
