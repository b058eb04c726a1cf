/*
 * Starts each copy of a racer program with its folder, a code of its own and a start delay. It
 * then waits for every copy's "ready" line before writing "go" to each one, so the copies start
 * their real work as close together as this process can manage.
 */
#include "Racers.h"

#include <QRandomGenerator>
#include <QTest>

Racers startRacers(const QString& program, const QString& folder, int round, int copies,
                   QRandomGenerator& random)
{
    Racers racers;
    for (int copy = 0; copy < copies; ++copy) {
        // Rounds 0, 3, 6 and so on give every copy no delay; round 4, for example, draws a delay
        // from 0 to 2999 microseconds for each copy.
        const int delayUs = round % 3 == 0 ? 0 : int(random.bounded(3000));
        racers.codes.append(QStringLiteral("%1-%2").arg(round).arg(copy));
        auto process = std::make_unique<QProcess>();
        process->start(program, {folder, racers.codes.constLast(), QString::number(delayUs)});
        racers.processes.push_back(std::move(process));
    }
    return racers;
}

void letGoTogether(const Racers& racers)
{
    for (const auto& process : racers.processes) {
        QVERIFY(process->waitForStarted());
        while (!process->canReadLine())
            QVERIFY(process->waitForReadyRead(20000));
        QCOMPARE(process->readLine(), QByteArray("ready\n"));
    }
    // Nothing is written until every copy has said "ready", so no copy's startup cost falls
    // between the first "go" and the last.
    for (const auto& process : racers.processes) {
        process->write("go\n");
        QVERIFY(process->waitForBytesWritten());
    }
}
