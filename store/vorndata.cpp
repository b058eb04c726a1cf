#include "store/vorndata.h"

#include "store/AdoConnection.h"
#include "store/AdoQuery.h"
#include "store/ConnectionText.h"
#include "store/SqliteConnection.h"
#include "store/StoreError.h"

#include <QFile>
#include <QFileInfo>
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

enum class Claim { Made, Taken, Failed };

// Makes a file of no length at `path` unless anything is there: the operating system lets
// exactly one of several copies started at the same moment make it, and never lets one
// replace a file that is there. Read and write for the owner, read for others, as SQLite
// makes its files.
Claim claimNewFile(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther))
        return Claim::Made;
    return QFileInfo::exists(path) ? Claim::Taken : Claim::Failed;
}

// The connection that turns a new file into a database. Like every connection of the program
// it waits for another copy's lock and syncs what it writes before going on.
SqliteConnection::Settings newFileSettings()
{
    return {.access = SqliteConnection::Access::ReadWrite,
            .busyTimeoutMs = AdoConnection::kBusyTimeoutMs,
            .pragmas = {QStringLiteral("synchronous = full")}};
}

// A file that this call made is kept even when the database cannot be written into it (a full
// disk): another copy that found it may already be writing into it, and a file of no length
// holds nothing and counts as new at the next start.
bool writeHeader(const QString& path)
{
    SqliteConnection file(path, newFileSettings());
    if (file.open() != SqliteConnection::Opening::Opened)
        return false;
    return QSqlQuery(file.database()).exec(QStringLiteral("vacuum"));
}

} // namespace

bool CreateAccessDatabase(const QString& path, const QString& password)
{
    const ConnectionText text = parseConnectionText(creationText(path, password));
    if (text.provider.compare(QStringView(kJetProvider), Qt::CaseInsensitive) != 0 ||
        !text.password.isEmpty() || text.dataSource.isEmpty())
        return false;
    // Never replace a file that is already there: it may hold the user's table, or be the one
    // that another copy of the program has just made.
    if (claimNewFile(text.dataSource) != Claim::Made)
        return false;
    // Writing the header at once turns the empty file into a real database.
    return writeHeader(text.dataSource);
}

bool createDatabaseWithTable(const QString& path, const QString& createStatement)
{
    const QFileInfo found(path);
    if (found.exists() && !(found.isFile() && found.size() == 0))
        return false;
    if (!found.exists() && claimNewFile(path) == Claim::Failed)
        return false;

    // The file is new: made here, or by another copy that may be writing the same table into it
    // now. Under the write lock, whoever comes second finds the table there and leaves it.
    SqliteConnection file(path, newFileSettings());
    if (file.open() != SqliteConnection::Opening::Opened)
        return false;
    QSqlQuery query(file.database());
    if (!query.exec(QStringLiteral("begin immediate")))
        return false;
    const bool empty = query.exec(QStringLiteral("select count(*) from sqlite_master")) &&
                       query.next() && query.value(0).toInt() == 0;
    const bool written =
        empty && query.exec(createStatement) && query.exec(QStringLiteral("commit"));
    if (!written)
        query.exec(QStringLiteral("rollback"));
    return written;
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
