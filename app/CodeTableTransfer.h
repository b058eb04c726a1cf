#pragma once

#include <QString>
#include <QStringList>

class AdoQuery;
class QWidget;

// The code table in and out of a file the user chose; every outcome is told in a message box.

// Reads the file, refuses it with the reason, or shows what the import would do and writes what
// the user chooses in one transaction. True when something was written.
bool importCodeTableFile(QWidget* parent, AdoQuery& table, const QString& path);

// Writes every row of the table as CSV; an existing file is replaced only by a complete new one.
// The path comes from the file chooser, which never gives one of the program's own files.
// True when the file was written.
bool exportCodeTableFile(const AdoQuery& table, const QString& path);
