/*
 * Looks up the spoken numbers module once and keeps the outcome in a function-local static, so
 * later panels reuse the resolved create function or the same problem text without another search.
 * A library is accepted only if both entry points resolve and it reports kSpokenPanelInterface.
 */
#include "app/SpokenPanelLoader.h"

#include "common/ModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {
struct LoadedModule {
    bool tried = false;
    decltype(&numemo_spoken_create) create = nullptr;
    QString problem;
    QString details;
};

void load(LoadedModule& module)
{
    module.tried = true;
    QStringList failures;
    const auto take = [&](QLibrary& library) {
        const auto interface =
            resolved<decltype(&numemo_spoken_interface)>(library, "numemo_spoken_interface");
        module.create = resolved<decltype(&numemo_spoken_create)>(library, "numemo_spoken_create");
        return interface && interface() == kSpokenPanelInterface && module.create;
    };
    if (loadModule(SpokenPanelLoader::moduleFolders(), SpokenPanelLoader::moduleFileName(), take,
                   QStringLiteral("这个听记数字组件属于另一个版本的程序。"), failures))
        return;
    // take may have set create from a library it then rejected, so create is cleared before the
    // problem is reported.
    module.create = nullptr;
    module.problem =
        failures.isEmpty()
            ? QStringLiteral("听记数字无法使用：找不到它的组件 %1。")
                  .arg(SpokenPanelLoader::moduleFileName())
            : QStringLiteral("听记数字无法使用：它的组件无法载入（需要 espeak-ng 和 Qt "
                             "Multimedia：libespeak-ng1、libqt6multimedia6）。");
    // No failure text means no file was found, so the details list the folders searched; otherwise
    // they list each failure.
    module.details = failures.isEmpty() ? SpokenPanelLoader::moduleFolders().join(QLatin1Char('\n'))
                                        : failures.join(QLatin1Char('\n'));
}
} // namespace

SpokenPanelLoader::Made SpokenPanelLoader::create(QWidget* parent, const SpokenPanelHooks& hooks)
{
    // tried is set even when loading fails, so a missing module is searched for only once per
    // program.
    static LoadedModule module;
    if (!module.tried)
        load(module);
    Made made;
    if (module.create)
        made.control.reset(module.create(parent, hooks));
    made.problem = module.problem;
    made.details = module.details;
    return made;
}

QString SpokenPanelLoader::moduleFileName()
{
    return QStringLiteral(NUMEMO_SPOKEN_FILE);
}

QStringList SpokenPanelLoader::moduleFolders()
{
    QStringList folders{QCoreApplication::applicationDirPath()};
    const QString buildFolder = QStringLiteral(NUMEMO_SPOKEN_BUILD_DIR);
    // The two paths are compared as files, so the same folder is not searched twice.
    if (QFileInfo(buildFolder) != QFileInfo(folders.first()))
        folders.append(buildFolder);
    return folders;
}
