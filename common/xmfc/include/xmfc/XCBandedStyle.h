#pragma once
// The application's style for the scroll bars of a scrolling view, drawing a tall scroll bar a strip
// of rows at a time. Qt's raster engine hands every fill that spans 96 lines or more to its thread
// pool, however narrow: a scroll bar the height of the window costs a round of thread wake-ups for
// each of its gradients and lines, more than its pixels. Each strip is a copy of the target's pixels
// that the whole scroll bar is drawn into, so that every fill stays within the strip's rows on the
// calling thread, and is copied back under the painter's clip. The style's drawing is the same in a
// strip as on the target, whatever clips it sets itself: the pixels are the ones drawn at once.
#include <QProxyStyle>

class XCBandedStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Rows of a strip: a fill of two spans a row (an outline's sides) stays under the threshold too.
    static constexpr int StripRows = 47;

    // Over a new instance of the application's style.
    XCBandedStyle();
    ~XCBandedStyle() override;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

private:
    // False where the painter draws on something other than an image in its own pixels, or with an
    // opacity or composition a copied strip would not keep; then nothing is drawn.
    bool DrawInStrips(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                      const QWidget* widget) const;
};
