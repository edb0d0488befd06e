/*
 * Draws a titled frame around a group of controls. A paint event runs OnPaint, which takes the
 * frame from FrameRect and the title's place from TitleSpan, draws the lines with a gap for the
 * title and then writes the title into it. The setters store a value and ask for a repaint, which
 * Qt carries out later, so several changes in a row can share one.
 */
#include "xmfc/GroupBox.h"

#include "Logging.h"

#include <QPainter>

namespace {
// The edge and border sizes of the frames the extended styles add.
constexpr int EdgeWidth = 2;
constexpr int EdgeHeight = 2;
constexpr int BorderWidth = 1;
constexpr int BorderHeight = 1;
// The title's distance from the frame's left or right end.
constexpr int TitleInset = 10;
} // namespace

CTGroupBox::CTGroupBox(const QString& text, QWidget* parent, int style, int exStyle)
    : QWidget(parent), text_(text), style_(style), exStyle_(exStyle) {
    TRACE_OP(1, "CTGroupBox::CTGroupBox");
}

QRect CTGroupBox::FrameRect(const QRect& control, int exStyle) {
    TRACE_OP(4, "CTGroupBox::FrameRect");
    // Right and bottom are exclusive, as the frame's lines are drawn on them.
    int left = control.left();
    int top = control.top();
    int right = control.left() + control.width();
    int bottom = control.top() + control.height();
    // Moves the four sides inward; a negative amount would move them out.
    auto shrink = [&](int dx, int dy) {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
    };
    // The styles add up. For a control of 100 by 50 at the origin, ModalFrame alone gives left 3,
    // top 4, right 96 and bottom 46; with ClientEdge as well it is 5, 7, 94 and 43.
    if (exStyle & ModalFrame) {
        shrink(2 * EdgeWidth, 2 * EdgeHeight);
        left -= 1;
    }
    if (exStyle & ClientEdge) {
        shrink(EdgeWidth + 1, EdgeHeight + 1);
        left -= 1;
        if (exStyle & ModalFrame)
            right += 1;
    }
    if (exStyle & StaticEdge) {
        shrink(2 * BorderWidth, 2 * BorderHeight);
        left -= 1;
    }
    // Built from two corners so that right() and bottom() return these very values; from a width
    // and a height they would be one less.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void CTGroupBox::OnPaint() {
    TRACE_OP(4, "CTGroupBox::OnPaint");
    QPainter painter(this);
    painter.setFont(font());
    // The blanks are part of the measured width, so the gap in the frame is wider than the text
    // and the lines do not touch it.
    const QString title = " " + text_ + " ";
    const QFontMetrics metrics(font());
    const int tw = metrics.horizontalAdvance(title);
    const int th = metrics.height();
    const int half = th / 2;
    const QRect r = FrameRect(rect(), exStyle_);
    const int left = r.left();
    const int right = r.right();
    const int bottom = r.bottom();
    // The top line runs half a title height below the frame's top, which puts it at the middle of
    // the title.
    const int y = r.top() + half;
    const auto [x0, x1] = TitleSpan(style_, r, tw);
    const QPen highlight(palette().color(QPalette::Light), 1);
    if (style_ & Flat) {
        painter.setPen(QPen(Qt::black, 1));
        // The line starts at the title's left end, goes round by the left, bottom and right sides
        // and stops at the title's right end, so the gap stays open.
        const QPoint outer[] = {{x0, y}, {left, y}, {left, bottom}, {right, bottom}, {right, y}, {x1, y}};
        painter.drawPolyline(outer, 6);
        painter.setPen(highlight);
        const QPoint inner[] = {
            {x0, y + 1},        {left + 1, y + 1}, {left + 1, bottom - 1}, {right - 1, bottom - 1},
            {right - 1, y + 1}, {x1, y + 1}};
        painter.drawPolyline(inner, 6);
    } else {
        painter.setPen(QPen(palette().color(QPalette::Dark), 1));
        // A dark line with light ones beside it looks like a groove: the light lines run inside it
        // at the left and top, and outside it at the bottom and right.
        const QPoint shadow[] = {{x0, y},        {left, y}, {left, bottom - 1}, {right - 1, bottom - 1},
                                 {right - 1, y}, {x1, y}};
        painter.drawPolyline(shadow, 6);
        painter.setPen(highlight);
        const QPoint lit[] = {{x0, y + 1}, {left + 1, y + 1}, {left + 1, bottom - 1}};
        painter.drawPolyline(lit, 3);
        const QPoint edge[] = {{left, bottom}, {right, bottom}, {right, y - 1}};
        painter.drawPolyline(edge, 3);
        painter.drawLine(right - 2, y + 1, x1, y + 1);
    }
    if (text_.isEmpty() || (exStyle_ & (NoTitleA | NoTitleB)))
        return;
    // Starts where the gap starts and is centred on the top line, as y - half is the frame's top.
    const QRect titleRect(x0, y - half, tw, th);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    if (isEnabled()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(titleRect, flags, title);
    } else {
        // Greyed the way disabled text is: a lit copy under a shadowed one.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(titleRect.translated(1, 1), flags, title);
        painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        painter.drawText(titleRect, flags, title);
    }
}

void CTGroupBox::paintEvent(QPaintEvent* event) {
    TRACE_OP(4, "CTGroupBox::paintEvent");
    // OnPaint opens a painter on the widget, which Qt allows only during a paint event, so other
    // code should call update() instead.
    OnPaint();
}

void CTGroupBox::SetExtendedStyle(int exStyle) {
    TRACE_OP(1, "CTGroupBox::SetExtendedStyle");
    exStyle_ = exStyle;
    update();
}

void CTGroupBox::SetStyle(int style) {
    TRACE_OP(1, "CTGroupBox::SetStyle");
    style_ = style;
    update();
}

void CTGroupBox::SetText(const QString& text) {
    TRACE_OP(1, "CTGroupBox::SetText");
    text_ = text;
    update();
}

// Gives the x positions where the title starts and ends. In a frame from 0 to 200 a title 50 wide
// lies at 10 to 60 by default and at 140 to 190 with TitleRight.
std::pair<int, int> CTGroupBox::TitleSpan(int style, const QRect& frame, int titleWidth) {
    TRACE_OP(1, "CTGroupBox::TitleSpan");
    const int left = frame.left();
    const int right = frame.right();
    // The mask drops the other style bits, such as Flat, which would otherwise keep the cases from
    // matching.
    switch (style & TitleMask) {
    case TitleRight:
        return {right - titleWidth - TitleInset, right - TitleInset};
    case TitleCentre: {
        const int x0 = (right - titleWidth - left) / 2;
        return {x0, x0 + titleWidth};
    }
    default:
        return {left + TitleInset, left + TitleInset + titleWidth};
    }
}
