/*
 * Paints the controls marked with a "skin" property in the program's skin and hands everything
 * else to a base style: Fusion, or the application's own style when that is Fusion already. Each
 * drawing and metric call reads the widget's kind through skinOf and handles only its own elements
 * for that kind; anything else falls through to QProxyStyle. Buttons, edits and tab frames share
 * drawBox, so their one-pixel borders match. Skinned scroll bars have no arrows, and
 * scrollHandleRect supplies the handle both for painting and for subControlRect, so what is drawn
 * matches what the mouse hits.
 */
#include "app/SkinStyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>

namespace {
const QColor kText(0x1b, 0x26, 0x33);
const QColor kDisabledText(0x8a, 0x94, 0xa0);
const QColor kButtonBorder(0x87, 0x97, 0xad);
const QColor kHoverBorder(0x4f, 0x7f, 0xb8);
const QColor kFocusBorder(0x2f, 0x6f, 0xbd);
const QColor kDisabledBorder(0xb7, 0xc0, 0xcc);
const QColor kEditBorder(0x9a, 0xa8, 0xba);
const QColor kScrollGroove(0xee, 0xf2, 0xf7);
const QColor kScrollHandle(0xb4, 0xc3, 0xd6);
const QColor kScrollHandleHover(0x8f, 0xa6, 0xc2);
// Thickness of a skinned scroll bar, returned as PM_ScrollBarExtent; the handle is inset by
// kHandleMargin on every side, so it is drawn 14 - 2·2 = 10 pixels thick.
constexpr int kScrollExtent = 14;
constexpr int kHandleMargin = 2;
constexpr int kMinimumHandle = 24;

QString skinOf(const QWidget* widget)
{
    // A null widget and an unmarked one both give an empty kind, so every check below falls
    // through to the base style.
    return widget ? widget->property("skin").toString() : QString();
}

bool isSkinned(const QWidget* widget, const char* kind)
{
    return widget && skinOf(widget) == QLatin1String(kind);
}

QLinearGradient verticalGradient(const QRect& rect, const QColor& top, const QColor& bottom)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

// A rounded box with a one-pixel border, its fill inside the border.
void drawBox(QPainter* painter, const QRect& rect, const QBrush& fill, const QColor& border,
             qreal radius)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(border, 1));
    painter->setBrush(fill);
    // Shrinking by half a pixel keeps the antialiased one-pixel pen on whole pixels inside rect
    // instead of straddling its edge.
    painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter->restore();
}

void drawButtonPanel(QPainter* painter, const QStyleOption& option)
{
    const QRect& r = option.rect;
    const bool enabled = option.state & QStyle::State_Enabled;
    // Disabled takes precedence over pressed, and pressed over hover. Focus then replaces only the
    // border of any enabled state, so a focused pressed button keeps its pressed fill. State_On
    // gives a checked button the pressed look.
    QLinearGradient fill = verticalGradient(r, Qt::white, QColor(0xd9, 0xe2, 0xed));
    QColor border = kButtonBorder;
    if (!enabled) {
        border = kDisabledBorder;
    } else if (option.state & (QStyle::State_Sunken | QStyle::State_On)) {
        fill = verticalGradient(r, QColor(0xc3, 0xd3, 0xe6), QColor(0xe4, 0xec, 0xf5));
    } else if (option.state & QStyle::State_MouseOver) {
        fill = verticalGradient(r, Qt::white, QColor(0xc9, 0xdc, 0xf2));
        border = kHoverBorder;
    }
    if (enabled && (option.state & QStyle::State_HasFocus))
        border = kFocusBorder;
    drawBox(painter, r, fill, border, 4);
}

