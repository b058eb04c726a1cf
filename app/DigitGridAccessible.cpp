/*
 * Presents a DigitGrid to screen readers as a list whose children are its rows. A factory,
 * installed once, gives each widget whose class name is "DigitGrid" a list interface. That
 * interface creates a row interface the first time the row is asked for, registers it with
 * QAccessible, and caches its id by row index; it deletes all the rows it registered when it is
 * destroyed itself. Each row reads its text from the grid's rowText() and reports the grid's
 * cursor() and highlightLength() as its selection and caret. Setting the caret moves the grid's
 * highlight.
 */
#include "app/DigitGridAccessible.h"

#include "app/DigitGrid.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

namespace {

class DigitRowAccessible : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    DigitRowAccessible(DigitGrid* grid, int row)
        : m_grid(grid)
        , m_row(row)
    {
    }

    int row() const { return m_row; }
    const DigitGrid* grid() const { return m_grid; }

    // The row is checked against the current row count. A row cached while a longer page was shown
    // turns invalid once the grid holds fewer rows, and every row turns invalid when the QPointer
    // goes null after the grid is destroyed.
    bool isValid() const override { return m_grid && m_row < m_grid->rowCount(); }
    // A row is a part of the grid, not an object of its own.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_grid.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        switch (kind) {
        case QAccessible::Name:
            // The number is 1-based: row 0 reads as "第 1 行" followed by its cells.
            return QStringLiteral("第 %1 行 %2").arg(m_row + 1).arg(m_grid->rowText(m_row));
        case QAccessible::Value:
            return m_grid->rowText(m_row);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect area = m_grid->rowRect(m_row);
        // Accessibility rectangles are in screen coordinates, so the row's top-left corner is
        // mapped out of the grid.
        return {m_grid->mapToGlobal(area.topLeft()), area.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        state.readOnly = true;
        // Only the row holding the highlight is selected, and it counts as focused only while the
        // grid itself has the keyboard focus.
        if (holdsHighlight()) {
            state.selected = true;
            state.focused = m_grid->hasFocus();
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return nullptr;
    }

    // The text interface: the row's cells, the highlight as the selection and the caret.
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        // Example: with rowLength 40, cursor 83 and a highlight 4 long, row 2 starts at 80 and
        // reports the selection as 3 to 7.
        if (index != 0 || !holdsHighlight())
            return;
        *start = highlightColumn();
        *end = *start + m_grid->highlightLength();
    }
    int selectionCount() const override { return holdsHighlight() ? 1 : 0; }
    // The grid has no free selection, only its highlight, so a requested selection just moves the
    // highlight to its start and the end is ignored.
    void addSelection(int start, int) override { setCursorPosition(start); }
    void removeSelection(int) override {}
    void setSelection(int, int start, int) override { setCursorPosition(start); }
    int cursorPosition() const override { return holdsHighlight() ? highlightColumn() : 0; }
    void setCursorPosition(int position) override
    {
        // The position is a column within this row; adding rowStart() turns it into an index into
        // the whole grid.
        if (isValid())
            m_grid->moveHighlightTo(rowStart() + position);
    }
    QString text(int start, int end) const override
    {
        // QString::mid clips a range that runs past the row's text.
        return text(QAccessible::Value).mid(start, end - start);
    }
    int characterCount() const override { return int(text(QAccessible::Value).size()); }
    QRect characterRect(int offset) const override
    {
        if (!isValid())
            return {};
        const QRect cell = m_grid->cellRect(rowStart() + offset);
        return {m_grid->mapToGlobal(cell.topLeft()), cell.size()};
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        // The point is in screen coordinates, like characterRect(); the cells are searched one by
        // one, and -1 means no cell contains the point.
        for (int offset = 0; offset < characterCount(); ++offset) {
            if (characterRect(offset).contains(point))
                return offset;
        }
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }

private:
    // Example: with rowLength 40, row 3 starts at digit 120.
    int rowStart() const { return m_row * m_grid->shape().rowLength; }
    int highlightColumn() const { return m_grid->cursor() - rowStart(); }
    bool holdsHighlight() const
    {
        // Integer division picks the row holding the cursor (83 / 40 gives row 2); an empty grid
        // has no highlight at all.
        return isValid() && m_grid->mode() != DigitGrid::Mode::Empty &&
               m_grid->cursor() / m_grid->shape().rowLength == m_row;
    }

    QPointer<DigitGrid> m_grid;
    const int m_row;
};

class DigitGridAccessible : public QAccessibleWidget {
public:
    explicit DigitGridAccessible(DigitGrid* grid)
        : QAccessibleWidget(grid, QAccessible::List)
    {
    }

    // Registered interfaces belong to QAccessible until they are deleted by id, so each cached row
    // is released here.
    ~DigitGridAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_rows))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return grid()->rowCount(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Returning the registered object from the cache means repeated queries for a row yield
        // the same interface and the same id.
        if (const auto known = m_rows.constFind(index); known != m_rows.cend())
            return QAccessible::accessibleInterface(*known);
        auto* row = new DigitRowAccessible(grid(), index);
        m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
        return row;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* row = dynamic_cast<const DigitRowAccessible*>(child);
        // Interfaces that are not rows, and rows of another grid, get -1.
        return row && row->grid() == grid() ? row->row() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint at = grid()->mapFromGlobal(QPoint(x, y));
        if (!grid()->rect().contains(at) || grid()->rowCount() == 0)
            return nullptr;
        // Rows are taken to be the same height and to start at y 0. Example: with rows 48 pixels
        // high, y 100 gives row 2. A point below the last row gets null through child()'s range
        // check.
        return child(at.y() / grid()->rowRect(0).height());
    }
    QAccessibleInterface* focusChild() const override
    {
        if (!grid()->hasFocus() || grid()->rowCount() == 0)
            return nullptr;
        return child(grid()->cursor() / grid()->shape().rowLength);
    }

private:
    // The factory builds this interface only for DigitGrid objects, so the cast holds.
    DigitGrid* grid() const { return static_cast<DigitGrid*>(widget()); }

    // Mutable because child() is const but fills the cache on first use.
    mutable QHash<int, QAccessible::Id> m_rows;
};

QAccessibleInterface* digitGridInterface(const QString& className, QObject* object)
{
    // The class name comes from the object's meta-object; isWidgetType() guards the cast.
    if (className == QLatin1String("DigitGrid") && object && object->isWidgetType())
        return new DigitGridAccessible(static_cast<DigitGrid*>(object));
    return nullptr;
}

} // namespace

void installDigitGridAccessibility()
{
    // A function-local static is initialised once, so repeated calls install the factory only
    // once.
    static const bool installed = [] {
        QAccessible::installFactory(digitGridInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

QAccessibleInterface* digitGridRow(DigitGrid* grid, int row)
{
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(grid);
    // A row out of range comes back null from child().
    return view ? view->child(row) : nullptr;
}
