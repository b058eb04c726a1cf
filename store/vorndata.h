#pragma once

#include <QString>

class AdoConnection;
class AdoQuery;

// Small data-access routines. Each runs a fixed sequence of steps and turns every failure into
// a false result; none shows a message or keeps anything.

// Runs one statement that returns no rows; the query is left closed.
bool ExecSql(AdoQuery& query, const QString& statement);

// Creates a new, empty database file at `path`. Fails where the folder cannot be written or a
// file is already there, and then leaves that file untouched.
bool CreateAccessDatabase(const QString& path, const QString& password);

// Makes a new database file at `path` holding the one table that `createStatement` declares,
// written together with the file's header, so that no other copy of the program ever finds the
// file without its table. A file of no length at `path` counts as new: another copy started at
// the same moment has just made it, or a start was stopped before writing into it; the table is
// written into it unless that copy has done so first. Any other file is left as it is. True
// when the table was written here.
bool createDatabaseWithTable(const QString& path, const QString& createStatement);

// Opens every row of `tableName` on the query; true when the query is open afterwards.
bool OpenTable(AdoQuery& query, const QString& tableName);

// Points the connection at the file and connects; true when it is connected afterwards.
bool ConnectAccessDatabase(AdoConnection& connection, const QString& path, const QString& password);

// The connection texts the routines hand over.
QString creationText(const QString& path, const QString& password);
QString connectionText(const QString& path, const QString& password);