void drawEditFrame(QPainter* painter, const QStyleOption& option, const QWidget* widget,
                   bool fillBase)
{
    // The widget's own focus is read as well, so a frame painted with an option that lacks
    // State_HasFocus still shows focus.
    const bool focused = (option.state & QStyle::State_HasFocus) || (widget && widget->hasFocus());
    const QBrush fill = fillBase ? option.palette.brush(QPalette::Base) : QBrush(Qt::NoBrush);
    drawBox(painter, option.rect, fill, focused ? kFocusBorder : kEditBorder, 2);
}

QRect scrollHandleRect(const QStyleOptionSlider& bar)
{
    // The handle length follows the visible share. For a 200-pixel bar over 0..100 with pageStep
    // 20 it is 200·20/120 = 33 pixels, then raised to at least 24, or to the whole bar when the
    // bar is shorter than 24. qint64 keeps length·pageStep from overflowing. An empty range makes
    // the handle the whole bar.
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const int length = horizontal ? bar.rect.width() : bar.rect.height();
    const int range = bar.maximum - bar.minimum;
    int handle = length;
    if (range > 0) {
        handle = int(qint64(length) * bar.pageStep / (range + bar.pageStep));
        handle = std::clamp(handle, std::min(kMinimumHandle, length), length);
    }
    // The handle travels over length - handle pixels. With the 33-pixel handle above, it starts at
    // 0 at the minimum and at 167 at the maximum; upsideDown mirrors this.
    const int start = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition,
                                                      length - handle, bar.upsideDown);
    return horizontal ? QRect(bar.rect.left() + start, bar.rect.top(), handle, bar.rect.height())
                      : QRect(bar.rect.left(), bar.rect.top() + start, bar.rect.width(), handle);
}

// Fusion on every system: Windows' own style draws a push button's whole bevel from the system
// theme, without the panel this style paints for skinned buttons. Where the program's style is
// Fusion already it is shared, as looking up a style by name searches the plug-in folders.
QStyle* fusionBase()
{
    const QString fusion = QStringLiteral("Fusion");
    if (QApplication::style()->name().compare(fusion, Qt::CaseInsensitive) == 0)
        return nullptr;
    return QStyleFactory::create(fusion);
}
} // namespace

// With null (the program is already on Fusion) the proxy uses the application's style; a Fusion
// made by QStyleFactory becomes owned by the proxy.
SkinStyle::SkinStyle()
    : QProxyStyle(fusionBase())
{
}

void SkinStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    const QString kind = skinOf(widget);
    // Without Qt::WA_Hover the widget gets no hover events, so its options never carry
    // State_MouseOver, which the button fill and the scroll handle colour read.
    if (kind == QLatin1String("button") || kind == QLatin1String("scrollbar"))
        widget->setAttribute(Qt::WA_Hover);
    // A memo's frame shows where the focus is; the frame is the memo's own, not its viewport's.
    if (kind == QLatin1String("edit") && qobject_cast<QAbstractScrollArea*>(widget))
        widget->installEventFilter(this);
}

