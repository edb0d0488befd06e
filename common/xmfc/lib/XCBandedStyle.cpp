/*
 * Draws tall scroll bars strip by strip through small images, and passes every other control to
 * the base style. drawComplexControl tries DrawInStrips first and falls back to plain drawing when
 * that returns false, so a refusal must come before anything is painted.
 */
#include "xmfc/XCBandedStyle.h"

#include "Logging.h"

#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionComplex>
#include <algorithm>

// Given a name, the proxy makes a base style of its own; given the application's style object, it
// would take ownership of it.
XCBandedStyle::XCBandedStyle() : QProxyStyle(QApplication::style()->name()) {
    TRACE_OP(1, "XCBandedStyle::XCBandedStyle");
}

XCBandedStyle::~XCBandedStyle() {
    TRACE_OP(1, "XCBandedStyle::~XCBandedStyle");
}

void XCBandedStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const {
    TRACE_OP(3, "XCBandedStyle::drawComplexControl");
    if (control == CC_ScrollBar && option->rect.height() > StripRows &&
        DrawInStrips(control, option, painter, widget))
        return;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

bool XCBandedStyle::DrawInStrips(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                 const QWidget* widget) const {
    TRACE_OP(3, "XCBandedStyle::DrawInStrips");
    const QPaintEngine* engine = painter->paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    const QTransform at = painter->deviceTransform();
    // Strips are copied pixel for pixel, so only an unscaled, unrotated, fully opaque painter on
    // an image qualifies.
    if (!device || device->devType() != QInternal::Image || at.type() > QTransform::TxTranslate ||
        device->devicePixelRatio() != 1 || painter->opacity() != 1 ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QImage& target = *static_cast<const QImage*>(device);
    const QPoint offset(qRound(at.dx()), qRound(at.dy()));
    // Rows and columns outside the image are cut off; if nothing remains, the loop does not run
    // and the control counts as drawn.
    const QRect onTarget = option->rect.translated(offset) & target.rect();
    for (int top = onTarget.top(); top <= onTarget.bottom(); top += StripRows) {
        const QRect rows(onTarget.left(), top, onTarget.width(),
                         std::min(StripRows, onTarget.bottom() + 1 - top));
        QImage strip = target.copy(rows);
        {
            QPainter dc(&strip);
            dc.setRenderHints(painter->renderHints());
            dc.setPen(painter->pen());
            dc.setBrush(painter->brush());
            dc.setBrushOrigin(painter->brushOrigin());
            dc.setFont(painter->font());
            dc.setBackground(painter->background());
            dc.setBackgroundMode(painter->backgroundMode());
            dc.setLayoutDirection(painter->layoutDirection());
            // Maps the control to the target first, then moves the strip's corner to 0, 0. Each
            // strip draws the whole control and keeps its own rows.
            dc.setTransform(at * QTransform::fromTranslate(-rows.left(), -rows.top()));
            QProxyStyle::drawComplexControl(control, option, &dc, widget);
        }
        painter->save();
        // The strip already holds the background with the control blended in, so it replaces the
        // pixels instead of being blended again.
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->drawImage(rows.topLeft() - offset, strip);
        painter->restore();
    }
    return true;
}
