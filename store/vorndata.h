#pragma once

#include <QString>

class AdoConnection;
class AdoQuery;

// Small data-access routines. Each runs a fixed sequence of steps and turns every failure into
// a false result; none shows a message or keeps anything.

// Runs one statement that returns no rows; the query is left closed.
bool ExecSql(AdoQuery& query, const QString& statement);

// Creates a new, empty database file at `path`. Fails where the folder cannot be written or a
// file is already there.
bool CreateAccessDatabase(const QString& path, const QString& password);

// Opens every row of `tableName` on the query; true when the query is open afterwards.
bool OpenTable(AdoQuery& query, const QString& tableName);

// Points the connection at the file and connects; true when it is connected afterwards.
bool ConnectAccessDatabase(AdoConnection& connection, const QString& path, const QString& password);

// The connection texts the routines hand over.
QString creationText(const QString& path, const QString& password);
QString connectionText(const QString& path, const QString& password);
