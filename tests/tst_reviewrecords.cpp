/*
 * Tests RecordsStore's code-review records in an SQLite file in a temporary directory.
 * addCodeReview writes each CodeReview that ReviewDeck::grade returns, with the card's review
 * count from before the grade; the store keeps the log, read by codeReviews, and each card's
 * state, read by reviewCards, and those states must match the replayed log. Other tests upgrade
 * files of an earlier layout made with runSql without losing records, tally reviews over a span,
 * refuse a grade scheduled by a second copy from a stale state, and read the review settings
 * within their ranges.
 */
#include "ReviewLog.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "pages/ReviewDay.h"
#include "pages/ReviewDeck.h"
#include "pages/ReviewReplay.h"
#include "store/RecordsStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Local noon on December 13, 2026, eight hours into its review day.
const QDateTime kNoon(QDate(2026, 12, 13), QTime(12, 0));
constexpr auto kWritten = RecordsStore::ReviewWrite::Written;

// Six codes, each with one word, so the deck holds twelve cards.
QList<ReviewCode> someCodes()
{
    QList<ReviewCode> codes;
    for (const char* code : {"0", "1", "2", "07", "37", "99"})
        codes.append({QString::fromLatin1(code), {QStringLiteral("词") + QLatin1String(code)}});
    return codes;
}

} // namespace

class TestReviewRecords : public QObject {
    Q_OBJECT

private slots:
    void earlierFileGainsTheReviewAndKeepsItsRecords();
    void storedStatesAreTheFoldOfTheLog();
    void retentionOfASpan();
    void cardGradedMeanwhileIsNotGradedAgain();
    void cardsOfAnEarlierLayoutAreNone();
    void settings_data();
    void settings();
};

void TestReviewRecords::earlierFileGainsTheReviewAndKeepsItsRecords()
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(RecordsStore::fileName());
    // The file as the program wrote it before the code review, with a record of each kind.
    runSql(
        path,
        {"create table code_reveal (id integer primary key, code text not null,"
         " ms integer not null, at integer not null)",
         "create index code_reveal_by_code on code_reveal (code, id, ms)",
         "create table code_summary (code text primary key, reveals integer not null)"
         " without rowid",
         "create trigger code_reveal_counted after insert on code_reveal begin"
         " insert into code_summary (code, reveals) values (new.code, 1)"
         " on conflict (code) do update set reveals = reveals + 1; end",
         "create table word_reveal (id integer primary key, word text not null,"
         " code text not null, ms integer not null, at integer not null)",
         "create table run (id integer primary key, at integer not null, codes integer not null,"
         " seconds_allowed integer not null, seconds_spent integer not null,"
         " question text not null, answer text not null, digits_correct integer not null,"
         " passed integer not null)",
         "create table setting (name text primary key, value text not null)",
         "insert into code_reveal (code, ms, at) values ('07', 1500, 1765600000000)",
         "insert into word_reveal (word, code, ms, at) values ('雨衣', '11', 900, 1765600000000)",
         "insert into run (at, codes, seconds_allowed, seconds_spent, question, answer,"
         " digits_correct, passed) values (1765600000000, 2, 30, 20, '3707', '3707', 4, 1)",
         "insert into setting values ('weighted_draw', '1')", "pragma user_version = 2"});

    // Opening the store and writing the first review must bring the version-2 file up to
    // kSchemaVersion with its old records in place.
    RecordsStore store(dir.path());
    ReviewDeck deck;
    deck.setCodes(someCodes());
    const ReviewDeck::Card card = *deck.next(reviewDayOf(kNoon));
    // The second argument is the card's review count before this grade, 0 for a new card.
    QCOMPARE(store.addCodeReview(deck.grade(card, Grade::Good, 1200, kNoon, reviewDayOf(kNoon)), 0),
             kWritten);
    QCOMPARE(store.state(), RecordsStore::State::Ready);
    QCOMPARE(sqlValue(path, "pragma user_version").toInt(), RecordsStore::kSchemaVersion);
    QCOMPARE(store.codeTimings().size(), 1);
    QCOMPARE(store.wordReveals(), 1);
    QCOMPARE(store.runsNewestFirst().size(), 1);
    // The stored '1' reads as weighted_draw on.
    QVERIFY(store.weightedDraw());
    QCOMPARE(store.codeReviews().size(), 1);
    QCOMPARE(store.reviewCards().size(), 1);
    // A first Good on a new card comes due three days later.
    QCOMPARE(store.reviewCards().constFirst().dueDay, reviewDayOf(kNoon) + 3);
}

