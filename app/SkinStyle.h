#pragma once

#include <QProxyStyle>

// The program's skin: soft blue-grey controls on the window's own colour. It paints only the
// controls that the skin component has marked with a "skin" property (their kind: "button",
// "edit", "panel", "scrollbar", "tab"); every other control, and every other part of a marked
// one, is drawn by the desktop's own style. Drawn in code rather than through a style sheet,
// which would cost the window's first paint a good part of its time.
class SkinStyle : public QProxyStyle {
    Q_OBJECT

public:
    SkinStyle();

    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