void SkinStyle::unpolish(QWidget* widget)
{
    // The filter is removed from every widget that is unpolished, whether or not polish installed
    // it.
    widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool SkinStyle::eventFilter(QObject* watched, QEvent* event)
{
    // A focus change only schedules a repaint, whose frame then reads hasFocus in drawEditFrame;
    // the event itself goes on to QProxyStyle.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        static_cast<QWidget*>(watched)->update();
    return QProxyStyle::eventFilter(watched, event);
}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const
{
    switch (element) {
    case PE_PanelButtonCommand:
        if (isSkinned(widget, "button"))
            return drawButtonPanel(painter, *option);
        break;
    case PE_FrameFocusRect:
    case PE_FrameDefaultButton:
        // The border of a skinned button already shows the focus.
        if (isSkinned(widget, "button"))
            return;
        break;
    case PE_PanelLineEdit:
        if (isSkinned(widget, "edit"))
            return drawEditFrame(painter, *option, widget, true);
        break;
    case PE_FrameLineEdit:
        if (isSkinned(widget, "edit"))
            return drawEditFrame(painter, *option, widget, false);
        break;
    case PE_Frame:
        if (isSkinned(widget, "edit"))
            return drawEditFrame(painter, *option, widget, false);
        break;
    case PE_FrameTabWidget:
        if (isSkinned(widget, "tab"))
            return drawBox(painter, option->rect, Qt::NoBrush, kEditBorder, 0);
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SkinStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    // A skinned panel gets a gradient fill instead of a frame line. pixelMetric gives it a frame
    // width of 0, so its content starts at the edge of the fill.
    if (element == CE_ShapedFrame && isSkinned(widget, "panel")) {
        painter->fillRect(option->rect, verticalGradient(option->rect, QColor(0xf7, 0xf9, 0xfc),
                                                         QColor(0xdf, 0xe6, 0xef)));
        return;
    }
    if (element == CE_ShapedFrame && isSkinned(widget, "edit")) {
        drawEditFrame(painter, *option, widget, false);
        return;
    }
    if (element == CE_PushButtonLabel && isSkinned(widget, "button")) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            // The option is copied so the text colour changes for this paint only and the widget's
            // palette is left alone. If the cast fails, the plain call below draws the label.
            QStyleOptionButton label = *button;
            label.palette.setColor(QPalette::ButtonText,
                                   (option->state & State_Enabled) ? kText : kDisabledText);
            return QProxyStyle::drawControl(element, &label, painter, widget);
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void SkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar || !isSkinned(widget, "scrollbar"))
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    painter->fillRect(bar->rect, kScrollGroove);
    // With no range there is nothing to scroll, so only the groove is painted.
    if (bar->maximum == bar->minimum)
        return;
    // The handle is drawn inside its hit rect, so it floats in the groove, while subControlRect
    // still reports the full rect.
    const QRect handle = scrollHandleRect(*bar).adjusted(kHandleMargin, kHandleMargin,
                                                         -kHandleMargin, -kHandleMargin);
    // Hover counts only while the mouse is over the handle itself, not the groove. A pressed
    // handle takes the same darker colour.
    const bool hovered =
        (bar->state & State_MouseOver) && (bar->activeSubControls & SC_ScrollBarSlider);
    const QColor colour =
        hovered || (bar->state & State_Sunken) ? kScrollHandleHover : kScrollHandle;
    drawBox(painter, handle, colour, colour, 4);
}

QRect SkinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                SubControl subControl, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar || !isSkinned(widget, "scrollbar"))
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    // No arrows: the groove is the whole bar, the handle the only part in it.
    const QRect handle = scrollHandleRect(*bar);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    switch (subControl) {
    case SC_ScrollBarGroove:
        return bar->rect;
    case SC_ScrollBarSlider:
        return handle;
    // The page areas are the groove on either side of the handle. When the handle sits at one end,
    // the area on that side is zero wide.
    case SC_ScrollBarSubPage:
        return horizontal
                   ? QRect(bar->rect.topLeft(), QPoint(handle.left() - 1, bar->rect.bottom()))
                   : QRect(bar->rect.topLeft(), QPoint(bar->rect.right(), handle.top() - 1));
    case SC_ScrollBarAddPage:
        return horizontal
                   ? QRect(QPoint(handle.right() + 1, bar->rect.top()), bar->rect.bottomRight())
                   : QRect(QPoint(bar->rect.left(), handle.bottom() + 1), bar->rect.bottomRight());
    default:
        // Arrows and every other sub-control get an empty rect, so they are neither drawn nor hit.
        return {};
    }
}

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const
{
    if (metric == PM_ScrollBarExtent && isSkinned(widget, "scrollbar"))
        return kScrollExtent;
    // A one-pixel frame width matches drawBox's one-pixel border.
    if (metric == PM_DefaultFrameWidth && isSkinned(widget, "edit"))
        return 1;
    if (metric == PM_DefaultFrameWidth && isSkinned(widget, "panel"))
        return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
