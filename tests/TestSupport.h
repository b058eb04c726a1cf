#pragma once

#include "common/ModalBox.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Records every message box the program would show, in place of the user, for as long as it
// lives.
class BoxRecorder {
public:
    BoxRecorder();
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    const QList<ModalBoxRequest>& boxes() const { return m_boxes; }
    QStringList texts() const;
    void clear() { m_boxes.clear(); }
    // The answer to the next question; a question not answered beforehand gets No.
    void answerNextQuestion(bool yes) { setNextModalAnswer(yes); }

private:
    QList<ModalBoxRequest> m_boxes;
};

// The rows of table num as the file holds them, read over a connection of the test's own, in
// the file's order; each row is the code and its five words, raw.
QList<QStringList> rowsInFile(const QString& databasePath);

// The SQL text that declared table num in the file, or an empty text.
QString tableDeclaration(const QString& databasePath, const QString& table);

// What "pragma integrity_check" says of the file: "ok" when it is sound.
QString integrityOf(const QString& databasePath);

// A folder in which no file can be created, also for root.
QString unwritableFolder();

// Runs SQL statements on the file over a connection of the test's own, as another program
// editing the file would.
void runSql(const QString& databasePath, const QStringList& statements);

// The first value the statement gives on the file, over a connection of the test's own; an
// invalid value when it gives none.
QVariant sqlValue(const QString& databasePath, const QString& statement);

// Stores rows directly in a fresh file with table num, as an earlier run would have left them.
void writeCodeTable(const QString& databasePath, const QList<QStringList>& rows);

// Another copy of the program, started on the same folder, rewrites one word of a stored code
// as "修改" does there; false when the code is not stored or the write failed.
bool rewriteAsAnotherCopy(const QString& folder, const QString& code, const QString& column,
                          const QString& word);

// The rows of a table with a column "target" (a path in the program's folder) naming one of the
// program's own files, each in another way: the code table, the records, the files SQLite keeps
// beside them, through "..", and through `link`, a symbolic link that the test makes to one of
// them (on Windows, where a shortcut is a file of its own, the code table in another case).
void addRowsNamingTheProgramsOwnFiles(const QString& link);
