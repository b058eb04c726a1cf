/*
 * Catches keyboard paste on watched, writable line edits and inserts the clipboard text with its
 * line breaks removed, as one undoable edit; every other event goes on through the base filter
 * untouched.
 */
#include "common/SingleLinePaste.h"

#include "common/SingleLineValidator.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

bool SingleLinePaste::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || box->isReadOnly() || event->type() != QEvent::KeyPress ||
        !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
        return QObject::eventFilter(watched, event);
    const QString copied = QGuiApplication::clipboard()->text();
    const QString joined = withoutLineBreaks(copied);
    if (joined == copied)
        return QObject::eventFilter(watched, event); // the box's own paste, as it stands
    // insert() replaces any selected text, just as the box's own paste would.
    box->insert(joined);
    return true;
}
