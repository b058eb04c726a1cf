#include "PulseServer.h"
#include "ScreenReader.h"
#include "TestMain.h"

#include "app/SpokenNumbersPanel.h"
#include "common/FileChooser.h"
#include "common/Random.h"
#include "speech/SpeechEngine.h"
#include "speech/SpokenClips.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

Q_DECLARE_METATYPE(SpokenNumbersPanel::Trial)

namespace {
// How long a stopped server stays stopped at most: a window that waits for it fails the test.
constexpr int PauseMilliseconds = 20000;
// The window must answer well within this while the server does not; waiting for the server
// took 30 s and more.
constexpr qint64 AnswerBoundMs = 500;

// The longest the window took to handle an event posted to it, over `milliseconds`.
qint64 longestEventDelay(int milliseconds)
{
    qint64 longest = 0;
    QElapsedTimer span;
    span.start();
    while (span.elapsed() < milliseconds) {
        QElapsedTimer delay;
        delay.start();
        bool handled = false;
        QTimer::singleShot(0, qApp, [&handled] { handled = true; });
        if (!QTest::qWaitFor([&handled] { return handled; }, 60000))
            return delay.elapsed();
        longest = std::max(longest, delay.elapsed());
        QTest::qWait(20);
    }
    return longest;
}
} // namespace

// The spoken numbers panel for real: its choices, a trial heard through a PulseAudio server of
// the test's own, "停止", and a machine without sound, where the trial is saved as WAV instead.
class SpokenNumbersPanelTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Run on its own (NUMEMO_TEST_HUNG_SERVER set): a server stopped before the panel first
    // shows.
    void serverHungAtFirstShowLeavesTheWindowAnswering();
    void everyControlHasAnAccessibleName();
    void recallTimeFollowsTheSize_data();
    void recallTimeFollowsTheSize();
    void trialIsHeardThenHandedOn();
    void stopAbandonsTheTrial();
    void serverHungMidTrialLeavesTheWindowAnswering();
    void soundDeviceIsHeldOnlyWhileShown();
    void clipsAreMadeWhileTheTraineeChooses();
    // Run on its own (NUMEMO_TEST_WITHOUT_SOUND set): a process that never had a sound server.
    // Ending the server under a running process instead can abort it inside Qt 6.4's PulseAudio
    // backend, which uses its context after letting it go.
    void withoutSoundTheTrialIsSavedAndRecalled();

private:
    template <typename T> T* child(const char* name) { return m_panel->findChild<T*>(name); }
    // With the server stopped: the window answers and the panel says the server does not; once
    // the server goes on, the line goes and 开始 plays.
    void answersWhileTheServerIsStoppedThenPlays();
    // The device opened ahead, as the trainee's choosing gives it time to.
    bool deviceOpened() const
    {
        return QTest::qWaitFor([&] { return m_server.playbackStreamCount() == 1; });
    }

    PulseServer m_server;
    bool m_withoutSound = qEnvironmentVariableIsSet("NUMEMO_TEST_WITHOUT_SOUND");
    bool m_hungServer = qEnvironmentVariableIsSet("NUMEMO_TEST_HUNG_SERVER");
    QTemporaryDir m_noServerFolder;
    std::unique_ptr<SpokenNumbersPanel> m_panel;
};

void SpokenNumbersPanelTest::initTestCase()
{
    qRegisterMetaType<SpokenNumbersPanel::Trial>();
    Randomize(19);
    if (m_withoutSound) {
        // An address where no server listens.
        qputenv("PULSE_SERVER", ("unix:" + m_noServerFolder.filePath("none")).toLocal8Bit());
        return;
    }
    const QString problem = m_server.start();
    if (!problem.isEmpty())
        QSKIP(qPrintable("no PulseAudio server for the test: " + problem));
    qputenv("PULSE_SERVER", m_server.address().toLocal8Bit());
    // Before anything of the program has asked for a sound device.
    if (m_hungServer)
        m_server.pause(PauseMilliseconds);
}

