#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <memory>

class QSqlQuery;
class SqliteConnection;

// A connection to one database file, set up by a connection text that names the provider, the
// data source (the file) and a password. The file is an SQLite 3 database.
class AdoConnection : public QObject {
    Q_OBJECT

public:
    explicit AdoConnection(QObject* parent = nullptr);
    ~AdoConnection() override;

    bool loginPrompt() const { return m_loginPrompt; }
    void setLoginPrompt(bool on) { m_loginPrompt = on; }

    QString connectionString() const { return m_connectionString; }
    // Setting a new text closes an open connection first.
    void setConnectionString(const QString& text);

    bool connected() const;
    // Connecting throws StoreError when the text names no usable database file.
    void setConnected(bool on);
    void open() { setConnected(true); }
    void close() { setConnected(false); }

    // The file named by the connection text, as the open connection uses it.
    QString dataSource() const { return m_dataSource; }
    QSqlDatabase database() const;
    // What the integrity check found wrong with the connected file; empty when it is sound.
    QString damage() const { return m_damage; }

    // Why the last attempt to connect failed; empty after a successful one.
    QString lastFailure() const { return m_lastFailure; }

    // How long a statement waits for a lock that another program holds on the file.
    static constexpr int kBusyTimeoutMs = 1500;

private:
    void connectToFile();
    QString damageOf(QSqlQuery& probe) const;

    std::unique_ptr<SqliteConnection> m_file; // only while connected
    bool m_loginPrompt = true;
    QString m_connectionString;
    QString m_dataSource;
    QString m_lastFailure;
    QString m_damage;
};
