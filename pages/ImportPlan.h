#pragma once

#include "pages/CodeTableFile.h"

#include <QList>
#include <QString>
#include <QStringList>

class AdoQuery;

// What an import of a code table file would do to the table, for the user to see before anything
// is written.

struct ImportChange {
    int row = 0; // the stored row that is rewritten, 0-based
    int line = 0;
    QString code;
    QStringList oldWords; // trimmed, as the program shows them
    QStringList newWords; // as the file holds them
};

struct ImportPlan {
    QList<CodeTableLine> added;  // codes the table does not hold, in code order
    QList<ImportChange> changed; // in code order
    QList<CodeTableLine> unchanged;
};

enum class ImportMode { Overwrite, AddNewOnly };

// `stored` holds each stored row's fields as the table holds them, the code first. A code is
// matched with the first stored row whose trimmed code it is, the row the program uses. A code
// is changed when any of its five words differs from the stored one, both trimmed, since every
// reader of the table trims: a word that differs only by blanks at either end changes nothing
// anyone sees, and an exported file imported again changes nothing.
ImportPlan planImport(const QList<CodeTableLine>& lines, const QList<QStringList>& stored);

// The rows of an open table as planImport takes them.
QList<QStringList> storedRows(const AdoQuery& table);

// Writes the plan in one transaction: the new codes, and in Overwrite mode the changed ones.
// Throws StoreError with nothing written when the file is busy, another program rewrote one of
// the changed codes since the table was read, or the write fails. Returns the rows written.
int applyImport(AdoQuery& table, const ImportPlan& plan, ImportMode mode);
