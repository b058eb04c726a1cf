/*
 * Captures each label and button under a root widget, the root included, with the plain text it
 * shows and the accessible name Qt reports for it, keyed by widget pointer. misread compares two
 * captures. It reports the controls whose shown text changed while their accessible name differed
 * from the shown text at either moment.
 */
#include "ScreenReader.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QTextDocument>

namespace {

// The text a control shows, as plain text; empty for one that shows no text.
QString shownText(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        // A label counts as rich text when set so, or when set to automatic and Qt's heuristic
        // finds markup; its HTML is then rendered, so "<b>5</b>" compares as "5".
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
            QTextDocument document;
            document.setHtml(label->text());
            return document.toPlainText();
        }
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        QString text = button->text();
        // Mnemonic ampersands are dropped, so "&Save" compares as "Save".
        return text.remove(QLatin1Char('&'));
    }
    return QString();
}

QString readName(const QWidget* widget)
{
    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

ScreenReaderView::ScreenReaderView(const QWidget* root)
{
    QList<const QWidget*> widgets{root};
    for (const QWidget* child : root->findChildren<const QWidget*>())
        widgets.append(child);
    for (const QWidget* widget : std::as_const(widgets)) {
        if (!qobject_cast<const QLabel*>(widget) && !qobject_cast<const QAbstractButton*>(widget))
            continue;
        m_controls.insert(widget, {widget, shownText(widget), readName(widget)});
    }
}

QStringList ScreenReaderView::misread(const ScreenReaderView& before, const ScreenReaderView& after)
{
    QStringList found;
    for (auto it = before.m_controls.cbegin(); it != before.m_controls.cend(); ++it) {
        const auto later = after.m_controls.constFind(it.key());
        // Skips controls missing from the later capture, deleted since (their QPointer is null),
        // or whose text did not change.
        if (later == after.m_controls.cend() || !it->widget || it->shown == later->shown)
            continue;
        // Both moments are checked and reported separately, so one control can give two lines.
        for (const Control* moment : {&*it, &*later}) {
            if (moment->read != moment->shown)
                found.append(QStringLiteral("%1: shows “%2”, read “%3”")
                                 .arg(it->widget->objectName(), moment->shown, moment->read));
        }
    }
    return found;
}
