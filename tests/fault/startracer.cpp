// One copy of the program's start on the folder given: after "go" on its standard input it
// starts as the window does, appends one row with the code given and reads it back from the
// file. The start race test runs several at once on a folder without a database; the exit
// status says how far it got (0: its row is in the file).

#include "store/AdoConnection.h"
#include "store/AdoQuery.h"
#include "store/CodeTable.h"
#include "store/StoreError.h"
#include "store/vorndata.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString code = QString::fromLocal8Bit(argv[2]);
    const unsigned long delayUs = std::stoul(argv[3]);
    const QString word = QStringLiteral("词") + code;

    // Everything that loading and setting up costs is behind it before the copies are let go
    // together.
    std::puts("ready");
    std::fflush(stdout);
    std::string go;
    if (!std::getline(std::cin, go) || go != "go")
        return 2;
    QThread::usleep(delayUs);

    AdoConnection connection;
    AdoQuery table;
    table.setConnection(&connection);
    CodeTable::start(connection, table, folder);
    if (!table.active()) {
        std::fprintf(stderr, "table not open: %s\n", qPrintable(table.lastOpenFailure()));
        return 3;
    }
    try {
        table.appendRecord({code, word, QString(), QString(), QString(), QString()});
    } catch (const StoreError& error) {
        std::fprintf(stderr, "append failed: %s\n", qPrintable(error.message()));
        return 4;
    }
    // Read back from the file, not from the rows kept in memory.
    table.close();
    if (!OpenTable(table, QString::fromUtf16(CodeTable::kTableName)) ||
        !table.locate(CodeTable::columnName(CodeTable::Code), code) ||
        table.field(CodeTable::Word1) != word) {
        std::fprintf(stderr, "row not read back\n");
        return 5;
    }
    return 0;
}