void SpokenNumbersPanelTest::init()
{
    m_panel = std::make_unique<SpokenNumbersPanel>();
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
}

void SpokenNumbersPanelTest::cleanup()
{
    m_panel.reset();
    setFileChooserInterceptor({});
}

void SpokenNumbersPanelTest::everyControlHasAnAccessibleName()
{
    const QStringList expected = {"题量", "位数",        "语速",     "语言", "回忆秒数",
                                  "开始", "保存为 WAV…", "开始回忆", "停止"};
    QStringList named;
    for (QWidget* widget : m_panel->findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(widget) && !widget->accessibleName().isEmpty())
            named << widget->accessibleName();
        else if (!qobject_cast<QLabel*>(widget) && widget->focusPolicy() != Qt::NoFocus &&
                 widget->parentWidget()->inherits("QAbstractSpinBox") == false) {
            QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
            named << widget->accessibleName();
        }
    }
    for (const QString& name : expected)
        QVERIFY2(named.contains(name), qPrintable(name));
}

void SpokenNumbersPanelTest::recallTimeFollowsTheSize_data()
{
    QTest::addColumn<int>("sizeIndex");
    QTest::addColumn<int>("ownDigits");
    QTest::addColumn<int>("recallSeconds");
    QTest::addColumn<bool>("digitsEditable");
    QTest::addRow("100") << 0 << 0 << 300 << false;
    QTest::addRow("200") << 1 << 0 << 600 << false;
    QTest::addRow("300") << 2 << 0 << 900 << false;
    QTest::addRow("547") << 3 << 0 << 1500 << false;
    QTest::addRow("own 40") << 4 << 40 << 120 << true;
}

void SpokenNumbersPanelTest::recallTimeFollowsTheSize()
{
    QFETCH(int, sizeIndex);
    QFETCH(int, ownDigits);
    QFETCH(int, recallSeconds);
    QFETCH(bool, digitsEditable);
    child<QComboBox>("trialSize")->setCurrentIndex(sizeIndex);
    if (ownDigits)
        child<QSpinBox>("digits")->setValue(ownDigits);
    QCOMPARE(child<QSpinBox>("recallSeconds")->value(), recallSeconds);
    QCOMPARE(child<QSpinBox>("digits")->isEnabled(), digitsEditable);
    // The recall time stays editable.
    child<QSpinBox>("recallSeconds")->setValue(77);
    QCOMPARE(m_panel->settings().recallSeconds, 77);
    if (ownDigits)
        QCOMPARE(m_panel->settings().digits, ownDigits);
}

void SpokenNumbersPanelTest::trialIsHeardThenHandedOn()
{
    if (m_withoutSound || m_hungServer)
        QSKIP("this run has no sound server that answers");
    child<QComboBox>("trialSize")->setCurrentIndex(4);
    child<QSpinBox>("digits")->setValue(10);
    child<QDoubleSpinBox>("pace")->setValue(0.5);
    child<QComboBox>("language")->setCurrentIndex(1);
    QVERIFY(child<QLabel>("soundProblem")->isHidden());
    QSignalSpy heard(m_panel.get(), &SpokenNumbersPanel::trialHeard);
    QSignalSpy started(m_panel.get(), &SpokenNumbersPanel::soundStarted);
    QVERIFY(deviceOpened());
    QTest::mouseClick(child<QPushButton>("start"), Qt::LeftButton);
    QVERIFY(m_panel->isListening());
    // The device, opened ahead, took the first samples before "开始" was done.
    QCOMPARE(started.count(), 1);
    // Only the count and "停止" are on screen while the digits are read.
    QVERIFY(!child<QPushButton>("start")->isVisible());
    QCOMPARE(child<QLabel>("digitsRead")->text(), "已读 0 / 10 位");
    QVERIFY(QTest::qWaitFor([&] { return child<QLabel>("digitsRead")->text() == "已读 5 / 10 位"; },
                            10000));
    QVERIFY(heard.wait(15000));
    const auto trial = heard.first()[0].value<SpokenNumbersPanel::Trial>();
    QCOMPARE(trial.digits.size(), 10);
    QCOMPARE(trial.settings.paceTenths, 5);
    QCOMPARE(trial.settings.language, SpeechLanguage::Mandarin);
    QVERIFY(!m_panel->isListening());
}

