#pragma once

#include <QSqlError>
#include <QString>

// SQLite's primary result codes that the program tells apart.
namespace SqliteCode {
enum : int {
    Busy = 5,
    Locked = 6,
    ReadOnly = 8,
    IoError = 10,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    NotADatabase = 26
};
} // namespace SqliteCode

// The primary result code of a failure SQLite reported, or -1 where it gave none.
int primaryCode(const QSqlError& error);

// A user-facing message for a failed database operation: what was being done, and what it
// means for the user where SQLite's reason is a common one, or else SQLite's own words.
QString describeFailure(const QString& whatFailed, const QSqlError& error);
