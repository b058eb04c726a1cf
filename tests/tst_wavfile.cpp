/*
 * Saves a composed trial sound as a WAV file and checks it byte by byte, then checks that a write
 * which cannot finish leaves an earlier file at the path untouched. initTestCase composes one
 * sound for the digit string 0123456789 from spoken English clips, and every test reuses it. The
 * failure cases make the target folder full or read-only. ScratchMount supplies a small tmpfs for
 * this when the test runs as root, and a case skips when it has no way to cause its fault.
 */
#include "TestMain.h"
#include "speech/SpeechEngine.h"
#include "speech/TrialSound.h"
#include "speech/WavFile.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <unistd.h>

// The trial saved as a WAV file: exactly the sound that is played, written whole or not at all.
class WavFileTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fileHoldsTheTrialsSound();
    void failedWriteKeepsTheEarlierFile_data();
    void failedWriteKeepsTheEarlierFile();

private:
    std::shared_ptr<const TrialSound> m_sound;
};

namespace {
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the program started, finished within waitForFinished's default 30 seconds, and
// exited normally with code 0.
bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A small file system of its own, so that it fills up; root only.
class ScratchMount {
public:
    // Mounts only as effective root; otherwise mounted() stays false and the destructor undoes
    // nothing.
    ScratchMount(const QString& folder, const QString& size)
        : m_folder(folder)
    {
        m_mounted =
            geteuid() == 0 && run("mount", {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", folder});
    }
    ~ScratchMount()
    {
        // A lazy unmount detaches the tmpfs even while a file in it is still open.
        if (m_mounted)
            run("umount", {"-l", m_folder});
    }
    bool mounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};
} // namespace

void WavFileTest::initTestCase()
{
    const SpokenClipsResult clips = spokenClips(SpeechLanguage::English, 10);
    QVERIFY2(clips.clips, qPrintable(clips.error));
    m_sound = TrialSound::compose(clips.clips, QStringLiteral("0123456789")).sound;
    QVERIFY(m_sound);
}

void WavFileTest::fileHoldsTheTrialsSound()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("trial.wav");
    QCOMPARE(writeTrialWav(*m_sound, path), QString());

    const QByteArray bytes = contentsOf(path);
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    char tag[4];
    quint32 riffSize, formatSize, sampleRate, byteRate, dataSize;
    quint16 encoding, channels, blockAlign, bits;
    in.readRawData(tag, 4);
    QCOMPARE(QByteArray(tag, 4), "RIFF");
    in >> riffSize;
    // The RIFF size counts everything after its own 8-byte tag and size.
    QCOMPARE(riffSize, quint32(bytes.size() - 8));
    in.readRawData(tag, 4);
    QCOMPARE(QByteArray(tag, 4), "WAVE");
    in.readRawData(tag, 4);
    QCOMPARE(QByteArray(tag, 4), "fmt ");
    in >> formatSize >> encoding >> channels >> sampleRate >> byteRate >> blockAlign >> bits;
    // A 16-byte PCM format block: encoding 1, one channel, 16-bit samples, so each sample takes 2
    // bytes and byteRate is SpeechSampleRate × 2.
    QCOMPARE(formatSize, 16u);
    QCOMPARE(encoding, quint16(1));
    QCOMPARE(channels, quint16(1));
    QCOMPARE(sampleRate, quint32(SpeechSampleRate));
    QCOMPARE(byteRate, quint32(SpeechSampleRate * 2));
    QCOMPARE(blockAlign, quint16(2));
    QCOMPARE(bits, quint16(16));
    in.readRawData(tag, 4);
    QCOMPARE(QByteArray(tag, 4), "data");
    in >> dataSize;
    QCOMPARE(dataSize, quint32(m_sound->sampleCount() * 2));
    // The header is 44 bytes (12 for RIFF, 24 for fmt, 8 for the data tag and size), followed by
    // the samples, with nothing trailing.
    QCOMPARE(bytes.size(), 44 + qsizetype(dataSize));

    QList<qint16> samples(m_sound->sampleCount());
    for (qint16& sample : samples)
        in >> sample;
    // The data holds exactly renderAll()'s samples, in order.
    QVERIFY(samples == m_sound->renderAll());
}

void WavFileTest::failedWriteKeepsTheEarlierFile_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addRow("disk full") << "full";
    QTest::addRow("folder not writable") << "read-only folder";
}

void WavFileTest::failedWriteKeepsTheEarlierFile()
{
    QFETCH(QString, fault);
    QTemporaryDir outer;
    const QString folder = outer.filePath("target");
    QVERIFY(QDir().mkpath(folder));
    // Room for the earlier file, not for the trial's 14 s of sound as well.
    ScratchMount mount(folder, "400k");
    if (fault == "full" && !mount.mounted())
        QSKIP("mounting a small tmpfs needs root");
    const QString path = folder + "/trial.wav";
    // A uniform pattern, so any partial overwrite shows in the final compare.
    const QByteArray earlier(200 * 1024, 'e');
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(earlier), earlier.size());
    }
    if (fault == "read-only folder") {
        // Root ignores file permissions, so as root the folder is made read-only by remounting the
        // tmpfs; other users just lose the owner's write bit.
        if (geteuid() == 0 && mount.mounted())
            QVERIFY(run("mount", {"-o", "remount,ro", folder}));
        else if (geteuid() == 0)
            QSKIP("root writes into any folder, and no tmpfs could be mounted");
        else
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }

    const QString error = writeTrialWav(*m_sound, path);
    // The message begins with a fixed prefix that names the path, and it stays on one line.
    QVERIFY(error.startsWith("无法保存“" + path + "”："));
    QVERIFY(!error.contains('\n'));
    QCOMPARE(contentsOf(path), earlier);
    // Hidden files are listed too, so no temporary file from the failed write may be left beside
    // trial.wav.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"trial.wav"});
    // Gives the write bit back so QTemporaryDir can delete the folder; mount was declared after
    // outer, so it unmounts before outer removes the folder.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

NUMEMO_TEST_GUILESS_MAIN(WavFileTest)
#include "tst_wavfile.moc"
