/*
 * Builds a connection and a query over the code table in the fixture's temporary folder, and tears
 * both down and rebuilds them on the same folder to mimic the program's exit and restart; rows go
 * in through the query's appendRecord.
 */
#include "CodeTableFixture.h"

#include "store/CodeTable.h"

CodeTableFixture::CodeTableFixture()
{
    start();
}

QString CodeTableFixture::file() const
{
    return CodeTable::filePath(m_dir.path());
}

void CodeTableFixture::start()
{
    m_connection = std::make_unique<AdoConnection>();
    m_table = std::make_unique<AdoQuery>();
    // The query is bound to its connection before CodeTable::start, which opens both on the
    // folder.
    m_table->setConnection(m_connection.get());
    CodeTable::start(*m_connection, *m_table, m_dir.path());
}

void CodeTableFixture::close()
{
    // The query is released before the connection it points to.
    m_table.reset();
    m_connection.reset();
}

void CodeTableFixture::restart()
{
    close();
    start();
}

void CodeTableFixture::store(const QList<QStringList>& rows)
{
    for (const QStringList& row : rows)
        m_table->appendRecord(row);
}
