#pragma once

#include <QSqlError>
#include <QString>

// A user-facing message for a failed database operation: what was being done, and what it
// means for the user where SQLite's reason is a common one, or else SQLite's own words.
QString describeFailure(const QString& whatFailed, const QSqlError& error);
