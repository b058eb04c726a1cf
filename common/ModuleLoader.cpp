/*
 * Tries the folders in order and skips any that lack the file; a file that fails to load, or that
 * take rejects, is added to failures with its path and the reason, and the search goes on.
 */
#include "common/ModuleLoader.h"

#include <QDir>
#include <QFileInfo>

bool loadModule(const QStringList& folders, const QString& fileName,
                const std::function<bool(QLibrary&)>& take, const QString& otherVersion,
                QStringList& failures)
{
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo::exists(path))
            continue;
        QLibrary library(path);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (!library.load()) {
            failures.append(path + QLatin1Char('\n') + library.errorString());
            continue;
        }
        // The first module that take accepts ends the search.
        if (take(library))
            return true;
        failures.append(path + QLatin1Char('\n') + otherVersion);
    }
    return false;
}
