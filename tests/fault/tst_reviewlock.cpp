#include "ReviewLog.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "app/CodeReviewPage.h"
#include "pages/ReviewDay.h"
#include "pages/ReviewSession.h"
#include "pages/TrainingRecorder.h"
#include "store/CodeTable.h"
#include "store/RecordsStore.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QTimeZone kZone("Asia/Shanghai");
// Four months of reviews end the day before; the review starts a year on, with every card due.
const QDateTime kFirstReview(QDate(2026, 8, 15), QTime(9, 0), QTimeZone("Asia/Shanghai"));
const QDateTime kLastReview(QDate(2026, 12, 12), QTime(9, 0), QTimeZone("Asia/Shanghai"));
const QDateTime kReviewAgain(QDate(2027, 12, 13), QTime(9, 0), QTimeZone("Asia/Shanghai"));
const QList<ReviewCode> kCodes{{QStringLiteral("5"), {QStringLiteral("钩子")}}};

QString recordsPath(const QString& folder)
{
    return QDir(folder).filePath(RecordsStore::fileName());
}

// Both cards of code 5, reviewed as they came due. The file is then in the rollback journal's
// mode, as a copy that switches it to WAL finds it, and in that mode another program's write lock
// keeps every reader out.
void earnHistory(const QString& folder)
{
    {
        RecordsStore store(folder);
        ReviewDeck deck;
        deck.setCodes(kCodes);
        for (QDateTime when = kFirstReview; when <= kLastReview; when = when.addDays(1)) {
            const qint64 day = reviewDayOf(when, kZone);
            while (const std::optional<ReviewDeck::Card> card = deck.next(day)) {
                const int before = deck.reviewsOf(*card);
                QCOMPARE(
                    store.addCodeReview(deck.grade(*card, Grade::Good, 1000, when, day), before),
                    RecordsStore::ReviewWrite::Written);
            }
        }
        QVERIFY(store.setReviewSettings({7, 0.85}));
    }
    runSql(recordsPath(folder), {QStringLiteral("pragma journal_mode = delete")});
    QCOMPARE(sqlValue(recordsPath(folder), "pragma journal_mode").toString(),
             QStringLiteral("delete"));
}

// Another program holding the file, from its start until it is let go.
class LockHolder {
public:
    explicit LockHolder(const QString& path)
    {
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lockholder"),
                        {path});
    }
    ~LockHolder() { release(); }

    bool waitUntilLocked()
    {
        if (!m_process.waitForStarted())
            return false;
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(20000))
                return false;
        }
        return m_process.readLine() == QByteArray("locked\n");
    }

    // Lets go of the lock; true when the program held it to the end.
    bool release()
    {
        if (m_process.state() == QProcess::NotRunning)
            return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
        m_process.write("release\n");
        return m_process.waitForFinished(20000) && m_process.exitCode() == 0;
    }

    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    QProcess m_process;
};
} // namespace

// A review that starts while another program holds the records file: the cards' states are not
// read, so nothing is offered or graded and the page says why; the next showing reads them. The
// history the trainee earned is never overwritten by a card taken for new.
class TestReviewLock : public QObject {
    Q_OBJECT

private slots:
    void statesNotReadAfterAGoodOpeningLoadNothing();
    void pageSaysWhyAndReadsTheStatesWhenShownAgain();
};

