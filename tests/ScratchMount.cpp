/*
 * Runs mount and umount through QProcess to put a tmpfs over a folder for the object's lifetime,
 * tried only as root, and remounts it read-only or writable in place. fillDisk writes until writes
 * fall short.
 */
#include "ScratchMount.h"

#include <QFile>
#include <QProcess>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

bool isRoot()
{
#ifdef Q_OS_WIN
    return false; // Windows mounts no tmpfs: the tests that need one skip.
#else
    return geteuid() == 0;
#endif
}

// Only a normal exit with code 0 succeeds; a failed start, a crash or a waitForFinished timeout
// (30 s by default) gives false.
bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

ScratchMount::ScratchMount(const QString& folder, const QString& size)
    : m_folder(folder)
{
    m_mounted = isRoot() && run("mount", {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", folder});
}

ScratchMount::~ScratchMount()
{
    if (m_mounted)
        run("umount", {"-l", m_folder});
}

bool ScratchMount::makeReadOnly()
{
    return run("mount", {"-o", "remount,ro", m_folder});
}

bool ScratchMount::makeWritable()
{
    return run("mount", {"-o", "remount,rw", m_folder});
}

bool fillDisk(const QString& fillerPath)
{
    QFile filler(fillerPath);
    // Unbuffered, so each write reaches the file system and comes up short once it is full.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // Blocks first, then single bytes for the last part of a block.
    for (const qsizetype size : {qsizetype(4096), qsizetype(1)}) {
        const QByteArray chunk(size, 'x');
        while (filler.write(chunk) == chunk.size())
            ;
    }
    return true;
}
