#include "TestMain.h"
#include "TestSupport.h"

#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// Kills a writer with SIGKILL at random moments and checks that every write it acknowledged is
// in the file, unchanged, and that the file stays sound.
class TestCrash : public QObject {
    Q_OBJECT

private slots:
    void acknowledgedWritesSurviveAKill();
};

void TestCrash::acknowledgedWritesSurviveAKill()
{
    constexpr int kRounds = 30;
    QTemporaryDir dir;
    const QString file = dir.filePath("num.mdb");
    QRandomGenerator random(20261212);
    // The word each code must hold: the last acknowledged one, or the one being written when
    // the kill came.
    QHash<QString, QString> acknowledged;
    QHash<QString, QString> inFlight;
    int writes = 0;
    int lost = 0;
    for (int round = 0; round < kRounds; ++round) {
        QProcess writer;
        writer.start(QCoreApplication::applicationDirPath() + "/crashwriter",
                     {dir.path(), QString::number(round + 1)});
        QVERIFY(writer.waitForStarted());
        QTest::qWait(int(random.bounded(30, 250)));
        writer.kill();
        QVERIFY(writer.waitForFinished());
        const QList<QByteArray> lines = writer.readAllStandardOutput().split('\n');
        for (const QByteArray& line : lines) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() != 3)
                continue;
            const QString code = QString::fromUtf8(parts[1]);
            const QString word = QString::fromUtf8(parts[2]);
            if (parts[0] == "T") {
                inFlight.insert(code, word);
            } else if (parts[0] == "A") {
                acknowledged.insert(code, word);
                inFlight.remove(code);
                ++writes;
            }
        }
        QCOMPARE(integrityOf(file), QString("ok"));
        QHash<QString, QString> stored;
        for (const QStringList& row : rowsInFile(file)) {
            QVERIFY2(!stored.contains(row.at(0)), "a code was stored twice");
            stored.insert(row.at(0), row.at(1));
        }
        for (auto it = acknowledged.cbegin(); it != acknowledged.cend(); ++it) {
            const QString found = stored.value(it.key());
            if (found != it.value() && found != inFlight.value(it.key()))
                ++lost;
        }
        // Whatever was in flight is settled by what the file holds now.
        for (auto it = inFlight.cbegin(); it != inFlight.cend(); ++it) {
            if (stored.value(it.key()) == it.value())
                acknowledged.insert(it.key(), it.value());
        }
        inFlight.clear();
    }
    qInfo("crash rounds: %d, acknowledged writes: %d, rows lost or changed: %d", kRounds, writes,
          lost);
    QVERIFY(writes > kRounds);
    QCOMPARE(lost, 0);
}

NUMEMO_TEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
