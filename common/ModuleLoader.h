#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

#include <functional>

// A function of a loaded module, by its name, as the type of its declaration.
template <typename Function> Function resolved(QLibrary& library, const char* name)
{
    return reinterpret_cast<Function>(library.resolve(name));
}

// Loads the first `fileName` in `folders` that loads and that `take` accepts: `take` resolves the
// functions it needs, keeps them and says whether they fit this program. The module taken stays
// loaded until the program ends, as what it made may live that long. Returns whether one was
// taken; `failures` gets each file found but not taken, with why (`otherVersion` for one that
// does not fit).
bool loadModule(const QStringList& folders, const QString& fileName,
                const std::function<bool(QLibrary&)>& take, const QString& otherVersion,
                QStringList& failures);
