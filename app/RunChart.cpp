#include "app/RunChart.h"

#include "common/ModuleLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>

namespace {

// What loading the module gave; it is tried once for all charts.
struct LoadedModule {
    bool tried = false;
    decltype(&numemo_runchart_create) create = nullptr;
    decltype(&numemo_runchart_show) show = nullptr;
    // Why there is no chart: one line for the page, the details for its tooltip.
    QString problem;
    QString details;
};

LoadedModule& loadedModule()
{
    static LoadedModule module;
    return module;
}

QString& folderForTests()
{
    static QString folder;
    return folder;
}

// Fills in `module` from the first folder whose module loads and fits.
void load(LoadedModule& module)
{
    module.tried = true;
    const QString fileName = RunChart::moduleFileName();
    const QStringList folders = RunChart::moduleFolders();
    QStringList failures;
    const auto take = [&](QLibrary& library) {
        const auto interface =
            resolved<decltype(&numemo_runchart_interface)>(library, "numemo_runchart_interface");
        module.create =
            resolved<decltype(&numemo_runchart_create)>(library, "numemo_runchart_create");
        module.show = resolved<decltype(&numemo_runchart_show)>(library, "numemo_runchart_show");
        return interface && interface() == kRunChartInterface && module.create && module.show;
    };
    if (loadModule(folders, fileName, take, RunChart::tr("这个图表组件属于另一个版本的程序。"),
                   failures))
        return;
    module.create = nullptr;
    module.show = nullptr;
    if (failures.isEmpty()) {
        module.problem = RunChart::tr("训练曲线无法显示：找不到图表组件。");
        module.details = RunChart::tr("这些文件夹里都没有 %1：\n%2")
                             .arg(fileName, folders.join(QLatin1Char('\n')));
    } else {
        module.problem = RunChart::tr("训练曲线无法显示：图表组件无法载入。");
        module.details = failures.join(QLatin1Char('\n'));
    }
}

} // namespace

RunChart::RunChart(QWidget* parent, const QFont& font)
{
    LoadedModule& module = loadedModule();
    if (!module.tried)
        load(module);
    if (module.create)
        m_widget = module.create(parent, font);
    if (module.create && m_widget) {
        m_show = module.show;
        return;
    }
    auto* label = new QLabel(module.problem, parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignCenter);
    label->setToolTip(module.details);
    // Its accessible name is the chart's; the description says why the chart is missing.
    label->setAccessibleDescription(module.problem);
    m_widget = label;
}

void RunChart::showRuns(const QList<QPointF>& correct, const QList<QPointF>& pace,
                        const RunAxis& runs, double topValue, int valueTicks)
{
    if (m_show) {
        m_show(m_widget, correct, pace, runs.first, runs.last, runs.tickInterval, topValue,
               valueTicks);
    }
}

QString RunChart::moduleFileName()
{
    return QStringLiteral(NUMEMO_RUNCHART_FILE);
}

QStringList RunChart::moduleFolders()
{
    if (!folderForTests().isEmpty())
        return {folderForTests()};
    QStringList folders{QCoreApplication::applicationDirPath()};
    const QString buildFolder = QStringLiteral(NUMEMO_RUNCHART_BUILD_DIR);
    if (QFileInfo(buildFolder) != QFileInfo(folders.first()))
        folders.append(buildFolder);
    return folders;
}

void RunChart::setModuleFolder(const QString& folder)
{
    folderForTests() = folder;
    // A module already loaded stays loaded for the charts made from it.
    loadedModule() = LoadedModule();
}
