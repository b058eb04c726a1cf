/*
 * Puts a shared skin style on a form's child controls and takes it off again. setActive switches
 * between apply, which gives every eligible child a "skin" property naming its kind and the one
 * program-wide SkinStyle, and remove, which clears both from every child that has the property.
 * skinControlsOf skins controls added while the skin is on. Eligibility depends on kindOf,
 * m_controls, the disable tag and whether the control has a palette of its own.
 */
#include "app/SkinData.h"

#include "app/SkinStyle.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>

#include <optional>

namespace {

const char* const kSkinProperty = "skin";

// The first matching class wins; widgets of any other class get nothing and are never skinned. The
// QFrame test compares the exact class name, so labels and other QFrame subclasses are not panels.
std::optional<SkinData::SkinControl> kindOf(const QWidget* widget)
{
    using K = SkinData;
    if (qobject_cast<const QPushButton*>(widget))
        return K::xcButton;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
        qobject_cast<const QTextEdit*>(widget))
        return K::xcEdit;
    if (qobject_cast<const QScrollBar*>(widget))
        return K::xcScrollbar;
    if (qobject_cast<const QComboBox*>(widget))
        return K::xcCombo;
    if (qobject_cast<const QCheckBox*>(widget))
        return K::xcCheckBox;
    if (qobject_cast<const QRadioButton*>(widget))
        return K::xcRadioButton;
    if (qobject_cast<const QProgressBar*>(widget))
        return K::xcProgress;
    if (qobject_cast<const QAbstractSpinBox*>(widget))
        return K::xcSpin;
    if (qobject_cast<const QGroupBox*>(widget))
        return K::xcGroupBox;
    if (qobject_cast<const QStatusBar*>(widget))
        return K::xcStatusBar;
    if (qobject_cast<const QTabWidget*>(widget))
        return K::xcTab;
    if (qobject_cast<const QSlider*>(widget))
        return K::xcTrackBar;
    if (qobject_cast<const QToolBar*>(widget))
        return K::xcToolbar;
    if (qobject_cast<const QMenuBar*>(widget))
        return K::xcMainMenu;
    if (qobject_cast<const QMenu*>(widget))
        return K::xcPopupMenu;
    // A plain frame is a panel; frames that are parts of other controls have classes of their own.
    if (qstrcmp(widget->metaObject()->className(), "QFrame") == 0)
        return K::xcPanel;
    return std::nullopt;
}

// One skin style serves every window of the program and lives as long as the program, so that
// it outlasts the controls that use it.
SkinStyle* skinStyle()
{
    // QPointer becomes null if the style is destroyed, for instance with the application object,
    // so a later call makes a new one.
    static QPointer<SkinStyle> style;
    if (!style) {
        style = new SkinStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace

SkinData::SkinData(QWidget* form)
    : QObject(form)
    , m_form(form)
{
}

// Several kinds share one value, for example xcToolbar and xcControlbar are marked "panel"; kinds
// not listed become "other".
QString SkinData::kindName(SkinControl kind)
{
    switch (kind) {
    case xcButton:
    case xcBitBtn:
    case xcSpeedButton:
        return QStringLiteral("button");
    case xcEdit:
        return QStringLiteral("edit");
    case xcScrollbar:
        return QStringLiteral("scrollbar");
    case xcPanel:
    case xcToolbar:
    case xcControlbar:
        return QStringLiteral("panel");
    case xcTab:
        return QStringLiteral("tab");
    default:
        return QStringLiteral("other");
    }
}

void SkinData::setActive(bool on)
{
    // Calling again with the same state does nothing, so apply never runs twice over the same
    // widgets.
    if (on == m_active)
        return;
    m_active = on;
    if (on)
        apply();
    else
        remove();
}

void SkinData::apply()
{
    markControlsOf(m_form);
}

void SkinData::skinControlsOf(QWidget* area)
{
    // Needed for controls built after the skin was switched on; while it is off nothing is marked,
    // and setActive(true) later covers the whole form.
    if (m_active)
        markControlsOf(area);
}

void SkinData::markControlsOf(QWidget* area)
{
    const QList<QWidget*> widgets = area->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        const std::optional<SkinControl> kind = kindOf(widget);
        const QVariant tag = widget->property("tag");
        // Skipped: widgets of no known kind, kinds missing from m_controls, and widgets whose
        // "tag" property equals m_disableTag.
        if (!kind || !m_controls.contains(*kind) || (tag.isValid() && tag.toInt() == m_disableTag))
            continue;
        // A control whose layout gives it colours of its own (the clock box, white on black)
        // keeps them: the skin would paint over its palette.
        if (widget->testAttribute(Qt::WA_SetPalette))
            continue;
        widget->setProperty(kSkinProperty, kindName(*kind));
        widget->setStyle(skinStyle());
    }
}

void SkinData::remove()
{
    const QList<QWidget*> widgets = m_form->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // The property is the only record of what was skinned; widgets without it keep whatever
        // style they have.
        if (!widget->property(kSkinProperty).isValid())
            continue;
        widget->setProperty(kSkinProperty, QVariant());
        widget->setStyle(nullptr);
    }
}
