#pragma once

#include <QString>

// Hands a document, a program or a web address to the desktop. A program (an executable file,
// by its path or found on PATH) is started itself, with the parameters split as a shell would
// as its arguments. Anything else goes to the desktop's opener (xdg-open, found on PATH),
// which takes the file alone: a document or an address has no use for parameters. On Windows
// the shell itself (ShellExecute) does both, with the handler the desktop has for the file. The
// result is true when the request was taken; there is no message and no exception of its own.
//
// What is started runs detached and the call returns at once: a click on a link must never
// hold the window, nor the clock of a running drill, for as long as the opener takes. The
// request counts as taken once the program or the opener runs; how it ends is its own affair,
// and an opener reports its own failures to the user.
bool ShellOpen(const QString& file, const QString& parameters);

// The folder the opener starts in: the leading part of the file text up to and including its
// last "\" or ":", whichever comes later; empty when it holds neither. A web address thus gets
// its scheme with the colon ("https:"), which is no folder; the opener then starts in the
// program's current folder, as it does for an empty working folder.
QString workingFolderOf(const QString& file);
