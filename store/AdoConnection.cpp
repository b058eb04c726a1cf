#include "AdoConnection.h"

#include "ConnectionText.h"
#include "SqlFailure.h"
#include "StoreError.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace {

QString uniqueConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("numemo-connection-%1").arg(++counter);
}

// SQLite opens any file and would create a missing one; "mode=rw" makes a missing file an
// error, and the URI form keeps ";", "?" and "#" in a folder name from being misread.
QString readWriteUri(const QString& path)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=rw"));
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

AdoConnection::AdoConnection(QObject* parent)
    : QObject(parent)
    , m_name(uniqueConnectionName())
{
}

AdoConnection::~AdoConnection()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

void AdoConnection::setConnectionString(const QString& text)
{
    close();
    m_connectionString = text;
}

bool AdoConnection::connected() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase AdoConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

void AdoConnection::setConnected(bool on)
{
    if (on == connected())
        return;
    if (on) {
        m_lastFailure.clear();
        try {
            connectToFile();
        } catch (const StoreError& error) {
            m_lastFailure = error.message();
            throw;
        }
        return;
    }
    QSqlDatabase::database(m_name, false).close();
    m_dataSource.clear();
    m_damage.clear();
}

void AdoConnection::connectToFile()
{
    const ConnectionText text = parseConnectionText(m_connectionString);
    if (text.provider.compare(QStringView(kJetProvider), Qt::CaseInsensitive) != 0)
        throw StoreError(tr("无法连接数据库：不认识的数据库提供程序“%1”。").arg(text.provider));
    if (!text.hasDataSource || text.dataSource.isEmpty())
        throw StoreError(tr("无法连接数据库：连接串里没有数据库文件。"));
    if (!text.password.isEmpty())
        throw StoreError(tr("无法连接数据库：这种数据库文件不支持密码。"));
    if (!QFileInfo::exists(text.dataSource))
        throw StoreError(tr("无法连接数据库：文件“%1”不存在。").arg(text.dataSource));

    QSqlDatabase db = QSqlDatabase::contains(m_name)
                          ? QSqlDatabase::database(m_name, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(readWriteUri(text.dataSource));
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open())
        throw StoreError(
            describeFailure(tr("无法打开数据库文件“%1”").arg(text.dataSource), db.lastError()));

    // SQLite opens any file; only reading it shows whether it is a database.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("select count(*) from sqlite_master")) ||
        !probe.exec(QStringLiteral("pragma synchronous = full"))) {
        const QSqlError error = probe.lastError();
        probe = QSqlQuery();
        db.close();
        throw StoreError(
            describeFailure(tr("文件“%1”不是可用的数据库").arg(text.dataSource), error));
    }
    m_dataSource = text.dataSource;
    m_damage = damageOf(probe);
}

// A damaged file is still read where it can be, but never written: a write could spread the
// damage to rows that are intact.
QString AdoConnection::damageOf(QSqlQuery& probe) const
{
    if (!probe.exec(QStringLiteral("pragma quick_check(1)")))
        return probe.lastError().databaseText();
    if (probe.next() && probe.value(0).toString() == QLatin1String("ok"))
        return {};
    return probe.value(0).toString();
}
