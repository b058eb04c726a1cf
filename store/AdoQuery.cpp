/*
 * Holds a result set in memory: the field names, every row as strings with its rowid, a current
 * row, an edit buffer and a cache that speeds up locate. open reads all the rows at once; only a
 * plain "select * from name" gives a writable set, read again with rowid so that writes can name
 * their rows. appendRecord, post and writeBatch write to the file first and change the copy only
 * after, emitting aboutToAppend and appended, rowWritten, or aboutToReset and reset so views can
 * follow. post and writeBatch take the write lock first and refuse when another program changed
 * the rows since they were read. Every refusal throws StoreError.
 */
#include "store/AdoQuery.h"

#include "store/AdoConnection.h"
#include "store/SqlFailure.h"
#include "store/StoreError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

// Doubles each quote inside the name: my"t becomes "my""t".
QString quotedName(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// "select * from <table>" is a whole table whose rows can be written back; any other
// statement gives a data set that is read only.
QString writableTableOf(const QString& statement)
{
    // Whitespace is collapsed first, so "SELECT  *\nFROM codes ;" still splits into four words;
    // "select * from codes where x" gives six and is read only.
    QString words = statement.simplified();
    if (words.endsWith(QLatin1Char(';')))
        words = words.chopped(1).trimmed();
    const QStringList parts = words.split(QLatin1Char(' '));
    if (parts.size() != 4 || parts[0].compare(u"select", Qt::CaseInsensitive) != 0 ||
        parts[1] != u"*" || parts[2].compare(u"from", Qt::CaseInsensitive) != 0)
        return {};
    const QString& table = parts[3];
    // A name with dots, quotes or other marks makes the set read only.
    const bool plainName = std::all_of(table.cbegin(), table.cend(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_');
    });
    return plainName ? table : QString();
}

// One write transaction that takes the file's write lock at once, so that what is read in it
// stays as read until it commits; unless committed it is rolled back.
class WriteTransaction {
public:
    WriteTransaction(const QSqlDatabase& database, const QString& whatFails)
        : m_database(database)
        , m_whatFails(whatFails)
    {
        // A failure to begin throws from the constructor, so the destructor never runs and no
        // rollback is tried.
        run(QStringLiteral("begin immediate"));
    }
    ~WriteTransaction()
    {
        // Any error from the rollback is ignored.
        if (!m_committed)
            QSqlQuery(m_database).exec(QStringLiteral("rollback"));
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    void commit()
    {
        // A failed commit throws before the flag is set, so the destructor rolls back.
        run(QStringLiteral("commit"));
        m_committed = true;
    }

private:
    void run(const QString& statement)
    {
        QSqlQuery query(m_database);
        if (!query.exec(statement))
            throw StoreError(describeFailure(m_whatFails, query.lastError()));
    }

    QSqlDatabase m_database;
    QString m_whatFails;
    bool m_committed = false;
};

} // namespace

AdoQuery::AdoQuery(QObject* parent)
    : QObject(parent)
{
}

QString AdoQuery::sqlText() const
{
    return m_sql.join(QLatin1Char('\n'));
}

void AdoQuery::open()
{
    // A set that is already open is not read again, even when the statement has changed; close()
    // first.
    if (m_active)
        return;
    m_lastOpenFailure.clear();
    try {
        requireConnected();
        const QString statement = sqlText();
        const QString table = writableTableOf(statement);
        // For a writable table column 0 is the rowid, which readResult strips off the fields.
        Result result =
            table.isEmpty()
                ? readResult(statement, false)
                : readResult(QStringLiteral("select rowid, * from %1").arg(quotedName(table)),
                             true);
        // The new rows replace the old only once reading has succeeded; a failure leaves the set
        // inactive and its message kept for requireActive.
        emit aboutToReset();
        m_table = table;
        m_fieldNames = std::move(result.fieldNames);
        m_rows = std::move(result.rows);
        forgetLookups();
        m_active = true;
        // The first row becomes current, or none when there are no rows.
        m_current = m_rows.empty() ? -1 : 0;
        emit reset();
        emit currentChanged(m_current);
    } catch (const StoreError& error) {
        m_lastOpenFailure = error.message();
        throw;
    }
}

AdoQuery::Result AdoQuery::readResult(const QString& statement, bool withRowid) const
{
    QSqlQuery query(m_connection->database());
    query.setForwardOnly(true);
    if (!query.exec(statement))
        throw StoreError(describeFailure(tr("无法打开数据表"), query.lastError()));
    const QSqlRecord record = query.record();
    // Skips the rowid column in both the names and the values; rows of a read-only set get rowid
    // 0.
    const int first = withRowid ? 1 : 0;
    Result result;
    for (int i = first; i < record.count(); ++i)
        result.fieldNames.append(record.fieldName(i));
    while (query.next()) {
        Row row;
        row.rowid = withRowid ? query.value(0).toLongLong() : 0;
        for (int i = first; i < record.count(); ++i)
            row.values.append(query.value(i).toString());
        result.rows.push_back(std::move(row));
    }
    // Of a damaged file, the rows before the damage are still shown; it is never written.
    if (query.lastError().isValid() && m_connection->damage().isEmpty())
        throw StoreError(describeFailure(tr("无法读取数据表"), query.lastError()));
    return result;
}

void AdoQuery::close()
{
    if (!m_active)
        return;
    // Closing an inactive set emits nothing; otherwise views are told of the reset and of there
    // being no current row.
    emit aboutToReset();
    m_active = false;
    m_editing = false;
    m_rows.clear();
    forgetLookups();
    m_fieldNames.clear();
    m_table.clear();
    m_current = -1;
    emit reset();
    emit currentChanged(-1);
}

void AdoQuery::execSql()
{
    // The set is closed first; whatever rows the statement gives are discarded.
    close();
    requireConnected();
    QSqlQuery query(m_connection->database());
    if (!query.exec(sqlText()))
        throw StoreError(describeFailure(tr("无法执行语句"), query.lastError()));
}

void AdoQuery::requireConnected() const
{
    if (!m_connection)
        throw StoreError(tr("数据集没有数据库连接。"));
    if (m_connection->connected())
        return;
    // Gives the connection's own reason when its last attempt to connect failed.
    if (m_connection->lastFailure().isEmpty())
        throw StoreError(tr("数据库没有连接。"));
    throw StoreError(m_connection->lastFailure());
}

void AdoQuery::requireActive() const
{
    if (m_active)
        return;
    if (m_lastOpenFailure.isEmpty())
        throw StoreError(tr("码表没有打开，不能读写数据。"));
    throw StoreError(tr("码表没有打开，不能读写数据。原因：%1").arg(m_lastOpenFailure));
}

void AdoQuery::requireWritable() const
{
    // Checked in order: open, a plain table, and a sound file.
    requireActive();
    if (m_table.isEmpty())
        throw StoreError(tr("这个数据集是只读的。"));
    if (!m_connection->damage().isEmpty())
        throw StoreError(tr("数据库文件“%1”已经损坏（%2），为了不让损坏扩大，程序不再写入它。"
                            "请用备份的 num.mdb 替换它。")
                             .arg(m_connection->dataSource(), m_connection->damage()));
}

// What the file holds in the row, one value for each field; nothing when the file no longer
// holds the row.
std::optional<QStringList> AdoQuery::storedValues(qlonglong rowid) const
{
    QStringList columns;
    for (const QString& name : m_fieldNames)
        columns.append(quotedName(name));
    // Reads only the set's fields, by name, so the values line up with the copy; a failed read
    // throws.
    Result result = readResult(QStringLiteral("select %1 from %2 where rowid=%3")
                                   .arg(columns.join(QLatin1Char(',')), quotedName(m_table))
                                   .arg(rowid),
                               false);
    // Zero rows means the row is gone; the copy is not changed here.
    if (result.rows.size() != 1)
        return std::nullopt;
    return std::move(result.rows.front().values);
}

// Field names are matched without regard to case, as SQL matches column names.
int AdoQuery::columnOf(const QString& fieldName) const
{
    requireActive();
    // A linear scan; the first matching name wins.
    for (int column = 0; column < m_fieldNames.size(); ++column) {
        if (m_fieldNames.at(column).compare(fieldName, Qt::CaseInsensitive) == 0)
            return column;
    }
    throw StoreError(tr("没有名为“%1”的字段。").arg(fieldName));
}

void AdoQuery::setCurrent(int row)
{
    // Emits only when the current row really changes.
    if (row == m_current)
        return;
    m_current = row;
    emit currentChanged(row);
}

// Lookups come in long runs (a chain looks up every piece of its text), so the first row of
// each value of the looked-up column is kept at hand until that column changes.
bool AdoQuery::locate(const QString& fieldName, const QString& value)
{
    const int column = columnOf(fieldName);
    if (m_lookupColumn != column) {
        m_firstRowOf.clear();
        // Inserted from the last row up, so an earlier row overwrites a later one: when rows 2 and
        // 5 both hold "7", the cache keeps 2.
        for (int row = int(m_rows.size()) - 1; row >= 0; --row)
            m_firstRowOf.insert(m_rows[row].values.at(column), row);
        m_lookupColumn = column;
    }
    const auto found = m_firstRowOf.constFind(value);
    // A value not found leaves the current row where it was.
    if (found == m_firstRowOf.cend())
        return false;
    setCurrent(found.value());
    return true;
}

void AdoQuery::forgetLookups()
{
    m_lookupColumn = -1;
    m_firstRowOf.clear();
}

// The values fill the fields from the first on; fields beyond them (a table given more columns
// than the program writes) get what the file gives them, which the new row then holds.
void AdoQuery::appendRecord(const QStringList& values)
{
    requireWritable();
    // Between 1 and fieldCount values, given for the fields from the first on.
    if (values.isEmpty() || values.size() > m_fieldNames.size())
        throw StoreError(tr("新记录应有 1 到 %1 个值，却给了 %2 个。")
                             .arg(m_fieldNames.size())
                             .arg(values.size()));
    QStringList columns;
    QStringList marks;
    for (int column = 0; column < values.size(); ++column) {
        columns.append(quotedName(m_fieldNames.at(column)));
        marks.append(QStringLiteral("?"));
    }
    QSqlQuery insert(m_connection->database());
    insert.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                       .arg(quotedName(m_table), columns.join(QLatin1Char(',')),
                            marks.join(QLatin1Char(','))));
    for (const QString& value : values)
        insert.addBindValue(value);
    if (!insert.exec())
        throw StoreError(describeFailure(tr("无法保存新记录"), insert.lastError()));

    // The file's rowid for the new row, so later writes can find it.
    const qlonglong rowid = insert.lastInsertId().toLongLong();
    const std::optional<QStringList> stored =
        values.size() == m_fieldNames.size() ? values : storedValues(rowid);
    if (!stored)
        throw StoreError(tr("新记录已保存，但无法从数据库文件读回。"));
    const int row = int(m_rows.size());
    emit aboutToAppend(row);
    m_rows.push_back(Row{rowid, *stored});
    // The cache is given the row only when its value is new, so it still points at the first row
    // holding it.
    if (m_lookupColumn >= 0 && !m_firstRowOf.contains(stored->at(m_lookupColumn)))
        m_firstRowOf.insert(stored->at(m_lookupColumn), row);
    emit appended(row);
    // The new row becomes current.
    setCurrent(row);
}

