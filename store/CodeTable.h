#pragma once

#include <QString>

class AdoConnection;
class AdoQuery;

namespace CodeTable {

inline constexpr char16_t kFileName[] = u"num.mdb";
inline constexpr char16_t kTableName[] = u"num";
inline constexpr char16_t kCreateStatement[] =
    u"create table num(数字 char(4),n1 char(8),n2 char(8),n3 char(8),n4 char(8),n5 char(8))";

// Positions of the fields of a row of table num.
enum Field { Code = 0, Word1, Word2, Word3, Word4, Word5, FieldCount };

// Column names by position.
QString columnName(int field);

// The database file's path: the program's folder followed by "num.mdb".
QString filePath(const QString& programFolder);

// Makes sure the file and its table exist, connects and opens the table on `table`. Tests no
// result of its own: each step runs whatever the one before achieved, and failures show later,
// when the pages use the closed table. Of copies started at the same moment in a folder without
// the file, one makes it and all of them use it.
void start(AdoConnection& connection, AdoQuery& table, const QString& programFolder);

} // namespace CodeTable
