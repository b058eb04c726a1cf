// 听记数字 on the competition page in the window: a trial heard through a PulseAudio server of
// the test's own, recalled in the grid, scored to the first mistake and recorded under its size,
// pace and language; and a trial abandoned by leaving the page.

#include "PulseServer.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "app/CompetitionPage.h"
#include "app/DigitGrid.h"
#include "common/FileChooser.h"
#include "store/RecordsStore.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTest>

// Each test gets a fresh WindowFixture opened on the competition page. The PulseAudio server is
// started once for the whole case, and PULSE_SERVER points the program at it before any window is
// made.
class TestSpokenCompetition : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void trialIsHeardRecalledAndScoredToTheFirstMistake();
    void leavingThePageAbandonsTheTrial();
    void stoppingOrLeavingAsksFirst_data();
    void stoppingOrLeavingAsksFirst();
    void choicesAreRememberedBetweenRuns();
    void wavIsNeverSavedOverTheProgramsOwnFiles_data();
    void wavIsNeverSavedOverTheProgramsOwnFiles();

private:
    // The page with 听记数字 chosen: its own size of `digits` at 0.5 s a digit.
    void chooseSpoken(int digits);
    // Finds a named child of the current page. If it is absent, qFatal ends the whole run, so a
    // renamed control fails loudly instead of dereferencing null. m_page must already be set by
    // init.
    template <typename T> T* pageControl(const char* name) const
    {
        T* found = m_page->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("the page has no control %s", name);
        return found;
    }
    // Returns the first column of the first row that a statement yields against the records
    // database in the fixture's folder. The QVariant is invalid if the file won't open, the
    // statement fails or no row comes back.
    QVariant recorded(const QString& statement) const;

    // Shared by every test. Its playback stream count shows whether the page holds a sound device
    // open.
    PulseServer m_server;
    // Built in init and reset in cleanup, so each test starts with a new window.
    std::unique_ptr<WindowFixture> f;
    // Points into f's window, so it must be looked up again after f is rebuilt or restarted.
    CompetitionPage* m_page = nullptr;
};

void TestSpokenCompetition::initTestCase()
{
    // start returns an empty string on success and a description otherwise. A description skips
    // the whole case rather than failing it.
    const QString problem = m_server.start();
    if (!problem.isEmpty())
        QSKIP(qPrintable("no PulseAudio server for the test: " + problem));
    // Set before any window exists, so the program's sound code connects to the test's own server.
    qputenv("PULSE_SERVER", m_server.address().toLocal8Bit());
}

void TestSpokenCompetition::init()
{
    f = std::make_unique<WindowFixture>();
    // Opens the training page, then the control named Button12 on it, which brings up the
    // competition page. The page is then found by its type.
    f->click(Control::kTrainingPage);
    f->click("Button12");
    m_page = f->window().findChild<CompetitionPage*>();
    QVERIFY(m_page);
}

void TestSpokenCompetition::cleanup()
{
    f.reset();
}

void TestSpokenCompetition::chooseSpoken(int digits)
{
    auto* disciplines = pageControl<QComboBox>("DisciplineBox");
    disciplines->setCurrentIndex(disciplines->findText(QStringLiteral("听记数字")));
    // Index 4 is the own-size entry (shown as 自定义 after a restart), so the digit count set next is
    // the one used.
    pageControl<QComboBox>("trialSize")->setCurrentIndex(4);
    pageControl<QSpinBox>("digits")->setValue(digits);
    // 0.5 s is kept as five tenths, which the recorded settings key writes as 0.5.
    pageControl<QDoubleSpinBox>("pace")->setValue(0.5);
    // The device opened ahead, as the trainee's choosing gives it time to.
    QVERIFY(QTest::qWaitFor([&] { return m_server.playbackStreamCount() == 1; }));
}

