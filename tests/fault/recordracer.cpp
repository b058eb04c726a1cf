// One copy of the program's first record on the folder given: after "go" on its standard input
// it records one reveal of the code given, as a drill does, and reads it back. The record race
// test runs two at once on a folder without a records file. The exit status says how far it got
// (0: its record is in the file); what it met goes to standard error.

#include "store/RecordsStore.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// A record that waited too long for the other copy is dropped, and the drill's next record
// tries again; this copy's next records are these tries, a drill's pace apart at the quickest.
constexpr int kTries = 20;
constexpr int kNextRecordMs = 100;

bool holds(RecordsStore& store, const QString& code)
{
    for (const CodeTiming& timing : store.codeTimings()) {
        if (timing.code == code)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString code = QString::fromLocal8Bit(argv[2]);
    const unsigned long delayUs = std::stoul(argv[3]);

    std::puts("ready");
    std::fflush(stdout);
    std::string go;
    if (!std::getline(std::cin, go) || go != "go")
        return 2;
    QThread::usleep(delayUs);

    RecordsStore store(folder);
    int tries = 0;
    while (tries < kTries && !store.addCodeReveal(code, 1000, QDateTime::currentDateTime())) {
        ++tries;
        if (store.state() != RecordsStore::State::Ready) {
            std::fprintf(stderr, "state %d: %s\n", int(store.state()), qPrintable(store.problem()));
            return 3;
        }
    }
    if (tries > 0)
        std::fprintf(stderr, "dropped %d: %s\n", tries, qPrintable(store.lastWriteFailure()));
    if (tries == kTries)
        return 4;
    if (!holds(store, code)) {
        std::fprintf(stderr, "record not read back\n");
        return 5;
    }
    return 0;
}
