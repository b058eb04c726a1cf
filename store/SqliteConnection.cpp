#include "store/SqliteConnection.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUrl>

namespace {

QString uniqueConnectionName()
{
    // Static and atomic, so that names stay distinct across every object in every thread.
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("numemo-connection-%1").arg(++counter);
}

// The file is named by a URI, so that ";", "?" and "#" in a folder name are not misread; the
// URI also carries the access mode.
QString fileUri(const QString& path, SqliteConnection::Access access)
{
    QLatin1StringView mode;
    switch (access) {
    case SqliteConnection::Access::ReadWriteOrCreate:
        mode = QLatin1StringView("rwc");
        break;
    case SqliteConnection::Access::ReadWrite:
        mode = QLatin1StringView("rw");
        break;
    case SqliteConnection::Access::ReadOnly:
    case SqliteConnection::Access::Snapshot:
        mode = QLatin1StringView("ro");
        break;
    }
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    // Snapshot adds immutable=1 to the read-only mode; this tells SQLite that the file cannot
    // change, so it takes no locks.
    url.setQuery(QStringLiteral("mode=") + mode +
                 (access == SqliteConnection::Access::Snapshot ? QStringLiteral("&immutable=1")
                                                               : QString()));
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

SqliteConnection::SqliteConnection(const QString& path, const Settings& settings)
    : m_name(uniqueConnectionName())
    , m_pragmas(settings.pragmas)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(fileUri(path, settings.access));
    // Makes the driver read the database name as the URI built above rather than as a plain path.
    QStringList options{QStringLiteral("QSQLITE_OPEN_URI")};
    if (settings.busyTimeoutMs)
        options.append(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(*settings.busyTimeoutMs));
    db.setConnectOptions(options.join(u';'));
}

SqliteConnection::~SqliteConnection()
{
    database().close();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase SqliteConnection::database() const
{
    // Passing false only looks the connection up by name; it never opens it.
    return QSqlDatabase::database(m_name, false);
}

SqliteConnection::Opening SqliteConnection::open()
{
    QSqlDatabase db = database();
    if (!db.open()) {
        m_lastError = db.lastError();
        return Opening::FileNotOpened;
    }
    for (const QString& pragma : m_pragmas) {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("pragma ") + pragma)) {
            m_lastError = query.lastError();
            // The query is released first, so that no statement is still held on the connection as
            // it is closed.
            query = QSqlQuery();
            db.close();
            return Opening::PragmaRefused;
        }
    }
    m_lastError = QSqlError();
    return Opening::Opened;
}
