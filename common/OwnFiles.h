#pragma once

#include <QString>
#include <QStringList>

// The program's own files, which no export may replace: a CSV written over a database would
// lose every row it holds.

// How this system compares file names: Windows and macOS file systems ignore case.
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
inline constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseInsensitive;
#else
inline constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseSensitive;
#endif

// A database file and the files SQLite keeps beside it while it is open or after a crash.
QStringList databaseFiles(const QString& databasePath);

// The path of a file with symbolic links, "." and ".." resolved, also for a file not made yet
// (then through its folder).
QString canonicalFilePath(const QString& path);

// Whether `path` names one of `files`, by their canonical paths compared with `sensitivity`.
bool isOneOfFiles(const QString& path, const QStringList& files,
                  Qt::CaseSensitivity sensitivity = kFileNameCase);

// The program's own files while it runs. A window registers the files it keeps open (the code
// table, the records, and the files SQLite keeps beside them) for as long as it lives, and every
// file the user names for writing is checked against them, whichever page writes it.
class OwnFilesInUse {
public:
    explicit OwnFilesInUse(const QStringList& files);
    ~OwnFilesInUse();
    OwnFilesInUse(const OwnFilesInUse&) = delete;
    OwnFilesInUse& operator=(const OwnFilesInUse&) = delete;

private:
    QStringList m_files;
};

// Every file registered by an OwnFilesInUse that is still alive.
QStringList ownFilesInUse();
