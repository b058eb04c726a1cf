#include "app/CodeTableTransfer.h"

#include "app/ImportPreviewDialog.h"
#include "common/ModalBox.h"
#include "common/ShowNotice.h"
#include "pages/CodeTableFile.h"
#include "pages/ImportPlan.h"
#include "store/StoreError.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

void showFailure(const QString& text)
{
    showModalBox(QMessageBox::Critical, QStringLiteral("错误"), text);
}

} // namespace

bool importCodeTableFile(QWidget* parent, AdoQuery& table, const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    try {
        const CodeTableFile file = readCodeTableFile(path);
        if (!file.refusal.isEmpty()) {
            ShowNotice(QStringLiteral("没有导入“%1”，码表没有改动。\n%2").arg(name, file.refusal));
            return false;
        }
        const ImportPlan plan = planImport(file.rows, storedRows(table));
        ImportPreviewDialog dialog(file, plan, parent);
        const std::optional<ImportMode> mode = dialog.ask();
        if (!mode)
            return false;
        const int written = applyImport(table, plan, *mode);
        if (written == 0) {
            ShowNotice(QStringLiteral("“%1”里没有需要写入的数字，码表没有改动。").arg(name));
            return false;
        }
        const qsizetype rewritten = *mode == ImportMode::Overwrite ? plan.changed.size() : 0;
        ShowNotice(QStringLiteral("已从“%1”导入：新增 %2 个数字，覆盖 %3 个数字的记法。")
                       .arg(name)
                       .arg(plan.added.size())
                       .arg(rewritten));
        return true;
    } catch (const StoreError& error) {
        showFailure(error.message());
        return false;
    }
}

bool exportCodeTableFile(const AdoQuery& table, const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    try {
        const QList<QStringList> rows = storedRows(table);
        const QByteArray csv = codeTableCsv(rows);
        // Written beside the file and renamed over it only when complete: a failed export leaves
        // an earlier file as it was.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(csv) != csv.size() || !out.commit()) {
            showFailure(QStringLiteral("无法导出到“%1”：文件夹不存在、不能写入，或者磁盘已满。"
                                       "原有的文件没有改动。")
                            .arg(path));
            return false;
        }
        ShowNotice(QStringLiteral("已把 %1 行码表导出到“%2”。").arg(rows.size()).arg(name));
        return true;
    } catch (const StoreError& error) {
        showFailure(error.message());
        return false;
    }
}
