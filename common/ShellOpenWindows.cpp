#include "common/ShellOpen.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <shellapi.h>

namespace {

const wchar_t* wideOrNull(const QString& text)
{
    return text.isEmpty() ? nullptr : reinterpret_cast<const wchar_t*>(text.utf16());
}

} // namespace

// The Windows shell itself: a program is started with the parameters, a document or a web
// address goes to the handler the desktop has for it.
bool ShellOpen(const QString& file, const QString& parameters)
{
    if (file.isEmpty())
        return false;
    // A working folder that is no folder (a web address's "https:") leaves the current one.
    const QString folder = workingFolderOf(file);
    const QString startIn =
        QFileInfo(folder).isDir() ? QDir::toNativeSeparators(folder) : QString();
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", wideOrNull(file), wideOrNull(parameters),
                      wideOrNull(startIn), SW_SHOWNORMAL);
    // Values above 32 mean the request was taken; the rest are error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
}
