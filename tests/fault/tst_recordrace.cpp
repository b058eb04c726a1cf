/*
 * Runs two recordracer copies per round on a fresh folder, a hundred times. Each round the copies
 * are let go together through Racers, and each copy must exit 0. The round's records file is then
 * checked for integrity, for the schema version, for exactly the two codes, and for no file set
 * aside as damaged. Rounds where a copy had to retry are only counted and logged.
 */
#include "Racers.h"
#include "TestMain.h"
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
        const Racers racers = startRacers(racer, folder, round, kCopies, random);
        letGoTogether(racers);
        // A QVERIFY inside letGoTogether returns only from that helper, so a failed handshake has
        // to be caught here.
        if (QTest::currentTestFailed())
            return;
        bool dropped = false;
        for (const auto& process : racers.processes) {
            QVERIFY(process->waitForFinished(30000));
            const QString errors = QString::fromLocal8Bit(process->readAllStandardError());
            const QString what = QStringLiteral("round %1, %2: exit %3, %4")
                                     .arg(round)
                                     .arg(process->arguments().at(1))
                                     .arg(process->exitCode())
                                     .arg(errors);
            QVERIFY2(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0,
                     qPrintable(what));
            // A copy that exits 0 writes to standard error only when it dropped a record and tried
            // again.
            dropped = dropped || !errors.isEmpty();
        }
        roundsWithADrop += dropped ? 1 : 0;

        const QString file = folder + QStringLiteral("/records.db");
        QCOMPARE(integrityOf(file), QStringLiteral("ok"));
        QCOMPARE(sqlValue(file, "pragma user_version").toInt(), RecordsStore::kSchemaVersion);
        // Sorting by code gives the copies' order. For round 7, for example, both sides read
        // "7-0,7-1".
        QCOMPARE(sqlValue(file, "select group_concat(code) from"
                                " (select code from code_reveal order by code)")
                     .toString(),
                 racers.codes.join(','));
        // Neither copy took the other's half-made file for damaged and set it aside.
        QCOMPARE(QDir(folder).entryList({QStringLiteral("records-damaged-*")}), QStringList());
    }
    qInfo("rounds in which a copy waited past its time and tried again: %d of %d", roundsWithADrop,
          kRounds);
}

NUMEMO_TEST_GUILESS_MAIN(TestRecordRace)
#include "tst_recordrace.moc"
