/*
 * Cuts the text after its last separator; with none, end is -1 and left(0) gives an empty text.
 */
#include "common/ShellOpen.h"

#include <algorithm>

QString workingFolderOf(const QString& file)
{
    const qsizetype end = std::max(file.lastIndexOf(u'\\'), file.lastIndexOf(u':'));
    return file.left(end + 1);
}
