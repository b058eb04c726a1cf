#pragma once

#include <QString>

#include <chrono>

// Hands a document, a program or a web address to the desktop. A program (an executable file,
// by its path or found on PATH) is started itself, with the parameters split as a shell would
// as its arguments. Anything else goes to the desktop's opener (xdg-open, found on PATH),
// which takes the file alone: a document or an address has no use for parameters. The result
// is true when the request was taken; there is no message and no exception of its own.
//
// What is started runs detached, so the program waits only briefly to learn its answer: one
// that exits 0 took the request, one that exits otherwise or cannot be started did not, and
// one that is still busy after the wait is taken to have accepted it and is left running.
// xdg-open itself returns quickly once it has passed the address on.
bool ShellOpen(const QString& file, const QString& parameters);

// ShellOpen with the wait for the opener's answer given.
bool handToOpener(const QString& file, const QString& parameters,
                  std::chrono::milliseconds answerWait);

// The folder the opener starts in: the leading part of the file text up to and including its
// last "\" or ":", whichever comes later; empty when it holds neither. A web address thus gets
// its scheme with the colon ("https:"), which is no folder; the opener then starts in the
// program's current folder, as it does for an empty working folder.
QString workingFolderOf(const QString& file);
