/*
 * A table model of the timed runs, newest first, with one row per run and six text columns;
 * setRuns replaces every row at once.
 */
#pragma once

#include "store/RecordsStore.h"

#include <QAbstractTableModel>
#include <QList>

// The timed runs, newest first, one row each.
class RunTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // ColumnCount ends the enum, so its value is the number of columns; a new column goes before
    // it.
    enum Column { Date, Codes, Digits, DigitsCorrect, SecondsSpent, Verdict, ColumnCount };

    explicit RunTableModel(QObject* parent = nullptr);

    void setRuns(const QList<RunSummary>& runsNewestFirst);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<RunSummary> m_runs;
};
