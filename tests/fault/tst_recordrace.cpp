#include "TestSupport.h"
#include "store/RecordsStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

// Two copies of the program whose first records fall within a few milliseconds of each other,
// in a folder without a records file: one makes the file, the other uses it as it finds it,
// neither takes it for damaged, and both records are kept.
class TestRecordRace : public QObject {
    Q_OBJECT

private slots:
    void copiesRecordingTogetherShareOneFile();
};

void TestRecordRace::copiesRecordingTogetherShareOneFile()
{
    constexpr int kCopies = 2;
    constexpr int kRounds = 100;
    const QString racer = QCoreApplication::applicationDirPath() + QStringLiteral("/recordracer");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QRandomGenerator random(20261213);
    int roundsWithADrop = 0;

    for (int round = 0; round < kRounds; ++round) {
        const QString folder = dir.filePath(QString::number(round));
        QVERIFY(QDir().mkdir(folder));
        std::vector<std::unique_ptr<QProcess>> racers;
        QStringList codes;
        for (int copy = 0; copy < kCopies; ++copy) {
            // Every third round both start at once; the others spread the starts over up to
            // 3 ms, so that a copy comes along at each step of the other's making the file.
            const int delayUs = round % 3 == 0 ? 0 : int(random.bounded(3000));
            codes.append(QStringLiteral("%1-%2").arg(round).arg(copy));
            auto process = std::make_unique<QProcess>();
            process->start(racer, {folder, codes.constLast(), QString::number(delayUs)});
            racers.push_back(std::move(process));
        }
        for (const auto& process : racers) {
            QVERIFY(process->waitForStarted());
            while (!process->canReadLine())
                QVERIFY(process->waitForReadyRead(20000));
            QCOMPARE(process->readLine(), QByteArray("ready\n"));
        }
        for (const auto& process : racers) {
            process->write("go\n");
            QVERIFY(process->waitForBytesWritten());
        }
        bool dropped = false;
        for (const auto& process : racers) {
            QVERIFY(process->waitForFinished(30000));
            const QString errors = QString::fromLocal8Bit(process->readAllStandardError());
            const QString what = QStringLiteral("round %1, %2: exit %3, %4")
                                     .arg(round)
                                     .arg(process->arguments().at(1))
                                     .arg(process->exitCode())
                                     .arg(errors);
            QVERIFY2(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0,
                     qPrintable(what));
            dropped = dropped || !errors.isEmpty();
        }
        roundsWithADrop += dropped ? 1 : 0;

        const QString file = folder + QStringLiteral("/records.db");
        QCOMPARE(integrityOf(file), QStringLiteral("ok"));
        QCOMPARE(sqlValue(file, "pragma user_version").toInt(), RecordsStore::kSchemaVersion);
        QCOMPARE(sqlValue(file, "select group_concat(code) from"
                                " (select code from code_reveal order by code)")
                     .toString(),
                 codes.join(','));
        QCOMPARE(QDir(folder).entryList({QStringLiteral("records-damaged-*")}), QStringList());
    }
    qInfo("rounds in which a copy waited past its time and tried again: %d of %d", roundsWithADrop,
          kRounds);
}

QTEST_GUILESS_MAIN(TestRecordRace)
#include "tst_recordrace.moc"
