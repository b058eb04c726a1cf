#pragma once

#include <QObject>

// Pastes with the keyboard (Ctrl+V, Shift+Insert) into the edit boxes it watches, taking line
// breaks out of the clipboard's text first. The box's validator would take them out as well,
// but only by setting the box's whole text again, which forgets everything Ctrl+Z could undo;
// this way Ctrl+Z still takes the paste back (with any typing just before it). A text without
// line breaks is left to the box's own paste.
class SingleLinePaste : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
