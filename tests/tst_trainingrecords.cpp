// The drills' training records as the window keeps and shows them.
#include "TestMain.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "common/Random.h"
#include "common/TickTimer.h"
#include "pages/TrainingRecorder.h"
#include "store/RecordsStore.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <memory>

class TestTrainingRecords : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstRevealOfACodeDrawIsRecordedAndShown();
    void wordRevealIsRecorded();
    void scoredRunIsRecordedAndItsWrongDigitsMarked();
    void replacedRunIsNotRecorded();
    void emptyRunIsRecordedAndRecordingGoesOn();
    void memorizingTimeIsTheTimeUntilTheRecall_data();
    void memorizingTimeIsTheTimeUntilTheRecall();
    void drillsGoOnWhenRecordsCannotBeWritten();

private:
    QString recordsFile() const;
    QVariant recorded(const QString& statement) const;
    void tick(int times = 1);
    void showStatistics();
    QAbstractItemModel* statisticsModel(const char* view) const;

    std::unique_ptr<WindowFixture> f;
    // The recorder's clock, moved a second at each tick the test gives.
    qint64 m_now = 0;
};

void TestTrainingRecords::init()
{
    f = std::make_unique<WindowFixture>();
    // Ticks are the test's to give.
    f->window().Timer1->setInterval(24 * 3600 * 1000);
    m_now = 0;
    // The recorder is found among the window's children and given the test clock, so recorded
    // times follow tick() rather than real time.
    f->window().findChild<TrainingRecorder*>()->setClock([this] { return m_now; });
    // A fixed seed makes the drawn codes and questions repeat from run to run.
    Randomize(20261213);
}

void TestTrainingRecords::cleanup()
{
    // Destroying the fixture after each slot lets the next init build a fresh window.
    f.reset();
}

QString TestTrainingRecords::recordsFile() const
{
    return QDir(f->folder()).filePath(RecordsStore::fileName());
}

QVariant TestTrainingRecords::recorded(const QString& statement) const
{
    return sqlValue(recordsFile(), statement);
}

// Each tick moves the recorder's clock forward by 1000 ms before the handler runs, so n ticks
// measure as n seconds in the records.
void TestTrainingRecords::tick(int times)
{
    for (int i = 0; i < times; ++i) {
        m_now += 1000;
        f->window().Timer1Timer(nullptr);
    }
}

void TestTrainingRecords::showStatistics()
{
    // Also checks that the page really switched, so the model lookups that follow read the
    // statistics page.
    f->click(Control::kStatisticsPage);
    QCOMPARE(f->control<QTabWidget>("PageControl1")->currentIndex(), TForm_main::Statistics);
}

QAbstractItemModel* TestTrainingRecords::statisticsModel(const char* view) const
{
    return f->control<QTableView>(view)->model();
}

void TestTrainingRecords::firstRevealOfACodeDrawIsRecordedAndShown()
{
    f->enterRow({"11", "雨衣", "", "", "", ""});
    f->click(Control::kDrillPage);
    const QString code = f->control<QLabel>(Control::kCodePrompt)->text();
    // No records file exists before the first reveal: showing the drill page and its code writes
    // nothing.
    QVERIFY(!QFile::exists(recordsFile()));
    f->click(Control::kRevealWords);
    // Revealing twice still leaves a single row.
    f->click(Control::kRevealWords);
    QCOMPARE(recorded("select count(*) from code_reveal").toInt(), 1);
    QCOMPARE(recorded("select code from code_reveal").toString(), code);

    // A draw that is never revealed leaves nothing.
    f->click(Control::kDrawCode);
    showStatistics();
    QCOMPARE(recorded("select count(*) from code_reveal").toInt(), 1);
    QAbstractItemModel* grid = statisticsModel("CodeGrid");
    QStringList spoken;
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column)
            spoken.append(grid->index(row, column).data(Qt::AccessibleTextRole).toString());
    }
    // Grid cells speak a text ending in 秒 only when they hold a time. Exactly one such cell must
    // exist, and it must start with the revealed code followed by a space.
    const QStringList revealed = spoken.filter(QRegularExpression("秒$"));
    QCOMPARE(revealed.size(), 1);
    QVERIFY2(revealed.first().startsWith(code + " "), qPrintable(revealed.first()));
    // No message box came up at any point.
    QVERIFY(f->boxes().boxes().isEmpty());
}

