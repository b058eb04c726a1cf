#pragma once

#include <QString>

#include <functional>

class QWidget;

// Every file the program asks the user for goes through here: the desktop's file dialog, which
// tests answer without blocking.

enum class FileChoice { Open, Save };

struct FileRequest {
    FileChoice choice;
    QString caption;
    QString suggested; // the folder, or for Save the file, that the dialog starts at
};

// The chosen file's path, or an empty text when the user cancelled. A file chosen to be written
// is never one of the program's own (ownFilesInUse()): a box says so and the path is empty, so
// that nothing is written.
QString chooseFile(QWidget* parent, const FileRequest& request, const QString& filter);

// While an interceptor is set, it answers every request in place of the user and no dialog is
// shown.
using FileChooserInterceptor = std::function<QString(const FileRequest&)>;
void setFileChooserInterceptor(FileChooserInterceptor interceptor);
