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
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;

    QStringList arguments{file};
    if (!parameters.isEmpty())
        arguments += QProcess::splitCommand(parameters);

    auto process = std::make_unique<QProcess>();
    process->setProgram(opener);
    process->setArguments(arguments);
    const QString folder = workingFolderOf(file);
    if (canStartIn(folder))
        process->setWorkingDirectory(folder);
    process->setStandardInputFile(QProcess::nullDevice());
    // Whatever the opener prints is its own, as with a detached start; forwarding also keeps a
    // long-running opener from filling a pipe that nobody reads.
    process->setProcessChannelMode(QProcess::ForwardedChannels);

    process->start();
    if (!process->waitForStarted())
        return false;
    if (process->waitForFinished(static_cast<int>(answerWait.count())) ||
        process->state() == QProcess::NotRunning)
        return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;

    // Still busy: destroying a running QProcess would kill the opener, so it is let go, to
    // run on after this call and even after the program has quit, and frees itself when the
    // opener ends.
    QObject::connect(process.get(), &QProcess::finished, process.get(), &QObject::deleteLater);
    process.release();
    return true;
}
