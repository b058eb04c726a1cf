#pragma once

#include <QTabWidget>

// The window's page control: its tabs are hidden and it takes no focus. Pages change only
// through the toolbar and the handlers that show a page, never by a keyboard shortcut.
class PageControl : public QTabWidget {
    Q_OBJECT

public:
    explicit PageControl(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
