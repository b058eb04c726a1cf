#pragma once

#include <QObject>
#include <QSet>

class QWidget;

// Paints a window's standard controls with the program's skin (SkinStyle), applied to the
// control kinds that are switched on. A control whose
// "tag" property is the disable tag is left as the platform draws it.
class SkinData : public QObject {
    Q_OBJECT

public:
    enum SkinControl {
        xcMainMenu,
        xcPopupMenu,
        xcToolbar,
        xcControlbar,
        xcCombo,
        xcCheckBox,
        xcRadioButton,
        xcProgress,
        xcScrollbar,
        xcEdit,
        xcButton,
        xcBitBtn,
        xcSpeedButton,
        xcSpin,
        xcPanel,
        xcGroupBox,
        xcStatusBar,
        xcTab,
        xcTrackBar,
        xcSystemMenu
    };
    enum SkinOption { xoPreview, xoToolbarBK, xoCaptionButtonHint };
    enum SkinFormType { sfMainform, sfDialog };

    explicit SkinData(QWidget* form);

    // The form type, the options and the menu switches are kept as the window sets them, for
    // the skin to read; the desktop draws the window's frame and the window has no menu, so no
    // painting depends on them yet.
    void setSkinFormtype(SkinFormType type) { m_formType = type; }
    SkinFormType skinFormtype() const { return m_formType; }
    void setSkinControls(const QSet<SkinControl>& kinds) { m_controls = kinds; }
    QSet<SkinControl> skinControls() const { return m_controls; }
    void setOptions(const QSet<SkinOption>& options) { m_options = options; }
    QSet<SkinOption> options() const { return m_options; }
    void setDisableTag(int tag) { m_disableTag = tag; }
    int disableTag() const { return m_disableTag; }
    void setMenuUpdate(bool on) { m_menuUpdate = on; }
    void setMenuMerge(bool on) { m_menuMerge = on; }

    bool active() const { return m_active; }
    // Switching on paints the window's controls as they are now.
    void setActive(bool on);

    // Paints controls made in the window after the skin was switched on, such as a page built
    // when it is first shown.
    void skinControlsOf(QWidget* area);

    // The name under which a control is skinned, or nothing when its kind is not painted.
    static QString kindName(SkinControl kind);

private:
    void apply();
    void markControlsOf(QWidget* area);
    void remove();

    QWidget* m_form;
    bool m_active = false;
    SkinFormType m_formType = sfMainform;
    QSet<SkinControl> m_controls;
    QSet<SkinOption> m_options;
    int m_disableTag = 99;
    bool m_menuUpdate = true;
    bool m_menuMerge = false;
};