void TestReviewRecords::storedStatesAreTheFoldOfTheLog()
{
    QTemporaryDir dir;
    {
        RecordsStore store(dir.path());
        ReviewDeck deck;
        deck.setCodes(someCodes());
        deck.setSettings({3, 0.9});
        // A trainee who forgets every third card, and changes the target once.
        int n = 0;
        for (int d = 0; d < 120; ++d) {
            if (d == 60)
                deck.setSettings({3, 0.8});
            const QDateTime when = kNoon.addDays(d);
            const qint64 day = reviewDayOf(when);
            while (const std::optional<ReviewDeck::Card> card = deck.next(day)) {
                // Every third review, counted across all days, is graded Again.
                const Grade grade = ++n % 3 == 0 ? Grade::Again : Grade::Good;
                // The count from before the grade lets the store tell whether the card was graded
                // meanwhile.
                const int before = deck.reviewsOf(*card);
                QCOMPARE(store.addCodeReview(deck.grade(*card, grade, 1000 + n, when, day), before),
                         kWritten);
            }
        }
    }
    RecordsStore store(dir.path());
    const QList<CodeReview> log = store.codeReviews();
    QVERIFY2(log.size() > 50, QByteArray::number(log.size()));
    // Replaying the log read back from the file must give each stored value, across the change of
    // target at day 60.
    const QList<CodeReview> replayed = replayReviews(log);
    for (qsizetype i = 0; i < log.size(); ++i) {
        QCOMPARE(replayed[i].stability, log[i].stability);
        QCOMPARE(replayed[i].difficulty, log[i].difficulty);
        QCOMPARE(replayed[i].intervalDays, log[i].intervalDays);
        QCOMPARE(replayed[i].dueDay, log[i].dueDay);
    }
    // Six codes in two directions give twelve card states.
    QCOMPARE(store.reviewCards().size(), 12);
    compareStatesWithTheReplayedLog(dir.path());
}

void TestReviewRecords::retentionOfASpan()
{
    QTemporaryDir dir;
    RecordsStore store(dir.path());
    QCOMPARE(store.reviewTally(kNoon).reviews, 0);
    const QList<std::pair<int, Grade>> reviews{{-40, Grade::Again}, {-29, Grade::Again},
                                               {-10, Grade::Good},  {-1, Grade::Hard},
                                               {0, Grade::Easy},    {0, Grade::Again}};
    ReviewDeck deck;
    deck.setCodes(someCodes());
    for (const auto& [days, grade] : reviews) {
        const QDateTime when = kNoon.addDays(days);
        const ReviewDeck::Card card = *deck.next(reviewDayOf(when));
        const int before = deck.reviewsOf(card);
        QCOMPARE(store.addCodeReview(deck.grade(card, grade, 900, when, reviewDayOf(when)), before),
                 kWritten);
    }
    // From 30 days before noon on, the review at -40 drops out; -29, -10, -1 and the two at 0 make
    // 5, of which the Again at -29 and the one at 0 count as forgotten.
    const ReviewTally tally = store.reviewTally(kNoon.addDays(-30));
    QCOMPARE(tally.reviews, 5);
    QCOMPARE(tally.forgotten, 2);
}