void SpokenNumbersPanelTest::stopAbandonsTheTrial()
{
    if (m_withoutSound || m_hungServer)
        QSKIP("this run has no sound server that answers");
    QSignalSpy heard(m_panel.get(), &SpokenNumbersPanel::trialHeard);
    QSignalSpy started(m_panel.get(), &SpokenNumbersPanel::soundStarted);
    QVERIFY(deviceOpened());
    QTest::mouseClick(child<QPushButton>("start"), Qt::LeftButton);
    QCOMPARE(started.count(), 1);
    QTest::mouseClick(child<QPushButton>("stop"), Qt::LeftButton);
    QVERIFY(!m_panel->isListening());
    QCOMPARE(child<QLabel>("hint")->text(), "已停止：这一次不计分。");
    QTest::qWait(500);
    QCOMPARE(heard.count(), 0);
}

// The server stopped (SIGSTOP) while the digits are read: "停止" and the device opened again for
// the next trial wait for nothing, the window goes on answering, and the panel says the server
// does not answer, until it does again.
void SpokenNumbersPanelTest::serverHungMidTrialLeavesTheWindowAnswering()
{
    if (m_withoutSound || m_hungServer)
        QSKIP("this run has no sound server that answers");
    QSignalSpy started(m_panel.get(), &SpokenNumbersPanel::soundStarted);
    QVERIFY(deviceOpened());
    QTest::mouseClick(child<QPushButton>("start"), Qt::LeftButton);
    QCOMPARE(started.count(), 1);
    QTest::qWait(300);
    m_server.pause(PauseMilliseconds);
    QTest::qWait(300);

    QElapsedTimer stopping;
    stopping.start();
    QTest::mouseClick(child<QPushButton>("stop"), Qt::LeftButton);
    QVERIFY2(stopping.elapsed() < AnswerBoundMs, qPrintable(QString::number(stopping.elapsed())));
    QVERIFY(!m_panel->isListening());
    answersWhileTheServerIsStoppedThenPlays();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(started.count(), 2);
}

// The server already stopped when the panel first shows: the window answers, says the server
// does not answer, and plays once it does.
void SpokenNumbersPanelTest::serverHungAtFirstShowLeavesTheWindowAnswering()
{
    if (!m_hungServer)
        QSKIP("run with NUMEMO_TEST_HUNG_SERVER set, in a process of its own");
    QSignalSpy started(m_panel.get(), &SpokenNumbersPanel::soundStarted);
    answersWhileTheServerIsStoppedThenPlays();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(started.count(), 1);
}

