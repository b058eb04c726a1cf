#pragma once

#include <QAbstractTableModel>

class AdoQuery;

// The table model that shows a data set in a view: one row per record, one column per field,
// the field names as titles, and the current record marked in the vertical header.
class DataSource : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit DataSource(AdoQuery* dataSet, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The row of the current record as the view last heard of it, or -1.
    int currentRow() const { return m_markedRow; }

signals:
    // The current record moved; sent once control returns to the event loop, so that a
    // handler that moves the record many times updates the view once.
    void currentRowChanged(int row);

private:
    void scheduleMark();
    void markCurrent();

    AdoQuery* m_dataSet;
    int m_currentRow = -1;
    int m_markedRow = -1;
    bool m_markPending = false;
};
