// The code review over years of use: 220 cards (110 codes both ways) and 100,000 reviews in
// records.db. Measures the next card after a grade, from the grade button's click to the next
// card on the page with the review written, and opening the page on a closed file: reading the
// cards' states and the settings, building the page and its first paint. Prints rows of the
// benchmark table.

#include "Timing.h"
#include "app/CodeReviewPage.h"
#include "pages/ReviewDay.h"
#include "pages/ReviewSession.h"
#include "pages/TrainingRecorder.h"
#include "store/AdoConnection.h"
#include "store/AdoQuery.h"
#include "store/CodeReviews.h"
#include "store/CodeTable.h"
#include "store/RecordsStore.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

constexpr int kReviews = 100000;
constexpr int kGrades = 201;
constexpr int kOpenRounds = 11;
const QDateTime kFirstReview(QDate(2024, 1, 8), QTime(20, 0));

QList<ReviewCode> allCodesWithWords()
{
    QList<ReviewCode> codes;
    for (int digit = 0; digit < 10; ++digit)
        codes.append({QString::number(digit), {QStringLiteral("词%1").arg(digit)}});
    for (int pair = 0; pair < 100; ++pair) {
        const QString code = QStringLiteral("%1").arg(pair, 2, 10, QLatin1Char('0'));
        codes.append({code, {QStringLiteral("词") + code, QStringLiteral("图") + code}});
    }
    return codes;
}

bool fillCodeTable(const QString& folder)
{
    AdoConnection connection;
    AdoQuery table;
    table.setConnection(&connection);
    CodeTable::start(connection, table, folder);
    for (const ReviewCode& code : allCodesWithWords()) {
        QStringList values{code.code};
        values += code.words;
        while (values.size() < CodeTable::FieldCount)
            values.append(QString());
        table.appendRecord(values);
    }
    return table.recordCount() == 110;
}

// Each card reviewed in turn, every card once a day, graded as a trainee might; the schedule
// is worked out by the deck as the page does, and the rows go in through one transaction.
// Returns the day of the last review.
qint64 fillReviews(const QString& folder)
{
    {
        RecordsStore store(folder);
        store.setReviewSettings({});
    }
    ReviewDeck deck;
    deck.setCodes(allCodesWithWords());
    QList<ReviewDeck::Card> cards;
    for (const ReviewCode& code : allCodesWithWords()) {
        for (ReviewDirection direction : {ReviewDirection::ShowCode, ReviewDirection::ShowWord})
            cards.append({code, direction, cardKeyOf(code, direction)});
    }
    const QString connectionName = QStringLiteral("fill");
    qint64 lastDay = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(QDir(folder).filePath(RecordsStore::fileName()));
        if (!db.open() || !db.transaction())
            return -1;
        QSqlQuery insert(db);
        insert.prepare(CodeReviews::insertStatement());
        const Grade grades[] = {Grade::Good, Grade::Easy,  Grade::Good, Grade::Hard,
                                Grade::Good, Grade::Again, Grade::Good};
        for (int i = 0; i < kReviews; ++i) {
            const ReviewDeck::Card& card = cards[i % cards.size()];
            const QDateTime when = kFirstReview.addDays(i / cards.size());
            const qint64 day = reviewDayOf(when);
            CodeReviews::bindReview(insert,
                                    deck.grade(card, grades[i % 7], 800 + i % 3000, when, day));
            if (!insert.exec())
                return -1;
            lastDay = day;
        }
        if (!db.commit())
            return -1;
    }
    QSqlDatabase::removeDatabase(connectionName);
    return lastDay;
}

