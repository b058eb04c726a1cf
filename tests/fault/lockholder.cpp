// Holds a SQLite file locked, as another program in the middle of writing it would: it takes an
// exclusive lock on the file given, says "locked" on its standard output, and lets go when a line
// comes on its standard input. The exit status says how far it got (0: it held the lock).

#include "store/SqliteConnection.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    SqliteConnection file(QString::fromLocal8Bit(argv[1]),
                          {.access = SqliteConnection::Access::ReadWrite,
                           .busyTimeoutMs = std::nullopt,
                           .pragmas = {}});
    if (file.open() != SqliteConnection::Opening::Opened) {
        std::fprintf(stderr, "not opened: %s\n", qPrintable(file.lastError().text()));
        return 3;
    }
    QSqlQuery lock(file.database());
    if (!lock.exec(QStringLiteral("begin exclusive"))) {
        std::fprintf(stderr, "not locked: %s\n", qPrintable(lock.lastError().text()));
        return 4;
    }
    std::puts("locked");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    lock.exec(QStringLiteral("rollback"));
    return 0;
}
