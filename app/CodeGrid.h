#pragma once

#include <QTableView>

#include <optional>

// The code entry page's grid of the code table. Tab moves from cell to cell; Tab on the last
// cell, Shift+Tab on the first and Ctrl+Tab anywhere leave the grid, so that the keyboard can
// get out of it. The release of the left button over a data cell is reported, wherever the
// press was: a drag from row to row ends on the row under the release.
class CodeGrid : public QTableView {
    Q_OBJECT

public:
    using QTableView::QTableView;

signals:
    void cellReleased(const QModelIndex& cell);

protected:
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Which way a Tab key leaves the grid, or nothing when it moves inside the grid.
    std::optional<bool> tabLeavesGrid(const QKeyEvent& key) const;
};
