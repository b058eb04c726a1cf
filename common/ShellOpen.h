#pragma once

#include <QString>

#include <chrono>

// Hands a document, a program or a web address to the desktop's opener (xdg-open, found on
// PATH), with the parameters, when there are any, as further arguments. The result is true
// when the opener took the request; there is no message and no exception of its own.
//
// The opener is started detached, so the program waits only briefly to learn its answer: an
// opener that exits 0 took the request, one that exits otherwise or cannot be started did
// not, and one that is still busy after the wait is taken to have accepted it and is left
// running. xdg-open itself returns quickly once it has passed the address on.
bool ShellOpen(const QString& file, const QString& parameters);

// ShellOpen with the wait for the opener's answer given.
bool handToOpener(const QString& file, const QString& parameters,
                  std::chrono::milliseconds answerWait);

// The folder the opener starts in: the leading part of the file text up to and including its
// last "\" or ":", whichever comes later; empty when it holds neither. A web address thus gets
// its scheme with the colon ("https:"), which is no folder; the opener then starts in the
// program's current folder, as it does for an empty working folder.
QString workingFolderOf(const QString& file);
