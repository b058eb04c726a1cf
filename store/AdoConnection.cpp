#include "store/AdoConnection.h"

#include "store/ConnectionText.h"
#include "store/SqlFailure.h"
#include "store/SqliteConnection.h"
#include "store/StoreError.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

AdoConnection::AdoConnection(QObject* parent)
    : QObject(parent)
{
}

AdoConnection::~AdoConnection()
{
    close();
}

void AdoConnection::setConnectionString(const QString& text)
{
    close();
    m_connectionString = text;
}

bool AdoConnection::connected() const
{
    return m_file && m_file->database().isOpen();
}

QSqlDatabase AdoConnection::database() const
{
    return m_file ? m_file->database() : QSqlDatabase();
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
    m_file.reset();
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

    // SQLite opens a missing file by making it; the file is checked to be there above, and is
    // opened only if it still is.
    auto file = std::make_unique<SqliteConnection>(
        text.dataSource,
        SqliteConnection::Settings{.access = SqliteConnection::Access::ReadWrite,
                                   .busyTimeoutMs = kBusyTimeoutMs,
                                   .pragmas = {QStringLiteral("synchronous = full")}});
    const SqliteConnection::Opening opening = file->open();
    if (opening == SqliteConnection::Opening::FileNotOpened)
        throw StoreError(
            describeFailure(tr("无法打开数据库文件“%1”").arg(text.dataSource), file->lastError()));
    const QString notADatabase = tr("文件“%1”不是可用的数据库").arg(text.dataSource);
    if (opening == SqliteConnection::Opening::PragmaRefused)
        throw StoreError(describeFailure(notADatabase, file->lastError()));

    // SQLite opens any file; only reading it shows whether it is a database.
    QSqlQuery probe(file->database());
    if (!probe.exec(QStringLiteral("select count(*) from sqlite_master"))) {
        const QSqlError error = probe.lastError();
        probe = QSqlQuery();
        throw StoreError(describeFailure(notADatabase, error));
    }
    m_damage = damageOf(probe);
    probe = QSqlQuery();
    m_file = std::move(file);
    m_dataSource = text.dataSource;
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
