#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class AdoConnection;

// A data set over one SQL statement. Once open it holds every row of the result in memory with
// one current record (record numbers count from 1); appends and posts go to the file at once.
// Every operation that needs an open data set throws StoreError on a closed one.
class AdoQuery : public QObject {
    Q_OBJECT

public:
    explicit AdoQuery(QObject* parent = nullptr);

    void setConnection(AdoConnection* connection) { m_connection = connection; }

    // The SQL text, as a list of lines.
    const QStringList& sql() const { return m_sql; }
    void clearSql() { m_sql.clear(); }
    void addSqlLine(const QString& line) { m_sql.append(line); }

    bool active() const { return m_active; }
    void open();
    void close();
    // Runs the SQL text as a command that returns no rows; the data set stays closed.
    void execSql();

    // Makes the first row whose field equals `value` as a whole the current record.
    bool locate(const QString& fieldName, const QString& value);
    // Adds a row with one value per field, in field order, and makes it current.
    void appendRecord(const QStringList& values);

    // Rewriting the current record: edit, set fields by name, post.
    void edit();
    void setFieldValue(const QString& fieldName, const QString& value);
    void post();
    void cancel();
    bool editing() const { return m_editing; }

    // A rewrite of some fields of one row (0-based), given by field position.
    struct RowRewrite {
        int row = 0;
        QList<int> columns;
        QStringList values; // one for each of `columns`
    };
    // Rewrites rows and appends new ones in one transaction: all of it reaches the file, or none
    // of it and the data set stays as it was. As with post, a rewrite of a row whose rewritten
    // fields another program changed since they were read refuses the whole batch, and those
    // rows are read again from the file for the user to see. The current record stays where it
    // is, or becomes the first one in an empty data set.
    void writeBatch(const QList<RowRewrite>& rewrites, const QList<QStringList>& appends);

    QString fieldByName(const QString& fieldName) const;
    int fieldCount() const;
    QString field(int position) const;
    QStringList fieldNames() const;

    int recordCount() const;
    int recNo() const;
    void setRecNo(int recordNumber);

    // For views: the stored value of any row (0-based), without moving the current record.
    QString value(int row, int column) const;

    // The reason the last open failed, for the message shown when a closed table is used.
    QString lastOpenFailure() const { return m_lastOpenFailure; }

signals:
    void aboutToReset();
    void reset();
    void aboutToAppend(int row);
    void appended(int row);
    void rowWritten(int row);
    // The 0-based row of the current record, or -1 when there is none.
    void currentChanged(int row);

private:
    struct Row {
        qint64 rowid = 0;
        QStringList values;
    };

    void requireConnected() const;
    void requireActive() const;
    void requireWritable() const;
    int columnOf(const QString& fieldName) const;
    void setCurrent(int row);
    struct Result {
        QStringList fieldNames;
        std::vector<Row> rows;
    };
    Result readResult(const QString& statement, bool withRowid) const;
    std::optional<QStringList> storedValues(qlonglong rowid) const;
    QString sqlText() const;
    void forgetLookups();

    AdoConnection* m_connection = nullptr;
    QStringList m_sql;
    bool m_active = false;
    QString m_lastOpenFailure;
    QString m_table; // the table that rows are written to; empty when the result is read-only
    QStringList m_fieldNames;
    std::vector<Row> m_rows;
    int m_current = -1;
    bool m_editing = false;
    QStringList m_editBuffer;
    QList<int> m_editedColumns;
    int m_lookupColumn = -1;
    QHash<QString, int> m_firstRowOf;
};
