/*
 * Shows a list of run summaries as a flat table. setRuns swaps in the whole list inside a model
 * reset. data and headerData map each Column to one RunSummary field or title, formatted for both
 * display and accessibility.
 */
#include "app/RunTableModel.h"

#include "store/RecordsStore.h"

RunTableModel::RunTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void RunTableModel::setRuns(const QList<RunSummary>& runsNewestFirst)
{
    // The reset brackets the swap so that attached views drop every row and read them all again;
    // rows are never compared or moved one by one.
    beginResetModel();
    m_runs = runsNewestFirst;
    endResetModel();
}

int RunTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows, so views never look for children under a
    // cell.
    return parent.isValid() ? 0 : static_cast<int>(m_runs.size());
}

int RunTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RunTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // Alignment is answered for every column before the text roles are checked: the date sits
    // left, numbers and verdicts are centred.
    if (role == Qt::TextAlignmentRole)
        return int(index.column() == Date ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    const RunSummary& run = m_runs[index.row()];
    switch (index.column()) {
    case Date:
        // The stored time is converted to local time and shown to the minute.
        return run.when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    case Codes:
        return run.codes;
    case Digits:
        return run.digits;
    case DigitsCorrect:
        return run.digitsCorrect;
    case SecondsSpent:
        return run.secondsSpent;
    case Verdict:
        return run.passed ? tr("记住了") : tr("没记住");
    default:
        return {};
    }
}

QVariant RunTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Date:
        return tr("日期");
    case Codes:
        return tr("编码");
    case Digits:
        return tr("位数");
    case DigitsCorrect:
        return tr("正确");
    case SecondsSpent:
        return tr("记忆秒数");
    case Verdict:
        return tr("结果");
    default:
        return {};
    }
}