void AdoQuery::edit()
{
    requireWritable();
    // No current row means the set is empty.
    if (m_current < 0)
        throw StoreError(tr("数据表是空的，没有可以修改的记录。"));
    // The buffer starts from the row as read; calling edit again throws away edits not yet posted.
    m_editBuffer = m_rows[m_current].values;
    m_editedColumns.clear();
    m_editing = true;
}

void AdoQuery::setFieldValue(const QString& fieldName, const QString& value)
{
    const int column = columnOf(fieldName);
    if (!m_editing)
        throw StoreError(tr("记录不在修改状态，不能设置字段“%1”。").arg(fieldName));
    // Each column is listed once, however often it is set; only those columns are written.
    m_editBuffer[column] = value;
    if (!m_editedColumns.contains(column))
        m_editedColumns.append(column);
}

void AdoQuery::post()
{
    requireWritable();
    if (!m_editing)
        return;
    // Whatever happens, the data set leaves the edit state holding what the file holds.
    m_editing = false;
    // With nothing set, nothing is written.
    if (m_editedColumns.isEmpty())
        return;
    const QString whatFails = tr("无法保存修改");
    // The lock is held from before the read-back to the commit, so the values compared cannot
    // change before the update.
    WriteTransaction transaction(m_connection->database(), whatFails);
    Row& row = m_rows[m_current];
    const std::optional<QStringList> onFile = storedValues(row.rowid);
    // Throwing here rolls the transaction back through its destructor.
    if (!onFile)
        throw StoreError(tr("无法保存修改：这条记录在数据库文件里已经不存在。"));
    // Another program (a second copy) may have rewritten the row since it was read: its words
    // are not overwritten unseen. The row is read again, for the user to see and decide.
    const bool changedElsewhere =
        std::any_of(m_editedColumns.cbegin(), m_editedColumns.cend(),
                    [&](int column) { return onFile->at(column) != row.values.at(column); });
    if (changedElsewhere) {
        // The copy takes the file's values and the cache is dropped, since any column may have
        // changed; the edits are lost with the edit state.
        row.values = *onFile;
        forgetLookups();
        emit rowWritten(m_current);
        throw StoreError(tr("无法保存修改：另一个程序刚刚改过这条记录，现在显示的是文件里的内容。"
                            "请核对后再保存。"));
    }

    QStringList assignments;
    for (int column : std::as_const(m_editedColumns))
        assignments.append(quotedName(m_fieldNames.at(column)) + QStringLiteral("=?"));
    QSqlQuery update(m_connection->database());
    update.prepare(QStringLiteral("update %1 set %2 where rowid=?")
                       .arg(quotedName(m_table), assignments.join(QLatin1Char(','))));
    // Values are bound in the order of the assignments, with the rowid last for the where clause.
    for (int column : std::as_const(m_editedColumns))
        update.addBindValue(m_editBuffer.at(column));
    update.addBindValue(row.rowid);
    if (!update.exec())
        throw StoreError(describeFailure(whatFails, update.lastError()));
    // The copy changes only after the commit; a failed commit leaves it as it was.
    transaction.commit();
    if (m_editedColumns.contains(m_lookupColumn))
        forgetLookups();
    // The copy takes the whole buffer, edited columns and all.
    row.values = m_editBuffer;
    emit rowWritten(m_current);
}

