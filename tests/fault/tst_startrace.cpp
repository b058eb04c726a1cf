/*
 * Runs several copies of the startracer program, released together, against a fresh folder in each
 * round, so that they race to create the database. Each copy must exit normally with code 0, and
 * the folder must then hold num.mdb. That file must pass the integrity check, and its rows' first
 * columns, sorted, must equal racers.codes. The rounds share one generator with a fixed seed, so a
 * failing round can be run again with the same inputs.
 */
#include "Racers.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

// Copies of the program started at the same moment in a folder without its database: one makes
// the file, every copy ends up using that one file, and no copy's row is lost.
class TestStartRace : public QObject {
    Q_OBJECT

private slots:
    void copiesStartedTogetherShareOneFile_data();
    void copiesStartedTogetherShareOneFile();
};

void TestStartRace::copiesStartedTogetherShareOneFile_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("rounds");

    // With fewer copies a race is cheaper, so the two-copy case runs more rounds; the four-copy
    // case trades rounds for more contenders each time.
    QTest::addRow("two copies") << 2 << 60;
    QTest::addRow("four copies") << 4 << 15;
}

void TestStartRace::copiesStartedTogetherShareOneFile()
{
    QFETCH(int, copies);
    QFETCH(int, rounds);
    const QString racer = QCoreApplication::applicationDirPath() + QStringLiteral("/startracer");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The fixed seed makes every run hand startRacers the same random sequence, so a failure
    // reproduces.
    QRandomGenerator random(20261213);

    for (int round = 0; round < rounds; ++round) {
        // Each round gets its own empty folder, so no copy ever finds a database left by an
        // earlier round.
        const QString folder = dir.filePath(QString::number(round));
        QVERIFY(QDir().mkdir(folder));
        const Racers racers = startRacers(racer, folder, round, copies, random);
        letGoTogether(racers);
        // If releasing the racers already failed, checking exits and the file would only pile up
        // misleading failures.
        if (QTest::currentTestFailed())
            return;
        for (const auto& process : racers.processes) {
            QVERIFY(process->waitForFinished(20000));
            const QString what = QStringLiteral("round %1, %2: exit %3, %4")
                                     .arg(round)
                                     .arg(process->arguments().at(1))
                                     .arg(process->exitCode())
                                     .arg(QString::fromLocal8Bit(process->readAllStandardError()));
            QVERIFY2(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0,
                     qPrintable(what));
        }

        const QString file = folder + QStringLiteral("/num.mdb");
        QVERIFY2(QFile::exists(file), qPrintable(QString::number(round)));
        QCOMPARE(integrityOf(file), QStringLiteral("ok"));
        QStringList stored;
        for (const QStringList& row : rowsInFile(file))
            stored.append(row.at(0));
        // Sorting removes the order in which the copies happened to write; the comparison then
        // holds only if racers.codes is in the same sorted order.
        std::sort(stored.begin(), stored.end());
        QCOMPARE(stored, racers.codes);
    }
}

NUMEMO_TEST_GUILESS_MAIN(TestStartRace)
#include "tst_startrace.moc"