void TestReviewLock::statesNotReadAfterAGoodOpeningLoadNothing()
{
    QTemporaryDir dir;
    earnHistory(dir.path());
    if (QTest::currentTestFailed())
        return;
    const int reviews =
        sqlValue(recordsPath(dir.path()), "select count(*) from code_review").toInt();
    RecordsStore store(dir.path());
    TrainingRecorder recorder(store);
    ReviewSession session(store, recorder);
    session.setTimeZone(kZone);
    session.setWallClock([] { return kReviewAgain; });
    // The file opens and reads well before the other program takes it.
    QCOMPARE(store.reviewSettings().newPerDay, 7);
    QCOMPARE(store.state(), RecordsStore::State::Ready);

    LockHolder other(recordsPath(dir.path()));
    QVERIFY2(other.waitUntilLocked(), qPrintable(other.errors()));
    session.load(kCodes);
    QVERIFY(!session.loaded());
    QVERIFY2(session.loadFailure().startsWith(QStringLiteral("复习记录暂时读不到：")),
             qPrintable(session.loadFailure()));
    QVERIFY2(session.loadFailure().contains(QStringLiteral("另一个程序")),
             qPrintable(session.loadFailure()));
    QVERIFY(!session.showNext());
    QVERIFY(!session.grade(Grade::Good).review);
    QVERIFY2(other.release(), qPrintable(other.errors()));

    session.load(kCodes);
    QVERIFY(session.loaded());
    QCOMPARE(session.loadFailure(), QString());
    QCOMPARE(session.deck().learned(), 2);
    QCOMPARE(session.settings().newPerDay, 7);
    const std::optional<ReviewDeck::Card> card = session.showNext();
    QVERIFY(card);
    QVERIFY(session.deck().reviewsOf(*card) > 1);
    session.reveal();
    QVERIFY(session.grade(Grade::Good).review);
    QCOMPARE(sqlValue(recordsPath(dir.path()), "select count(*) from code_review").toInt(),
             reviews + 1);
    compareStatesWithTheReplayedLog(dir.path());
}

void TestReviewLock::pageSaysWhyAndReadsTheStatesWhenShownAgain()
{
    QTemporaryDir dir;
    earnHistory(dir.path());
    if (QTest::currentTestFailed())
        return;
    writeCodeTable(CodeTable::filePath(dir.path()), {{"5", "钩子", "", "", "", ""}});
    const QString path = recordsPath(dir.path());
    const int reviews = sqlValue(path, "select count(*) from code_review").toInt();
    const double stability =
        sqlValue(path, "select stability from review_card where direction = 0").toDouble();

    LockHolder other(path);
    QVERIFY2(other.waitUntilLocked(), qPrintable(other.errors()));
    WindowFixture f(dir.path());
    f.window().reviewSession().setTimeZone(kZone);
    f.window().reviewSession().setWallClock([] { return kReviewAgain; });
    QCoreApplication::processEvents();
    f.click(Control::kDrillPage);
    QCOMPARE(f.control<QPushButton>("ReviewButton")->text(), QStringLiteral("编码复习"));
    f.click("ReviewButton");
    const QString status = f.control<QLabel>("StatusLabel")->text();
    QVERIFY2(status.startsWith(QStringLiteral("复习记录暂时读不到：")), qPrintable(status));
    for (const char* hidden : {"RevealButton", "AgainButton", "HardButton", "GoodButton",
                               "EasyButton", "ReviewAheadButton"})
        QVERIFY2(!f.control<QPushButton>(hidden)->isVisible(), hidden);
    QVERIFY(!f.control<QLabel>("DoneLabel")->isVisible());
    QVERIFY(!f.control<QSpinBox>("NewPerDayBox")->isEnabled());
    auto* page = f.window().findChild<CodeReviewPage*>();
    QVERIFY(page);
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_1, Qt::Key_3, Qt::Key_4})
        QTest::keyClick(page, key);
    QVERIFY2(other.release(), qPrintable(other.errors()));
    QCOMPARE(sqlValue(path, "select count(*) from code_review").toInt(), reviews);
    QCOMPARE(sqlValue(path, "select stability from review_card where direction = 0").toDouble(),
             stability);

    f.click(Control::kDrillPage);
    f.click("ReviewButton");
    QCOMPARE(f.control<QLabel>("StatusLabel")->text(), QString());
    QCOMPARE(f.control<QSpinBox>("NewPerDayBox")->value(), 7);
    QVERIFY(f.control<QPushButton>("RevealButton")->isVisible());
    QTest::keyClick(f.control<QPushButton>("RevealButton"), Qt::Key_Space);
    f.click("GoodButton");
    QCOMPARE(sqlValue(path, "select count(*) from code_review").toInt(), reviews + 1);
    compareStatesWithTheReplayedLog(dir.path());
    f.click(Control::kDrillPage);
    QCOMPARE(f.control<QPushButton>("ReviewButton")->text(), QStringLiteral("编码复习（1）"));
}

NUMEMO_TEST_MAIN(TestReviewLock)
#include "tst_reviewlock.moc"