void AdoQuery::writeBatch(const QList<RowRewrite>& rewrites, const QList<QStringList>& appends)
{
    requireWritable();
    if (m_editing)
        throw StoreError(tr("正在修改一条记录，不能同时写入别的记录。"));
    for (const RowRewrite& rewrite : rewrites) {
        // Every rewrite and append is checked before the transaction, so a bad batch takes no
        // lock.
        const bool fits =
            rewrite.row >= 0 && rewrite.row < int(m_rows.size()) &&
            rewrite.columns.size() == rewrite.values.size() &&
            std::all_of(rewrite.columns.cbegin(), rewrite.columns.cend(),
                        [this](int column) { return column >= 0 && column < m_fieldNames.size(); });
        if (!fits)
            throw StoreError(tr("要改写的记录或字段超出范围。"));
    }
    for (const QStringList& values : appends) {
        if (values.isEmpty() || values.size() > m_fieldNames.size())
            throw StoreError(tr("新记录应有 1 到 %1 个值，却给了 %2 个。")
                                 .arg(m_fieldNames.size())
                                 .arg(values.size()));
    }

    const QString whatFails = tr("无法保存导入的码表");
    WriteTransaction transaction(m_connection->database(), whatFails);
    // Everything is checked before anything is written, so that a refusal leaves the file alone.
    QList<int> changedElsewhere;
    QList<QStringList> onFileValues;
    // Each row to be rewritten is read back and compared on its rewritten columns before anything
    // is written.
    for (const RowRewrite& rewrite : rewrites) {
        const Row& row = m_rows[rewrite.row];
        const std::optional<QStringList> onFile = storedValues(row.rowid);
        if (!onFile)
            throw StoreError(tr("无法保存导入的码表：数字“%1”的记录在数据库文件里已经不存在。")
                                 .arg(row.values.value(0).trimmed()));
        if (std::any_of(rewrite.columns.cbegin(), rewrite.columns.cend(),
                        [&](int column) { return onFile->at(column) != row.values.at(column); })) {
            changedElsewhere.append(rewrite.row);
            onFileValues.append(*onFile);
        }
    }
    // All the rows found changed are refreshed and reported together; the throw rolls back, so
    // nothing of the batch is written.
    if (!changedElsewhere.isEmpty()) {
        QStringList codes;
        for (int i = 0; i < changedElsewhere.size(); ++i) {
            Row& row = m_rows[changedElsewhere.at(i)];
            row.values = onFileValues.at(i);
            codes.append(row.values.value(0).trimmed());
            emit rowWritten(changedElsewhere.at(i));
        }
        forgetLookups();
        throw StoreError(tr("无法保存导入的码表：另一个程序刚刚改过数字 %1，什么都没有写入。"
                            "现在显示的是文件里的内容，请核对后再导入。")
                             .arg(codes.join(QStringLiteral("、"))));
    }

    // Rows of one batch mostly share their columns; each statement is prepared once for them.
    QSqlQuery statement(m_connection->database());
    QString prepared;
    // Prepares again only when the text differs from the last: three rewrites of the same columns
    // are prepared once.
    const auto prepare = [&](const QString& text) {
        if (text == prepared)
            return;
        if (!statement.prepare(text))
            throw StoreError(describeFailure(whatFails, statement.lastError()));
        prepared = text;
    };
    for (const RowRewrite& rewrite : rewrites) {
        QStringList assignments;
        for (int column : rewrite.columns)
            assignments.append(quotedName(m_fieldNames.at(column)) + QStringLiteral("=?"));
        prepare(QStringLiteral("update %1 set %2 where rowid=?")
                    .arg(quotedName(m_table), assignments.join(QLatin1Char(','))));
        // Positional binds: the values at 0 to n−1, the rowid at n.
        for (int i = 0; i < rewrite.values.size(); ++i)
            statement.bindValue(i, rewrite.values.at(i));
        statement.bindValue(int(rewrite.values.size()), m_rows[rewrite.row].rowid);
        if (!statement.exec())
            throw StoreError(describeFailure(whatFails, statement.lastError()));
    }
    std::vector<Row> added;
    added.reserve(appends.size());
    QString insertText;
    qsizetype insertColumns = 0;
    for (const QStringList& values : appends) {
        // The insert text is rebuilt only when the number of values changes; it starts at 0, which
        // no append can have.
        if (values.size() != insertColumns) {
            QStringList columns;
            QStringList marks;
            for (int column = 0; column < values.size(); ++column) {
                columns.append(quotedName(m_fieldNames.at(column)));
                marks.append(QStringLiteral("?"));
            }
            insertText = QStringLiteral("insert into %1 (%2) values (%3)")
                             .arg(quotedName(m_table), columns.join(QLatin1Char(',')),
                                  marks.join(QLatin1Char(',')));
            insertColumns = values.size();
        }
        prepare(insertText);
        for (int i = 0; i < values.size(); ++i)
            statement.bindValue(i, values.at(i));
        if (!statement.exec())
            throw StoreError(describeFailure(whatFails, statement.lastError()));
        const qlonglong rowid = statement.lastInsertId().toLongLong();
        // Fields beyond the given values get the file's defaults, read back within the
        // transaction.
        std::optional<QStringList> stored =
            values.size() == m_fieldNames.size() ? values : storedValues(rowid);
        if (!stored)
            throw StoreError(tr("无法保存导入的码表：新记录无法从数据库文件读回。"));
        added.push_back(Row{rowid, std::move(*stored)});
    }
    // The statement is released before the commit.
    statement.finish();
    transaction.commit();

    // The copy is changed only after the commit, so a failed batch leaves it matching the file.
    for (const RowRewrite& rewrite : rewrites) {
        Row& row = m_rows[rewrite.row];
        for (int i = 0; i < rewrite.columns.size(); ++i)
            row.values[rewrite.columns.at(i)] = rewrite.values.at(i);
        // Rewriting the looked-up column drops the cache, as it may now point at the wrong rows.
        if (rewrite.columns.contains(m_lookupColumn))
            forgetLookups();
        emit rowWritten(rewrite.row);
    }
    for (Row& row : added) {
        const int position = int(m_rows.size());
        emit aboutToAppend(position);
        // An added row enters the cache only when its value is new, keeping the first row for each
        // value.
        if (m_lookupColumn >= 0 && !m_firstRowOf.contains(row.values.at(m_lookupColumn)))
            m_firstRowOf.insert(row.values.at(m_lookupColumn), position);
        m_rows.push_back(std::move(row));
        emit appended(position);
    }
    // A set that was empty gets its first row as current.
    if (m_current < 0 && !m_rows.empty())
        setCurrent(0);
}

