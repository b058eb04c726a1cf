#include "ShellOpen.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

namespace {
// Long enough for an opener that hands the request on and returns, short enough that a
// click on the link never holds the window for long.
constexpr std::chrono::milliseconds openerAnswerWait{2000};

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

// The folder to start in for the file text; empty for the program's current folder.
QString startFolderFor(const QString& file)
{
    const QString folder = workingFolderOf(file);
    return canStartIn(folder) ? folder : QString();
}

// Starts the opener on the file and waits at most `answerWait` for its answer.
bool openerTakes(const QString& opener, const QString& file, std::chrono::milliseconds answerWait)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(opener);
    process->setArguments({file});
    process->setWorkingDirectory(startFolderFor(file));
    process->setStandardInputFile(QProcess::nullDevice());
    // Whatever it prints is its own, as with a detached start; forwarding also keeps a
    // long-running one from filling a pipe that nobody reads.
    process->setProcessChannelMode(QProcess::ForwardedChannels);

    process->start();
    if (!process->waitForStarted())
        return false;
    if (process->waitForFinished(static_cast<int>(answerWait.count())) ||
        process->state() == QProcess::NotRunning)
        return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;

    // Still busy: destroying a running QProcess would kill it, so it is let go, to run on
    // after this call and even after the program has quit, and frees itself when it ends.
    QObject::connect(process.get(), &QProcess::finished, process.get(), &QObject::deleteLater);
    process.release();
    return true;
}
} // namespace

QString workingFolderOf(const QString& file)
{
    const qsizetype end = std::max(file.lastIndexOf(u'\\'), file.lastIndexOf(u':'));
    return file.left(end + 1);
}

bool ShellOpen(const QString& file, const QString& parameters)
{
    return handToOpener(file, parameters, openerAnswerWait);
}

bool handToOpener(const QString& file, const QString& parameters,
                  std::chrono::milliseconds answerWait)
{
    const QString program = programNamed(file);
    // A program has taken the request once it runs, as the shell has it.
    if (!program.isEmpty())
        return QProcess::startDetached(program, QProcess::splitCommand(parameters),
                                       startFolderFor(file));

    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    return openerTakes(opener, file, answerWait);
}