QVariant TestSpokenCompetition::recorded(const QString& statement) const
{
    QVariant value;
    {
        // A named connection, so this read leaves the program's own connection to the same file
        // alone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "peek");
        db.setDatabaseName(QDir(f->folder()).filePath(RecordsStore::fileName()));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(statement) && query.next())
                value = query.value(0);
        }
    }
    // Runs after the inner scope has destroyed db and query, because a connection still in use
    // must not be removed.
    QSqlDatabase::removeDatabase("peek");
    return value;
}

void TestSpokenCompetition::trialIsHeardRecalledAndScoredToTheFirstMistake()
{
    chooseSpoken(25);
    // The panel's choices stand in for the memorising ones.
    QVERIFY(m_page->spokenPanel()->isVisible());
    // The memorising controls are hidden while the spoken panel stands in for them.
    QVERIFY(!pageControl<QPushButton>("StartButton")->isVisible());
    QVERIFY(!pageControl<QWidget>("CustomGroup")->isVisible());
    QVERIFY(!pageControl<QWidget>("GroupSizeBox")->isVisible());

    // start is the spoken panel's own button, not the hidden StartButton.
    QTest::mouseClick(pageControl<QPushButton>("start"), Qt::LeftButton);
    QCOMPARE(m_page->phase(), CompetitionPage::Phase::Listening);
    QVERIFY(!m_page->grid()->isVisible());
    // The discipline can't be switched while digits are being read.
    QVERIFY(!pageControl<QComboBox>("DisciplineBox")->isEnabled());
    // Waits up to 30 s, well above 25 digits at 0.5 s each.
    QVERIFY(QTest::qWaitFor([&] { return m_page->phase() == CompetitionPage::Phase::Recalling; },
                            30000));

    DigitGrid* grid = m_page->grid();
    QVERIFY(grid->isVisible());
    QVERIFY(!m_page->spokenPanel()->isVisible());
    QCOMPARE(grid->mode(), DigitGrid::Mode::Recall);
    // At 20 cells a row, 25 digits fill one row and five cells of a second, hence two rows.
    QCOMPARE(grid->shape().rowLength, 20);
    QCOMPARE(grid->rowCount(), 2);
    // Sixteen right, a wrong one, the rest right: the score stops at the wrong one.
    const QString question = grid->question();
    QCOMPARE(question.size(), 25);
    QString answer = question;
    // Adds one modulo 10 to the seventeenth digit, so a 9 becomes 0. The answer differs from the
    // question at that place only.
    answer[16] = QChar(u'0' + (question[16].digitValue() + 1) % 10);
    for (QChar digit : answer)
        QTest::keyClick(grid, digit.toLatin1());
    // Answers yes to the next question box, so a confirmation raised on submitting goes through.
    f->boxes().answerNextQuestion(true);
    QTest::mouseClick(pageControl<QPushButton>("SubmitButton"), Qt::LeftButton);

    QCOMPARE(m_page->phase(), CompetitionPage::Phase::Scored);
    // The index is zero-based: 16 is the seventeenth digit, which the result text gives as 第 17 位.
    QCOMPARE(grid->firstMistakeMarked(), 16);
    QCOMPARE(grid->markOf(16), DigitGrid::CellMark::Wrong);
    QCOMPARE(grid->markOf(17), DigitGrid::CellMark::Right);
    const QString result = pageControl<QLabel>("ResultLabel")->text();
    // The score counts the 16 digits before the mistake, while 24 / 25 counts every right digit.
    // The listening time between the two varies, so only the text at each end is matched.
    QVERIFY2(result.startsWith("得分 16　正确 24 / 25 位　听读用时 "), qPrintable(result));
    QVERIFY2(result.endsWith("第一个错在第 17 位"), qPrintable(result));
    // One concatenated row checks the discipline, settings key, score and digits right together.
    // The key spoken-25-0.5-en carries size, pace and the default English voice.
    QCOMPARE(recorded("select discipline || ' ' || settings || ' ' || score || ' ' || "
                      "digits_correct from competition_attempt")
                 .toString(),
             QStringLiteral("spoken spoken-25-0.5-en 16 24"));
    // The best is kept under the size, pace and language.
    QVERIFY(pageControl<QLabel>("BestLabel")->text().contains("得分 16"));
    // Changing only the pace switches to a settings key with no attempt yet, so no best is shown.
    pageControl<QDoubleSpinBox>("pace")->setValue(0.6);
    QCOMPARE(pageControl<QLabel>("BestLabel")->text(), QStringLiteral("个人最好：还没有成绩"));
}

