#include "PulseServer.h"
#include "SoundOnsets.h"
#include "TestMain.h"

#include "speech/SpeechEngine.h"
#include "speech/TrialPlayer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>

Q_DECLARE_METATYPE(SpeechLanguage)

// What the sound device really plays: the program's player plays a trial into a PulseAudio null
// sink of the test's own, parec records the sink's monitor, and the digits' onsets in the
// recording keep the pace.
class SoundPlaybackTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void playsEveryDigitOnThePace_data();
    void playsEveryDigitOnThePace();
    void stopEndsTheTrialAtOnce();
    // Last: it ends the server.
    void serverGoneMidTrialIsOneLine();

private:
    std::shared_ptr<const TrialSound> trial(SpeechLanguage language, int paceTenths, int digits);

    PulseServer m_server;
    QString m_serverProblem;
};

namespace {
constexpr qint64 Millisecond = SpeechSampleRate / 1000;
constexpr qint64 ShortestGapBetweenDigits = SpeechSampleRate / 10;

QList<qint16> readRecording(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QList<qint16> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * 2);
    return samples;
}

QString milliseconds(qint64 samples)
{
    return QString::number(double(samples) / Millisecond, 'f', 1) + " ms";
}
} // namespace

void SoundPlaybackTest::initTestCase()
{
    m_serverProblem = m_server.start();
    if (!m_serverProblem.isEmpty())
        QSKIP(qPrintable("no PulseAudio server for the test: " + m_serverProblem));
    // Before Qt Multimedia first speaks to a sound server.
    qputenv("PULSE_SERVER", m_server.address().toLocal8Bit());
    QCOMPARE(TrialPlayer::outputProblem(), QString());
}

std::shared_ptr<const TrialSound> SoundPlaybackTest::trial(SpeechLanguage language, int paceTenths,
                                                           int digits)
{
    const SpokenClipsResult clips = spokenClips(language, paceTenths);
    if (!clips.clips)
        qFatal("%s", qPrintable(clips.error));
    QString text;
    for (int k = 0; k < digits; ++k)
        text += QChar(u'0' + (k * 7 + 3) % 10);
    return TrialSound::compose(clips.clips, text).sound;
}

void SoundPlaybackTest::playsEveryDigitOnThePace_data()
{
    QTest::addColumn<SpeechLanguage>("language");
    QTest::addColumn<int>("paceTenths");
    QTest::addRow("English, 1.0 s") << SpeechLanguage::English << 10;
    QTest::addRow("Mandarin, 0.5 s") << SpeechLanguage::Mandarin << 5;
}

void SoundPlaybackTest::playsEveryDigitOnThePace()
{
    QFETCH(SpeechLanguage, language);
    QFETCH(int, paceTenths);
    constexpr int Digits = 30;
    const auto sound = trial(language, paceTenths, Digits);
    QVERIFY(sound);

    QTemporaryDir folder;
    const QString recordingFile = folder.filePath("monitor.raw");
    QProcess parec;
    const QString recording = m_server.startRecording(parec, recordingFile);
    QVERIFY2(recording.isEmpty(), qPrintable(recording));

    TrialPlayer player;
    QSignalSpy finished(&player, &TrialPlayer::finished);
    QSignalSpy failed(&player, &TrialPlayer::failed);
    QSignalSpy progressed(&player, &TrialPlayer::progressed);
    QSignalSpy taken(&player, &TrialPlayer::firstSamplesTaken);
    // As the program plays a trial: the device opened ahead and left idle a while, then the
    // sound handed over at once.
    QVERIFY2(player.open(), qPrintable(player.problem()));
    QTest::qWait(300);
    player.supply(sound);
    QCOMPARE(taken.count(), 1);
    const int playMilliseconds = int(sound->sampleCount() / Millisecond);
    QVERIFY(finished.wait(playMilliseconds + 10000));
    QCOMPARE(failed.count(), 0);
    parec.terminate();
    QVERIFY(parec.waitForFinished());

    // Progress counted up to every digit, never back.
    QVERIFY(progressed.count() >= Digits / 2);
    for (int i = 1; i < progressed.count(); ++i)
        QVERIFY(progressed[i][0].toInt() > progressed[i - 1][0].toInt());
    QCOMPARE(progressed.last()[0].toInt(), Digits);

    const QList<qint64> onsets = findOnsets(readRecording(recordingFile), ShortestGapBetweenDigits);
    // "Ready", the beep, then the digits: the recording holds exactly the trial.
    QCOMPARE(onsets.size(), Digits + 2);
    const qint64 pace = qint64(paceTenths) * SamplesPerPaceTenth;
    const qint64 first = onsets[2];
    qint64 largestOff = 0;
    for (int k = 1; k < Digits; ++k) {
        const qint64 off = onsets[2 + k] - (first + k * pace);
        largestOff = std::max(largestOff, qAbs(off));
        QVERIFY2(
            qAbs(off) <= 10 * Millisecond,
            qPrintable(QStringLiteral("digit %1 is %2 off").arg(k + 1).arg(milliseconds(off))));
    }
    const qint64 lastOff = onsets.last() - (onsets[1] + Digits * pace);
    QVERIFY2(qAbs(lastOff) <= 20 * Millisecond,
             qPrintable("the last digit is " + milliseconds(lastOff) + " off the beep's pace"));
    qInfo("largest digit offset %s, the last digit %s off the beep's pace",
          qPrintable(milliseconds(largestOff)), qPrintable(milliseconds(lastOff)));
}

void SoundPlaybackTest::stopEndsTheTrialAtOnce()
{
    TrialPlayer player;
    QSignalSpy finished(&player, &TrialPlayer::finished);
    QSignalSpy taken(&player, &TrialPlayer::firstSamplesTaken);
    QVERIFY2(player.play(trial(SpeechLanguage::English, 10, 10)), qPrintable(player.problem()));
    QCOMPARE(taken.count(), 1);
    QTest::qWait(300);
    player.stop();
    QVERIFY(!player.isPlaying());
    QTest::qWait(300);
    QCOMPARE(finished.count(), 0);
    // The player plays again after a stop.
    QVERIFY2(player.play(trial(SpeechLanguage::English, 10, 1)), qPrintable(player.problem()));
    QVERIFY(finished.wait(10000));
}

void SoundPlaybackTest::serverGoneMidTrialIsOneLine()
{
    TrialPlayer player;
    QSignalSpy failed(&player, &TrialPlayer::failed);
    QSignalSpy taken(&player, &TrialPlayer::firstSamplesTaken);
    QVERIFY2(player.play(trial(SpeechLanguage::Mandarin, 10, 20)), qPrintable(player.problem()));
    QCOMPARE(taken.count(), 1);
    QTest::qWait(300);
    m_server.kill();
    QVERIFY(failed.wait(10000));
    const QString reason = failed.first()[0].toString();
    QVERIFY(!reason.contains('\n'));
    QVERIFY2(reason.contains("保存为 WAV"), qPrintable(reason));
    QVERIFY(!player.isPlaying());
    // Asking again says to restart, without asking Qt's backend, which can abort the process
    // when asked for a device after its server went away.
    QVERIFY(!player.play(trial(SpeechLanguage::Mandarin, 10, 2)));
    QVERIFY2(player.problem().contains("重新启动"), qPrintable(player.problem()));
}

NUMEMO_TEST_GUILESS_MAIN(SoundPlaybackTest)
#include "tst_soundplayback.moc"
