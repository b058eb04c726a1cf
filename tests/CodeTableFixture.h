#pragma once

#include "store/AdoConnection.h"
#include "store/AdoQuery.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The open code table over "num.mdb" in a fresh folder of its own, started as the window starts
// it, so that the store and the page logic are tested without a window.
class CodeTableFixture {
public:
    CodeTableFixture();

    AdoConnection& connection() { return *m_connection; }
    AdoQuery& table() { return *m_table; }
    QString folder() const { return m_dir.path(); }
    QString file() const;

    // Closes the table and its connection, as the program does at exit.
    void close();
    // Starts the table on the folder, as the program does at start; the fixture starts it once.
    void start();
    // Closes the table and starts again on the same folder, as a restart of the program.
    void restart();
    // Appends rows as the entry page would, each the code and its five words.
    void store(const QList<QStringList>& rows);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<AdoConnection> m_connection;
    std::unique_ptr<AdoQuery> m_table;
};