void TestTrainingRecords::wordRevealIsRecorded()
{
    f->enterRow({"12", "婴儿", "", "", "", ""});
    // Revealing before any word has been drawn creates no file.
    f->click(Control::kRevealCode);
    QVERIFY(!QFile::exists(recordsFile()));
    f->click(Control::kDrawWord);
    f->click(Control::kRevealCode);
    QCOMPARE(recorded("select word || ' ' || code from word_reveal").toString(),
             QString("婴儿 12"));
}

void TestTrainingRecords::scoredRunIsRecordedAndItsWrongDigitsMarked()
{
    // The run asks for 3 codes with 2 seconds allowed. The answer is typed after two ticks and two
    // more ticks score it, so seconds_spent comes out as 2.
    f->click(Control::kTrainingPage);
    f->type(Control::kCodeCount, "3");
    f->type(Control::kSecondsAllowed, "2");
    f->click(Control::kAsk);
    const QString question = f->window().QuestionText;
    tick(2);
    // Every second digit wrong, and a blank typed for the third digit, which is wrong in its
    // place.
    QString answer = question;
    // Each odd-index digit is flipped to a different digit, so it is wrong whatever it was.
    for (int i = 1; i < answer.size(); i += 2)
        answer[i] = answer[i] == '0' ? '1' : '0';
    // Index 2 is even, so the blank adds one wrong place to the size/2 odd ones. For a question of
    // 6 digits that is 3 + 1 = 4 marks.
    answer[2] = ' ';
    f->type(Control::kAnswer, answer);
    tick(2);
    QCOMPARE(f->boxes().texts(), QStringList{"你没有记住这些数字，要加强训练哟！"});

    auto* memo = f->control<QPlainTextEdit>(Control::kAnswer);
    // After scoring, the box shows the answer and, on the next line, the question. There is one
    // extra selection per wrong place, in order, so the first selection is index 1 and the second
    // is the blank at index 2.
    QCOMPARE(memo->toPlainText(), answer + "\n" + question);
    const int wrong = question.size() / 2 + 1;
    QCOMPARE(memo->extraSelections().size(), wrong);
    QCOMPARE(memo->extraSelections().at(0).cursor.selectedText(), answer.mid(1, 1));
    QCOMPARE(memo->extraSelections().at(1).cursor.selectedText(), QString(" "));
    // A failed run is stored with passed as 0 and digits_correct as the count of right places.
    QCOMPARE(recorded("select codes || ' ' || seconds_allowed || ' ' || seconds_spent || ' ' ||"
                      " digits_correct || ' ' || passed from run")
                 .toString(),
             QString("3 2 2 %1 0").arg(question.size() - wrong));

    showStatistics();
    QCOMPARE(statisticsModel("RunTable")->rowCount(), 1);

    // The next question takes the marks away with the answer.
    f->click(Control::kTrainingPage);
    f->click(Control::kAsk);
    QVERIFY(memo->extraSelections().isEmpty());
}

void TestTrainingRecords::replacedRunIsNotRecorded()
{
    // Asking again before scoring drops the first run: no file is written.
    f->click(Control::kTrainingPage);
    f->type(Control::kCodeCount, "2");
    f->type(Control::kSecondsAllowed, "1");
    f->click(Control::kAsk);
    tick();
    f->click(Control::kAsk);
    QVERIFY(!QFile::exists(recordsFile()));
}

