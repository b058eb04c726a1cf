/*
 * Builds the code table's file path and column names, and opens the table by chaining file
 * creation, connection and opening.
 */
#include "store/CodeTable.h"

#include "store/AdoConnection.h"
#include "store/vorndata.h"

#include <QDir>

namespace CodeTable {

QString columnName(int field)
{
    // Field 0 is named 数字 and the others are n1 to n5, matching kCreateStatement; for example,
    // Word3 gives n3.
    return field == Code ? QStringLiteral("数字") : QStringLiteral("n%1").arg(field);
}

QString filePath(const QString& programFolder)
{
    // Separators become "/" and one is appended if missing, so "C:\prog" gives "C:/prog/num.mdb".
    QString folder = QDir::fromNativeSeparators(programFolder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringView(kFileName).toString();
}

void start(AdoConnection& connection, AdoQuery& table, const QString& programFolder)
{
    const QString path = filePath(programFolder);
    createDatabaseWithTable(path, QStringView(kCreateStatement).toString());
    ConnectAccessDatabase(connection, path, QString());
    OpenTable(table, QStringView(kTableName).toString());
}

} // namespace CodeTable
