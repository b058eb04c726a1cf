/*
 * Turns the data set's signals into the model's begin/end reset and insert calls and its
 * dataChanged signal, and reads cells straight from the data set. Marking the current record is
 * deferred: every currentChanged records the row, and a single queued markCurrent updates the
 * vertical header, however many moves happened before control returned to the event loop.
 */
#include "store/DataSource.h"

#include "store/AdoQuery.h"

#include <QMetaObject>

namespace {
// The indicator column's mark for the current record.
const QString kCurrentMark = QStringLiteral("▶");
} // namespace

DataSource::DataSource(AdoQuery* dataSet, QObject* parent)
    : QAbstractTableModel(parent)
    , m_dataSet(dataSet)
{
    connect(dataSet, &AdoQuery::aboutToReset, this, [this] { beginResetModel(); });
    // The old rows are gone after a reset, so no header is left marked. The next markCurrent marks
    // m_currentRow again.
    connect(dataSet, &AdoQuery::reset, this, [this] {
        m_markedRow = -1;
        endResetModel();
    });
    connect(dataSet, &AdoQuery::aboutToAppend, this,
            [this](int row) { beginInsertRows({}, row, row); });
    connect(dataSet, &AdoQuery::appended, this, [this] { endInsertRows(); });
    connect(dataSet, &AdoQuery::rowWritten, this, [this](int row) {
        // A written row may have changed in any field, so the whole row is reported.
        emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole});
    });
    connect(dataSet, &AdoQuery::currentChanged, this, [this](int row) {
        m_currentRow = row;
        scheduleMark();
    });
}

int DataSource::rowCount(const QModelIndex& parent) const
{
    // A closed data set shows as empty, so its record count is never asked for.
    return parent.isValid() || !m_dataSet->active() ? 0 : m_dataSet->recordCount();
}

int DataSource::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_dataSet->active() ? 0 : m_dataSet->fieldCount();
}

QVariant DataSource::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return m_dataSet->value(index.row(), index.column());
}

QVariant DataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_dataSet->fieldNames().value(section);
    // Only the header of the row marked by markCurrent shows the mark; every other row header is
    // blank.
    return section == m_markedRow ? kCurrentMark : QString();
}

void DataSource::scheduleMark()
{
    // A mark already queued will read the latest m_currentRow, so a second call is not needed.
    if (m_markPending)
        return;
    m_markPending = true;
    QMetaObject::invokeMethod(this, &DataSource::markCurrent, Qt::QueuedConnection);
}

void DataSource::markCurrent()
{
    m_markPending = false;
    // An unchanged row sends no header or currentRowChanged signals.
    if (m_currentRow == m_markedRow)
        return;
    const int previous = m_markedRow;
    m_markedRow = m_currentRow;
    // Each row is checked against the present row count because the earlier mark may be -1 or
    // beyond the rows that are left.
    if (previous >= 0 && previous < rowCount())
        emit headerDataChanged(Qt::Vertical, previous, previous);
    if (m_markedRow >= 0 && m_markedRow < rowCount())
        emit headerDataChanged(Qt::Vertical, m_markedRow, m_markedRow);
    emit currentRowChanged(m_markedRow);
}