// Two copies of the program read the same states; the first grades a card, and the second's grade
// of it, scheduled from the state before, is not written over the first's.
void TestReviewRecords::cardGradedMeanwhileIsNotGradedAgain()
{
    QTemporaryDir dir;
    RecordsStore first(dir.path());
    RecordsStore second(dir.path());
    ReviewDeck firstDeck;
    ReviewDeck secondDeck;
    firstDeck.setCodes(someCodes());
    secondDeck.setCodes(someCodes());
    const qint64 day = reviewDayOf(kNoon);
    const ReviewDeck::Card card = *firstDeck.next(day);
    QCOMPARE(first.addCodeReview(firstDeck.grade(card, Grade::Good, 900, kNoon, day), 0), kWritten);
    QCOMPARE(second.addCodeReview(secondDeck.grade(card, Grade::Easy, 700, kNoon, day), 0),
             RecordsStore::ReviewWrite::GradedMeanwhile);
    // A refused grade is not counted as a dropped record.
    QCOMPARE(second.droppedRecords(), 0);
    QCOMPARE(first.codeReviews().size(), 1);
    QCOMPARE(first.reviewCards().constFirst().reviews, 1);

    // Read again, the second copy's next grade follows the first's.
    secondDeck.setStates(second.reviewCards());
    const QDateTime later = kNoon.addDays(3);
    QCOMPARE(
        second.addCodeReview(secondDeck.grade(card, Grade::Good, 800, later, reviewDayOf(later)),
                             secondDeck.reviewsOf(card)),
        kWritten);
    // Both stores share the file, so the first sees the second's review.
    QCOMPARE(first.codeReviews().size(), 2);
    QCOMPARE(first.reviewCards().constFirst().reviews, 2);
    compareStatesWithTheReplayedLog(dir.path());
}

// A file from before the code review has no states to read, and that is no failure.
void TestReviewRecords::cardsOfAnEarlierLayoutAreNone()
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(RecordsStore::fileName());
    runSql(path, {"create table setting (name text primary key, value text not null)",
                  "pragma user_version = 2"});
    RecordsStore store(dir.path());
    // Preset so the check proves reviewCards writes an empty failure message rather than leaving
    // the argument untouched.
    QString failure = QStringLiteral("not asked");
    QVERIFY(store.reviewCards(&failure).isEmpty());
    QCOMPARE(failure, QString());
}

void TestReviewRecords::settings_data()
{
    QTest::addColumn<QString>("newPerDay");
    QTest::addColumn<QString>("retention");
    QTest::addColumn<int>("readNewPerDay");
    QTest::addColumn<double>("readRetention");
    // Values within 0 to 110 new cards and 0.70 to 0.97 retention are read as stored; the rows
    // outside those ranges or not numbers read 20 and 0.90 instead.
    QTest::addRow("stored") << "35"
                            << "0.85" << 35 << 0.85;
    QTest::addRow("lowest") << "0"
                            << "0.70" << 0 << 0.70;
    QTest::addRow("highest") << "110"
                             << "0.97" << 110 << 0.97;
    QTest::addRow("above the range") << "111"
                                     << "0.98" << 20 << 0.90;
    QTest::addRow("below the range") << "-1"
                                     << "0.5" << 20 << 0.90;
    QTest::addRow("not numbers") << "many"
                                 << "high" << 20 << 0.90;
}

void TestReviewRecords::settings()
{
    QFETCH(QString, newPerDay);
    QFETCH(QString, retention);
    QFETCH(int, readNewPerDay);
    QFETCH(double, readRetention);
    QTemporaryDir dir;
    {
        RecordsStore store(dir.path());
        QCOMPARE(store.reviewSettings().newPerDay, 20);
        QCOMPARE(store.reviewSettings().retention, 0.90);
        // Writing the settings once creates both rows, so the UPDATE statements below have rows to
        // change.
        QVERIFY(store.setReviewSettings({7, 0.75}));
        QCOMPARE(store.reviewSettings().newPerDay, 7);
    }
    const QString path = QDir(dir.path()).filePath(RecordsStore::fileName());
    // The values go in as text straight into the file, not through setReviewSettings.
    runSql(path, {QStringLiteral("update setting set value = '%1' where name = "
                                 "'review_new_per_day'")
                      .arg(newPerDay),
                  QStringLiteral("update setting set value = '%1' where name = 'review_retention'")
                      .arg(retention)});
    RecordsStore store(dir.path());
    QCOMPARE(store.reviewSettings().newPerDay, readNewPerDay);
    QCOMPARE(store.reviewSettings().retention, readRetention);
}

NUMEMO_TEST_GUILESS_MAIN(TestReviewRecords)
#include "tst_reviewrecords.moc"