class PaintWaiter : public QObject {
public:
    explicit PaintWaiter(QWidget* page) { page->installEventFilter(this); }
    bool wait()
    {
        QTimer::singleShot(10000, &m_loop, &QEventLoop::quit);
        if (!m_painted)
            m_loop.exec();
        return m_painted;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_painted = true;
                    m_loop.quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QEventLoop m_loop;
    bool m_painted = false;
};

struct Opened {
    std::unique_ptr<RecordsStore> store;
    std::unique_ptr<TrainingRecorder> recorder;
    std::unique_ptr<ReviewSession> session;
    std::unique_ptr<CodeReviewPage> page;
};

// As the window opens the page: the records file closed, the code table open.
Opened openPage(const QString& folder, AdoQuery& table, const QDateTime& now, double* ms)
{
    QElapsedTimer clock;
    clock.start();
    Opened opened;
    opened.store = std::make_unique<RecordsStore>(folder);
    opened.recorder = std::make_unique<TrainingRecorder>(*opened.store);
    opened.session = std::make_unique<ReviewSession>(*opened.store, *opened.recorder);
    opened.session->setWallClock([now] { return now; });
    opened.session->load(reviewCodesOf(table));
    opened.page = std::make_unique<CodeReviewPage>(*opened.session, *opened.store);
    opened.page->resize(964, 489);
    opened.page->start();
    PaintWaiter waiter(opened.page.get());
    opened.page->show();
    const bool painted = waiter.wait();
    *ms = painted ? clock.nsecsElapsed() / 1e6 : -1;
    return opened;
}

// A window already on the screen, as the program's is when the page is first asked for: the
// first open then pays only what the page itself brings.
void showWindowFirst()
{
    auto* window = new QLabel(QStringLiteral("数字记忆训练"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    PaintWaiter waiter(window);
    window->show();
    waiter.wait();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString folder = QDir::currentPath();
    if (!fillCodeTable(folder)) {
        std::fputs("could not fill num.mdb\n", stderr);
        return 1;
    }
    const qint64 lastDay = fillReviews(folder);
    if (lastDay < 0) {
        std::fputs("could not fill records.db\n", stderr);
        return 1;
    }
    // A month after the last review: most cards are due.
    const QDateTime now = startOfReviewDay(lastDay + 30).addSecs(5 * 3600);
    AdoConnection connection;
    AdoQuery table;
    table.setConnection(&connection);
    CodeTable::start(connection, table, folder);

    showWindowFirst();
    std::vector<double> opens;
    for (int round = 0; round <= kOpenRounds; ++round) {
        double ms = 0;
        Opened opened = openPage(folder, table, now, &ms);
        if (ms < 0 || opened.session->deck().learned() != 220) {
            std::fputs("the page did not paint or read the cards\n", stderr);
            return 1;
        }
        std::fprintf(stderr, "open, round %d: %.2f ms\n", round, ms);
        opens.push_back(ms);
    }
    const double first = opens.front();
    const double later = median(std::vector<double>(opens.begin() + 1, opens.end()));

    double ms = 0;
    Opened opened = openPage(folder, table, now, &ms);
    std::vector<double> grades;
    const auto button = [&opened](const char* name) {
        return opened.page->findChild<QPushButton*>(QString::fromLatin1(name));
    };
    QPushButton* const reveal = button("RevealButton");
    QPushButton* const buttons[] = {button("AgainButton"), button("HardButton"),
                                    button("GoodButton"), button("EasyButton")};
    for (int i = 0; i < kGrades; ++i) {
        if (!opened.session->current()) {
            std::fputs("no card due\n", stderr);
            return 1;
        }
        reveal->click();
        QPushButton* grade = buttons[i % 4];
        grades.push_back(millisecondsOf([grade] { grade->click(); }));
    }
    if (opened.store->codeReviews().size() != kReviews + kGrades) {
        std::fputs("the grades were not all kept\n", stderr);
        return 1;
    }
    const double next = median(grades);
    std::printf("| code review | next card after a grade, review written, 220 cards and 100,000 "
                "reviews, median of %d | %.3f ms | ≤ 1 ms | %s |\n",
                kGrades, next, next <= 1 ? "PASS" : "FAIL");
    std::printf(
        "| code review | opening the page on a closed records file, first in a program with its"
        " window shown | %.1f ms | ≤ 50 ms | %s |\n",
        first, first <= 50 ? "PASS" : "FAIL");
    std::printf("| code review | opening the page again, median of %d | %.1f ms | ≤ 50 ms | %s |\n",
                kOpenRounds, later, later <= 50 ? "PASS" : "FAIL");
    return 0;
}
