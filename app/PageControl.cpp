#include "app/PageControl.h"

#include <QKeyEvent>
#include <QTabBar>

PageControl::PageControl(QWidget* parent)
    : QTabWidget(parent)
{
    tabBar()->hide();
    // With its tabs hidden the page control has nothing to focus; as a tab stop it would catch
    // Tab after a page's last control and keep it there instead of going on to the toolbar.
    setFocusPolicy(Qt::NoFocus);
    tabBar()->setFocusPolicy(Qt::NoFocus);
}

// A tab widget turns Ctrl+Tab and Ctrl+Shift+Tab that its pages leave unused into a page change.
// Here that would show a page without its toolbar button, skipping what the button does (the
// code draw of "元素记忆"), so the keys pass on unused.
void PageControl::keyPressEvent(QKeyEvent* event)
{
    const bool pageKey = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (pageKey && (event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    QTabWidget::keyPressEvent(event);
}
