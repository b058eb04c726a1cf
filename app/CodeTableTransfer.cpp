#include "app/CodeTableTransfer.h"

#include "app/ImportPreviewDialog.h"
#include "common/ModalBox.h"
#include "common/ShowNotice.h"
#include "pages/CodeTableFile.h"
#include "pages/ImportPlan.h"
#include "store/StoreError.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <optional>

namespace {

void showFailure(const QString& text)
{
    showModalBox(QMessageBox::Critical, QStringLiteral("错误"), text);
}

// Why a write failed, in words for the user: a full disk is named as such.
QString writeFailure(const QString& path, const QSaveFile& out, qsizetype size)
{
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    if (disk.isValid() && disk.bytesAvailable() < size)
        return QStringLiteral("无法导出到“%1”：磁盘已满，文件没有写完。").arg(path);
    return QStringLiteral("无法导出到“%1”：写入失败（%2）。").arg(path, out.errorString());
}

// Writes `bytes` beside the file and renames it over the file only when all of it is on the
// disk, so that a failed write leaves an earlier file as it was. Nothing when written; else why.
std::optional<QString> writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("无法导出到“%1”：文件夹不存在或者不能写入。").arg(path);
    // Qt 6.4's commit() reports success after a write that only its own flush finds failed, and
    // then renames the incomplete file over the earlier one: the flush is checked first.
    if (out.write(bytes) != bytes.size() || !out.flush() || out.error() != QFileDevice::NoError) {
        const QString failure = writeFailure(path, out, bytes.size());
        out.cancelWriting();
        return failure;
    }
    if (!out.commit())
        return writeFailure(path, out, bytes.size());
    return std::nullopt;
}

} // namespace

bool importCodeTableFile(QWidget* parent, AdoQuery& table, const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    try {
        const CodeTableFileBytes bytes = readCodeTableFileBytes(path);
        const QList<QStringList> stored = storedRows(table);
        const auto previewIn = [&bytes, &stored](const QString& encoding) {
            CodeTableFile file;
            if (bytes.refusal.isEmpty())
                file = readCodeTableBytes(bytes.bytes, encoding);
            else
                file.refusal = bytes.refusal;
            ImportPlan plan = planImport(file.rows, stored);
            return ImportPreview{std::move(file), std::move(plan)};
        };
        const ImportPreview found = previewIn(QString());
        if (!found.file.refusal.isEmpty()) {
            ShowNotice(
                QStringLiteral("没有导入“%1”，码表没有改动。\n%2").arg(name, found.file.refusal));
            return false;
        }
        ImportPreviewDialog dialog(found, previewIn, parent);
        const std::optional<ImportMode> mode = dialog.ask();
        if (!mode)
            return false;
        const ImportPlan& plan = dialog.preview().plan;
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
        if (const std::optional<QString> failure = writeWhole(path, csv)) {
            showFailure(*failure + QStringLiteral("原有的文件没有改动。"));
            return false;
        }
        ShowNotice(QStringLiteral("已把 %1 行码表导出到“%2”。").arg(rows.size()).arg(name));
        return true;
    } catch (const StoreError& error) {
        showFailure(error.message());
        return false;
    }
}
