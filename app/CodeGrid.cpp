#include "app/CodeGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>

// Tab keys are taken here, before the view turns them into a move to the next cell.
bool CodeGrid::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        if (const std::optional<bool> forward = tabLeavesGrid(*static_cast<QKeyEvent*>(event))) {
            // The window's own focus chain, not the view's move from cell to cell.
            QWidget::focusNextPrevChild(*forward);
            return true;
        }
    }
    return QTableView::event(event);
}

void CodeGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && cell.isValid())
        emit cellReleased(cell);
    QTableView::mouseReleaseEvent(event);
}

std::optional<bool> CodeGrid::tabLeavesGrid(const QKeyEvent& key) const
{
    if (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab)
        return std::nullopt;
    const bool forward = key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier);
    if (key.modifiers() & Qt::ControlModifier)
        return forward;
    const QModelIndex current = currentIndex();
    const bool atEdge =
        !current.isValid() || (forward ? current.row() == model()->rowCount() - 1 &&
                                             current.column() == model()->columnCount() - 1
                                       : current.row() == 0 && current.column() == 0);
    return atEdge ? std::optional<bool>(forward) : std::nullopt;
}
