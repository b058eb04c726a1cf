#include "common/OwnFiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

QStringList databaseFiles(const QString& databasePath)
{
    return {databasePath, databasePath + QStringLiteral("-wal"),
            databasePath + QStringLiteral("-shm"), databasePath + QStringLiteral("-journal")};
}

QString canonicalFilePath(const QString& path)
{
    // As many links as the system follows; a loop of links goes no further than that.
    constexpr int kMostLinksFollowed = 40;
    QFileInfo file(path);
    for (int links = 0; links < kMostLinksFollowed; ++links) {
        const QString existing = file.canonicalFilePath();
        if (!existing.isEmpty())
            return existing;
        // A link to a file not made yet: writing through it makes that file.
        if (!file.isSymLink())
            break;
        file.setFile(file.symLinkTarget());
    }
    // A file not made yet: its folder may still be reached through a link.
    const QString folder = file.absoluteDir().canonicalPath();
    if (folder.isEmpty())
        return QDir::cleanPath(file.absoluteFilePath());
    return QDir(folder).filePath(file.fileName());
}

bool isOneOfFiles(const QString& path, const QStringList& files, Qt::CaseSensitivity sensitivity)
{
    const QString target = canonicalFilePath(path);
    return std::any_of(files.cbegin(), files.cend(), [&](const QString& file) {
        return canonicalFilePath(file).compare(target, sensitivity) == 0;
    });
}

namespace {
QStringList& registeredFiles()
{
    static QStringList files;
    return files;
}
} // namespace

OwnFilesInUse::OwnFilesInUse(const QStringList& files)
    : m_files(files)
{
    registeredFiles() += m_files;
}

OwnFilesInUse::~OwnFilesInUse()
{
    // One of each: another window may keep the same files open.
    for (const QString& file : std::as_const(m_files))
        registeredFiles().removeOne(file);
}

QStringList ownFilesInUse()
{
    return registeredFiles();
}
