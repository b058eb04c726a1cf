#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <optional>

// A connection of its own to one SQLite file, under a name no other connection in the program
// uses, for as long as the object lives: it is closed and taken out of Qt's list of connections
// when the object goes.
class SqliteConnection {
public:
    // SQLite opens any file and makes a missing one unless told otherwise.
    enum class Access {
        ReadWriteOrCreate,
        ReadWrite, // only a file that is there, never making one
        ReadOnly,  // only a file that is there, never writing it, not even on closing
        // Read-only without the shared-memory index of a WAL file, which a read-only or full disk
        // cannot take: the file as it is, with no locks, so another program's writes meanwhile
        // may not show.
        Snapshot
    };

    struct Settings {
        Access access = Access::ReadWriteOrCreate;
        // How long a statement waits for a lock that another program holds on the file; Qt's
        // own default when not given.
        std::optional<int> busyTimeoutMs;
        // Run in order just after opening, each as "pragma <text>", e.g. "synchronous = full".
        QStringList pragmas;
    };

    enum class Opening { Opened, FileNotOpened, PragmaRefused };

    SqliteConnection(const QString& path, const Settings& settings);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens the file, then sets the pragmas. A refused pragma mostly means that the file is no
    // database, since SQLite reads the file first; the connection is then closed again.
    Opening open();
    // Why open() failed.
    QSqlError lastError() const { return m_lastError; }

    QSqlDatabase database() const;
    QString name() const { return m_name; }

private:
    const QString m_name;
    const QStringList m_pragmas;
    QSqlError m_lastError;
};