// A run of no codes is the empty run it was: recorded, shown, and the records go on after it.
void TestTrainingRecords::emptyRunIsRecordedAndRecordingGoesOn()
{
    f->click(Control::kTrainingPage);
    f->type(Control::kCodeCount, "0");
    f->type(Control::kSecondsAllowed, "1");
    // With 0 codes the question and the typed answer are both empty, so they match and the run
    // passes.
    f->click(Control::kAsk);
    tick(2);
    QCOMPARE(f->boxes().texts(), QStringList{"你的记忆力真超牛！"});
    QCOMPARE(recorded("select codes || '/' || question || '/' || answer || '/' || passed"
                      " from run")
                 .toString(),
             QString("0///1"));

    f->enterRow({"11", "雨衣", "", "", "", ""});
    f->click(Control::kDrillPage);
    f->click(Control::kRevealWords);
    showStatistics();
    QCOMPARE(recorded("select count(*) from code_reveal").toInt(), 1);
    QCOMPARE(statisticsModel("RunTable")->rowCount(), 1);
    // The status line counts each kind of record: one code reveal, no word reveals and one timed
    // run.
    QCOMPARE(
        f->control<QLabel>("RecordsStatus")->text(),
        QString(
            "记录保存在 records.db：看数字查看答案 1 次，看记法查看答案 0 次，限时训练 1 次。"));
}

void TestTrainingRecords::memorizingTimeIsTheTimeUntilTheRecall_data()
{
    // With submitAfter 0, the 6 allowed seconds run out. With 4, the record holds 9 seconds: 4
    // before the press and 5 after it, until the recall starts.
    QTest::addColumn<int>("submitAfter");
    QTest::addColumn<int>("secondsSpent");
    QTest::addRow("the time allowed") << 0 << 6;
    // "提交" while memorizing starts the count again from one.
    QTest::addRow("提交 pressed after 4 seconds") << 4 << 9;
}

// The record holds the seconds from the question to the start of the recall, as the clock
// measured them, whatever the page's count did.
void TestTrainingRecords::memorizingTimeIsTheTimeUntilTheRecall()
{
    QFETCH(int, submitAfter);
    QFETCH(int, secondsSpent);
    f->click(Control::kTrainingPage);
    f->type(Control::kCodeCount, "2");
    f->type(Control::kSecondsAllowed, "6");
    f->click(Control::kAsk);
    auto* answer = f->control<QPlainTextEdit>(Control::kAnswer);
    if (submitAfter > 0) {
        tick(submitAfter);
        f->click(Control::kSubmit);
    }
    // Ticks until the answer box becomes writable, which is when the recall starts. The cap of 20
    // makes a count that never ends fail the QVERIFY below instead of looping forever.
    int ticks = 0;
    while (answer->isReadOnly() && ticks++ < 20)
        tick();
    QVERIFY(!answer->isReadOnly());
    f->type(Control::kAnswer, f->window().QuestionText);
    // These six ticks come after the recall started, so they are not part of seconds_spent.
    tick(6);
    QCOMPARE(f->boxes().texts(), QStringList{"你的记忆力真超牛！"});
    QCOMPARE(recorded("select seconds_allowed || ' ' || seconds_spent from run").toString(),
             QString("6 %1").arg(secondsSpent));
}

// Records that cannot be kept change nothing of a drill and bring no box; the statistics page
// says in one line why there are none.
void TestTrainingRecords::drillsGoOnWhenRecordsCannotBeWritten()
{
    // A folder at the records file's path makes that file impossible to create.
    QVERIFY(QDir(f->folder()).mkdir(RecordsStore::fileName()));
    f->enterRow({"11", "雨衣", "", "", "", ""});
    f->click(Control::kDrillPage);
    // Setting the prompt gives the reveal a known code, so the words box text can be compared
    // exactly.
    f->control<QLabel>(Control::kCodePrompt)->setText("11");
    f->click(Control::kRevealWords);
    QCOMPARE(f->control<QLineEdit>(Control::kWordsBox)->text(), QString("11 雨衣     "));
    f->click(Control::kTrainingPage);
    f->type(Control::kCodeCount, "1");
    f->type(Control::kSecondsAllowed, "1");
    f->click(Control::kAsk);
    tick();
    f->type(Control::kAnswer, f->window().QuestionText);
    tick();
    QCOMPARE(f->boxes().texts(), QStringList{"你的记忆力真超牛！"});

    showStatistics();
    const QString status = f->control<QLabel>("RecordsStatus")->text();
    QVERIFY2(status.contains("记录"), qPrintable(status));
    QVERIFY(!status.contains('\n'));
    // Only one box appears in the whole test, the run's result; the failed writes add none.
    QCOMPARE(f->boxes().boxes().size(), 1);
}

NUMEMO_TEST_MAIN(TestTrainingRecords)
#include "tst_trainingrecords.moc"