void TestSpokenCompetition::leavingThePageAbandonsTheTrial()
{
    // 40 digits at 0.5 s take about 20 s, so the trial is still being read when the page is left.
    chooseSpoken(40);
    QTest::mouseClick(pageControl<QPushButton>("start"), Qt::LeftButton);
    QCOMPARE(m_page->phase(), CompetitionPage::Phase::Listening);
    // Drops box texts from choosing and starting, so only the leaving question is compared.
    f->boxes().clear();
    f->boxes().answerNextQuestion(true);
    f->click(Control::kTrainingPage);
    QCOMPARE(f->boxes().texts(), QStringList{"离开本页会放弃这次尝试，确定吗？"});
    QCOMPARE(m_page->phase(), CompetitionPage::Phase::Idle);
    // The panel is back at its choices.
    auto* panel = qobject_cast<QStackedWidget*>(m_page->spokenPanel());
    QVERIFY(panel);
    QCOMPARE(panel->currentWidget()->objectName(), QStringLiteral("settingsPhase"));
    // An abandoned trial writes no attempt row.
    QCOMPARE(recorded("select count(*) from competition_attempt").toInt(), 0);
}

void TestSpokenCompetition::stoppingOrLeavingAsksFirst_data()
{
    QTest::addColumn<QString>("way"); // of ending the trial
    QTest::addColumn<QString>("question");
    QTest::addRow("Space on 停止, which has the focus") << "stop"
                                                        << "停止会放弃这次尝试，确定吗？";
    QTest::addRow("another page") << "leave"
                                  << "离开本页会放弃这次尝试，确定吗？";
    QTest::addRow("window closed") << "close"
                                   << "关闭程序会放弃这次尝试，确定吗？";
}

// While the digits are read, each way of ending the trial asks first: on 取消 the digits go on
// being read and "停止" has the focus again; on 确定 the trial ends unscored.
void TestSpokenCompetition::stoppingOrLeavingAsksFirst()
{
    QFETCH(QString, way);
    QFETCH(QString, question);
    chooseSpoken(40);
    QTest::mouseClick(pageControl<QPushButton>("start"), Qt::LeftButton);
    QCOMPARE(m_page->phase(), CompetitionPage::Phase::Listening);
    auto* stop = pageControl<QPushButton>("stop");
    // Focus reaches 停止 some time after start returns, so QTRY polls for it.
    QTRY_VERIFY(stop->hasFocus());
    const auto endTrial = [&] {
        // Space goes to whatever has focus, the keyboard path a trainee would take.
        if (way == "stop")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        else if (way == "leave")
            f->click(Control::kTrainingPage);
        else
            f->window().close();
    };
    f->boxes().clear();

    // First try with no yes queued: the question is declined, so the trial must go on being read.
    endTrial();
    QCOMPARE(f->boxes().texts(), QStringList{question});
    QCOMPARE(m_page->phase(), CompetitionPage::Phase::Listening);
    QVERIFY(m_page->isVisible());
    QTRY_VERIFY(stop->hasFocus());

    // Second try with yes queued: the same question is asked again, and this time the trial ends.
    f->boxes().answerNextQuestion(true);
    endTrial();
    QCOMPARE(f->boxes().texts(), (QStringList{question, question}));
    QCOMPARE(m_page->phase(), CompetitionPage::Phase::Idle);
    auto* panel = qobject_cast<QStackedWidget*>(m_page->spokenPanel());
    QCOMPARE(panel->currentWidget()->objectName(), QStringLiteral("settingsPhase"));
    QCOMPARE(recorded("select count(*) from competition_attempt").toInt(), 0);
}

