#pragma once

#include <QProcess>
#include <QStringList>

#include <memory>
#include <vector>

class QRandomGenerator;

// Copies of a racer program, each given the folder, a code of its own and a start delay, that
// wait at "ready" until they are let go together.
struct Racers {
    std::vector<std::unique_ptr<QProcess>> processes;
    QStringList codes; // "<round>-<copy>", in the order of the copies
};

// Starts the copies of one round. Every third round they all start at once; the others spread
// the starts over up to 3 ms, so that a copy comes along at each step of another copy's making
// the file.
Racers startRacers(const QString& program, const QString& folder, int round, int copies,
                   QRandomGenerator& random);

// Waits until every copy is ready, then lets them all go. Fails the test when one is not ready.
void letGoTogether(const Racers& racers);
