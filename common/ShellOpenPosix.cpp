#include "common/ShellOpen.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

bool canStartIn(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    return info.isDir() && info.isExecutable();
}

// The program the file text names, or empty when it names none.
QString programNamed(const QString& file)
{
    if (file.isEmpty())
        return {};
    const QFileInfo info(file);
    if (info.isFile() && info.isExecutable())
        return info.absoluteFilePath();
    if (!file.contains(u'/'))
        return QStandardPaths::findExecutable(file);
    return {};
}

bool startDetachedIn(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    // Nothing started from a click may wait for input from the terminal the program runs in.
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

// Starts the program detached in the file's working folder, or in the current folder where
// that is no folder to start in. The folder may vanish between the check and the start; that
// still must not cost the request.
bool startDetached(const QString& program, const QStringList& arguments, const QString& file)
{
    const QString folder = workingFolderOf(file);
    if (canStartIn(folder) && startDetachedIn(program, arguments, folder))
        return true;
    return startDetachedIn(program, arguments, QString());
}

} // namespace

bool ShellOpen(const QString& file, const QString& parameters)
{
    const QString program = programNamed(file);
    if (!program.isEmpty())
        return startDetached(program, QProcess::splitCommand(parameters), file);

    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    return startDetached(opener, {file}, file);
}