void SpokenNumbersPanelTest::soundDeviceIsHeldOnlyWhileShown()
{
    if (m_withoutSound || m_hungServer)
        QSKIP("this run has no sound server that answers");
    auto openStreams = [&](int expected) {
        return QTest::qWaitFor([&] { return m_server.playbackStreamCount() == expected; });
    };
    QVERIFY(openStreams(1));
    m_panel->hide();
    QVERIFY(openStreams(0));
    m_panel->show();
    QVERIFY(openStreams(1));
    // Opened again for the next trial after one is stopped, and only once.
    QTest::mouseClick(child<QPushButton>("start"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("stop"), Qt::LeftButton);
    QVERIFY(openStreams(1));
    QTest::qWait(200);
    QCOMPARE(m_server.playbackStreamCount(), 1);
}

void SpokenNumbersPanelTest::clipsAreMadeWhileTheTraineeChooses()
{
    m_panel->hide();
    forgetSpokenClips();
    // Choices made on a hidden panel (those kept from an earlier run) make nothing.
    child<QDoubleSpinBox>("pace")->setValue(0.7);
    QTest::qWait(200);
    QVERIFY(!spokenClipsKept(SpeechLanguage::English, 7));
    m_panel->show();
    QTRY_VERIFY(spokenClipsKept(SpeechLanguage::English, 7));
    child<QComboBox>("language")->setCurrentIndex(1);
    child<QDoubleSpinBox>("pace")->setValue(1.3);
    QTRY_VERIFY(spokenClipsKept(SpeechLanguage::Mandarin, 13));
}

void SpokenNumbersPanelTest::withoutSoundTheTrialIsSavedAndRecalled()
{
    if (!m_withoutSound)
        QSKIP("run with NUMEMO_TEST_WITHOUT_SOUND set, in a process of its own");
    QSignalSpy heard(m_panel.get(), &SpokenNumbersPanel::trialHeard);
    child<QComboBox>("trialSize")->setCurrentIndex(4);
    child<QSpinBox>("digits")->setValue(12);
    const ScreenReaderView beforeStart(m_panel.get());
    QTest::mouseClick(child<QPushButton>("start"), Qt::LeftButton);
    QVERIFY(!m_panel->isListening());
    // The lines that change are read out as they stand.
    QStringList misread = ScreenReaderView::misread(beforeStart, ScreenReaderView(m_panel.get()));
    QLabel* problem = child<QLabel>("soundProblem");
    QVERIFY(problem->isVisible());
    QVERIFY(!problem->text().contains('\n'));
    QVERIFY2(problem->text().contains("保存为 WAV"), qPrintable(problem->text()));
    QVERIFY(!child<QPushButton>("recallSaved")->isEnabled());

    QTemporaryDir folder;
    const QString path = folder.filePath("trial.wav");
    FileRequest asked;
    setFileChooserInterceptor([&](const FileRequest& request) {
        asked = request;
        return path;
    });
    QTest::mouseClick(child<QPushButton>("saveWav"), Qt::LeftButton);
    QCOMPARE(asked.choice, FileChoice::Save);
    QVERIFY(asked.suggested.endsWith("听记数字-12位.wav"));
    QVERIFY(QFile::exists(path));
    QVERIFY(child<QLabel>("hint")->text().startsWith("已保存到"));
    misread += ScreenReaderView::misread(beforeStart, ScreenReaderView(m_panel.get()));
    QVERIFY2(misread.isEmpty(), qPrintable(misread.join('\n')));
    QVERIFY(child<QPushButton>("recallSaved")->isEnabled());
    QTest::mouseClick(child<QPushButton>("recallSaved"), Qt::LeftButton);
    QCOMPARE(heard.count(), 1);
    const auto trial = heard.first()[0].value<SpokenNumbersPanel::Trial>();
    QCOMPARE(trial.digits.size(), 12);
    // The file holds exactly that trial's sound.
    const auto sound =
        TrialSound::compose(spokenClips(SpeechLanguage::English, 10).clips, trial.digits).sound;
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.size(), 44 + sound->sampleCount() * 2);
    file.seek(44);
    const QByteArray data = file.readAll();
    const QList<qint16> samples = sound->renderAll();
    QCOMPARE(data, QByteArray(reinterpret_cast<const char*>(samples.constData()), data.size()));
}

void SpokenNumbersPanelTest::answersWhileTheServerIsStoppedThenPlays()
{
    const qint64 longest = longestEventDelay(1500);
    QVERIFY2(longest < AnswerBoundMs, qPrintable(QString::number(longest) + " ms"));
    QLabel* problem = child<QLabel>("soundProblem");
    QTRY_VERIFY(problem->isVisible());
    QVERIFY2(problem->text().contains("没有回应"), qPrintable(problem->text()));

    m_server.resume();
    QTRY_VERIFY_WITH_TIMEOUT(problem->isHidden(), 15000);
    QTest::mouseClick(child<QPushButton>("start"), Qt::LeftButton);
    QVERIFY(m_panel->isListening());
}

NUMEMO_TEST_MAIN(SpokenNumbersPanelTest)
#include "tst_spokennumberspanel.moc"