void AdoQuery::cancel()
{
    // Leaves the edit state; the buffer is ignored and the file untouched.
    m_editing = false;
}

QString AdoQuery::fieldByName(const QString& fieldName) const
{
    const int column = columnOf(fieldName);
    return field(column);
}

int AdoQuery::fieldCount() const
{
    requireActive();
    return int(m_fieldNames.size());
}

QString AdoQuery::field(int position) const
{
    requireActive();
    if (position < 0 || position >= m_fieldNames.size())
        throw StoreError(
            tr("字段位置 %1 超出范围（0..%2）。").arg(position).arg(m_fieldNames.size() - 1));
    // While editing, reads see the buffer, not the row as read.
    if (m_editing)
        return m_editBuffer.at(position);
    // An empty data set reads as empty fields, as a data set with no current record does.
    return m_current < 0 ? QString() : m_rows[m_current].values.at(position);
}

QStringList AdoQuery::fieldNames() const
{
    return m_fieldNames;
}

int AdoQuery::recordCount() const
{
    requireActive();
    return int(m_rows.size());
}

int AdoQuery::recNo() const
{
    requireActive();
    // Numbered from 1; an empty set gives 0.
    return m_current + 1;
}

void AdoQuery::setRecNo(int recordNumber)
{
    requireActive();
    if (recordNumber < 1 || recordNumber > int(m_rows.size()))
        throw StoreError(
            tr("记录号 %1 超出范围（共有 %2 条记录）。").arg(recordNumber).arg(m_rows.size()));
    setCurrent(recordNumber - 1);
}

QString AdoQuery::value(int row, int column) const
{
    // Does not require an open set: out-of-range positions, or a closed set, read as empty.
    if (row < 0 || row >= int(m_rows.size()) || column < 0 || column >= m_fieldNames.size())
        return {};
    return m_rows[row].values.at(column);
}