void TestSpokenCompetition::choicesAreRememberedBetweenRuns()
{
    chooseSpoken(33);
    // Index 1 is the language read back as 普通话 after the restart.
    pageControl<QComboBox>("language")->setCurrentIndex(1);
    pageControl<QSpinBox>("recallSeconds")->setValue(80);
    // restart replaces the window, so m_page is looked up again. The values below can only come
    // from what the first window kept.
    f->restart();
    f->click(Control::kTrainingPage);
    f->click("Button12");
    m_page = f->window().findChild<CompetitionPage*>();
    QVERIFY(m_page);
    QCOMPARE(pageControl<QComboBox>("DisciplineBox")->currentText(), QStringLiteral("听记数字"));
    // Index 4, set by chooseSpoken, reads back as 自定义.
    QCOMPARE(pageControl<QComboBox>("trialSize")->currentText(), QStringLiteral("自定义"));
    QCOMPARE(pageControl<QSpinBox>("digits")->value(), 33);
    QCOMPARE(pageControl<QDoubleSpinBox>("pace")->value(), 0.5);
    QCOMPARE(pageControl<QComboBox>("language")->currentText(), QStringLiteral("普通话"));
    QCOMPARE(pageControl<QSpinBox>("recallSeconds")->value(), 80);
}

void TestSpokenCompetition::wavIsNeverSavedOverTheProgramsOwnFiles_data()
{
    QTest::addColumn<QString>("target"); // in the program's folder
    // Rows come from the shared helper, given the name of the link this test makes to the records
    // file.
    addRowsNamingTheProgramsOwnFiles("link.wav");
}

// Saving the trial as WAV onto one of the program's files writes nothing: the box says why, and
// every file in the folder is byte for byte what it was.
void TestSpokenCompetition::wavIsNeverSavedOverTheProgramsOwnFiles()
{
    QFETCH(QString, target);
    chooseSpoken(10);
    const QDir folder(f->folder());
    // entryList in contents lists files only, so this folder never enters the comparison.
    QVERIFY(folder.mkdir("sub"));
    // Saving through link.wav would write into the records database, so this row guards that path
    // too.
    QVERIFY(QFile::link(folder.filePath(RecordsStore::fileName()), folder.filePath("link.wav")));
    const auto contents = [&] {
        QStringList files;
        for (const QString& name : folder.entryList(QDir::Files | QDir::NoDotAndDotDot)) {
            QFile file(folder.filePath(name));
            file.open(QIODevice::ReadOnly);
            // SQLite's shared memory changes as the program reads: its size tells a WAV.
            const QByteArray bytes =
                name.endsWith("-shm") ? QByteArray::number(file.size()) : file.readAll().toBase64();
            files.append(name + ":" + QString::fromLatin1(bytes));
        }
        return files;
    };
    const QStringList before = contents();
    f->boxes().clear();

    // Every file chooser returns the target without showing. The interceptor is cleared right
    // after the click so no later chooser is affected.
    setFileChooserInterceptor([&](const FileRequest&) { return folder.filePath(target); });
    QTest::mouseClick(pageControl<QPushButton>("saveWav"), Qt::LeftButton);
    setFileChooserInterceptor({});
    // Exactly one box is raised, the one that explains the refusal.
    QCOMPARE(f->boxes().texts().size(), 1);
    const QString text = f->boxes().texts().first();
    QVERIFY2(text.contains("程序自己的文件") && text.contains("没有写入"), qPrintable(text));
    QVERIFY(!pageControl<QLabel>("hint")->text().contains("已保存"));
    // Every file matches its earlier bytes, or its size for the -shm file.
    QCOMPARE(contents(), before);
}

NUMEMO_TEST_MAIN(TestSpokenCompetition)
#include "tst_spokencompetition.moc"
