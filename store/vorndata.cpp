#include "vorndata.h"

#include "AdoConnection.h"
#include "AdoQuery.h"
#include "ConnectionText.h"
#include "StoreError.h"

#include <QAtomicInteger>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

QString creationText(const QString& path, const QString& password)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path +
           QStringLiteral(";Jet OLEDB:Database Password=") + password;
}

QString connectionText(const QString& path, const QString& password)
{
    // Filled by plain replacement of the two "%s" so that nothing in the path or password is
    // read as a placeholder.
    QString text = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info = False;"
                                  "Mode = ReadWrite;Data Source=%s;Jet OLEDB:Database Password=%s");
    const qsizetype first = text.indexOf(QStringLiteral("%s"));
    text.replace(first, 2, path);
    const qsizetype second = text.indexOf(QStringLiteral("%s"), first + path.size());
    text.replace(second, 2, password);
    return text;
}

bool ExecSql(AdoQuery& query, const QString& statement)
{
    try {
        query.close();
        query.clearSql();
        query.addSqlLine(statement);
        query.execSql();
        query.clearSql();
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

namespace {

// Makes a new SQLite file that holds no table. Writing the header at once turns the empty file
// that SQLite leaves behind into a real database.
bool createEmptyDatabase(const QString& path)
{
    static QAtomicInteger<quint64> counter;
    const QString name = QStringLiteral("numemo-create-%1").arg(++counter);
    bool created = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery header(db);
            created = header.exec(QStringLiteral("vacuum"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!created)
        QFile::remove(path);
    return created;
}

} // namespace

bool CreateAccessDatabase(const QString& path, const QString& password)
{
    const ConnectionText text = parseConnectionText(creationText(path, password));
    if (text.provider.compare(QStringView(kJetProvider), Qt::CaseInsensitive) != 0 ||
        !text.password.isEmpty() || text.dataSource.isEmpty())
        return false;
    // Never replace a file that is already there: it may hold the user's table.
    if (QFile::exists(text.dataSource))
        return false;
    return createEmptyDatabase(text.dataSource);
}

bool OpenTable(AdoQuery& query, const QString& tableName)
{
    try {
        query.close();
        query.clearSql();
        query.addSqlLine(QStringLiteral("select * from ") + tableName);
        query.open();
    } catch (const StoreError&) {
    }
    return query.active();
}

bool ConnectAccessDatabase(AdoConnection& connection, const QString& path, const QString& password)
{
    try {
        connection.setLoginPrompt(false);
        connection.setConnectionString(connectionText(path, password));
        connection.open();
        return connection.connected();
    } catch (const StoreError&) {
        return false;
    }
}
