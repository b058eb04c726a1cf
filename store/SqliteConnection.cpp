#include "store/SqliteConnection.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUrl>

namespace {

QString uniqueConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("numemo-connection-%1").arg(++counter);
}

// SQLite opens any file and would create a missing one; "mode=rw" makes a missing file an
// error.
QString readWriteUri(const QString& path)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=rw"));
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

SqliteConnection::SqliteConnection(const QString& path, const Settings& settings)
    : m_name(uniqueConnectionName())
    , m_pragmas(settings.pragmas)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    QStringList options;
    if (settings.existingFileOnly) {
        db.setDatabaseName(readWriteUri(path));
        options.append(QStringLiteral("QSQLITE_OPEN_URI"));
    } else {
        db.setDatabaseName(path);
    }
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
            query = QSqlQuery();
            db.close();
            return Opening::PragmaRefused;
        }
    }
    m_lastError = QSqlError();
    return Opening::Opened;
}
