/*
 * Helpers that reach the program's files beside its own code: SQLite reads and writes over a
 * connection of their own, a second AdoConnection acting as another running copy, a recorder of
 * message boxes, and Qt Test data rows naming the program's files. Each database helper opens its
 * own connection per call, so it sees what the file holds at that moment. When the file does not
 * open, the work is skipped and the helper returns its empty default.
 */
#include "TestSupport.h"

#include "store/StoreError.h"

#include "store/AdoQuery.h"

#include "store/AdoConnection.h"

#include "store/CodeTable.h"

#include "store/SqliteConnection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QVariant>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

// Runs `work` on a connection of its own to the file and removes the connection afterwards.
template <typename Work> void withDatabase(const QString& path, Work work)
{
    SqliteConnection file(path, {});
    // Work runs only when the file opened; otherwise callers keep their untouched defaults.
    if (file.open() == SqliteConnection::Opening::Opened) {
        QSqlDatabase db = file.database();
        work(db);
    }
}

} // namespace

BoxRecorder::BoxRecorder()
{
    // Each request is appended in order. The interceptor captures this, so it must be removed
    // before the recorder is destroyed.
    setModalBoxInterceptor([this](const ModalBoxRequest& request) { m_boxes.append(request); });
}

BoxRecorder::~BoxRecorder()
{
    // Removes the interceptor and resets the pending answer to No, so that a later test starts
    // with no interceptor and the default answer.
    setModalBoxInterceptor({});
    setNextModalAnswer(false);
}

QStringList BoxRecorder::texts() const
{
    QStringList texts;
    for (const ModalBoxRequest& box : m_boxes)
        texts.append(box.text);
    return texts;
}

QList<QStringList> rowsInFile(const QString& databasePath)
{
    QList<QStringList> rows;
    withDatabase(databasePath, [&rows](QSqlDatabase& db) {
        QSqlQuery query(db);
        query.exec(QStringLiteral("select * from num order by rowid"));
        while (query.next()) {
            QStringList row;
            // Every column is read as text; a NULL column becomes an empty string.
            for (int i = 0; i < query.record().count(); ++i)
                row.append(query.value(i).toString());
            rows.append(row);
        }
    });
    return rows;
}

QString tableDeclaration(const QString& databasePath, const QString& table)
{
    QString declaration;
    withDatabase(databasePath, [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        query.prepare(
            QStringLiteral("select sql from sqlite_master where type='table' and name=?"));
        query.addBindValue(table);
        if (query.exec() && query.next())
            declaration = query.value(0).toString();
    });
    return declaration;
}

QString unwritableFolder()
{
#ifdef Q_OS_WIN
    // The Windows tests run under wine, as root, where drive Z: is the Linux root.
    return QStringLiteral("Z:/proc/self");
#else
    // Root may write anywhere on disk, but not into /proc.
    return geteuid() == 0 ? QStringLiteral("/proc/self") : QStringLiteral("/");
#endif
}

void writeCodeTable(const QString& databasePath, const QList<QStringList>& rows)
{
    withDatabase(databasePath, [&rows](QSqlDatabase& db) {
        QSqlQuery query(db);
        // The table is created with the program's own declaration, so the file has the layout the
        // program would have given it.
        query.exec(QString::fromUtf16(CodeTable::kCreateStatement));
        for (const QStringList& row : rows) {
            // Each row binds its values in order to the six placeholders, so a row is expected to
            // hold exactly six values.
            query.prepare(QStringLiteral("insert into num values (?,?,?,?,?,?)"));
            for (const QString& value : row)
                query.addBindValue(value);
            query.exec();
        }
    });
}

void runSql(const QString& databasePath, const QStringList& statements)
{
    withDatabase(databasePath, [&statements](QSqlDatabase& db) {
        QSqlQuery query(db);
        for (const QString& statement : statements) {
            // A failing statement is only warned about, and the later statements still run.
            if (!query.exec(statement))
                qWarning("runSql: %s", qPrintable(query.lastError().text()));
        }
    });
}

QString integrityOf(const QString& databasePath)
{
    QString result;
    withDatabase(databasePath, [&result](QSqlDatabase& db) {
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("pragma integrity_check")) && query.next())
            result = query.value(0).toString();
    });
    return result;
}

QVariant sqlValue(const QString& databasePath, const QString& statement)
{
    QVariant value;
    withDatabase(databasePath, [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        if (query.exec(statement) && query.next())
            value = query.value(0);
    });
    return value;
}

bool rewriteAsAnotherCopy(const QString& folder, const QString& code, const QString& column,
                          const QString& word)
{
    AdoConnection connection;
    AdoQuery table;
    table.setConnection(&connection);
    // Opens the table as the program does but on a connection of its own, so two connections share
    // the same file.
    CodeTable::start(connection, table, folder);
    try {
        // A code that is not stored returns false before any edit starts.
        if (!table.locate(CodeTable::columnName(CodeTable::Code), code))
            return false;
        table.edit();
        table.setFieldValue(column, word);
        table.post();
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

void addRowsNamingTheProgramsOwnFiles(const QString& link)
{
    QTest::addRow("the code table") << "num.mdb";
    QTest::addRow("the records") << "records.db";
    QTest::addRow("the code table's log") << "num.mdb-wal";
    QTest::addRow("the records' log") << "records.db-wal";
    QTest::addRow("the records' shared memory") << "records.db-shm";
    QTest::addRow("a rollback journal") << "num.mdb-journal";
    // Names num.mdb through a path with ".." in it; on Windows, a name in another case takes the
    // link's row, since file names there ignore case.
    QTest::addRow("through ..") << "sub/../num.mdb";
#ifndef Q_OS_WIN
    QTest::addRow("through a link") << link;
#else
    Q_UNUSED(link);
    QTest::addRow("in another case") << "NUM.MDB";
#endif
}
