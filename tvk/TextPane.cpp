/*
 * Lets QLabel draw the plain text first, then hands the stored callback a painter and the full
 * widget rectangle.
 */
#include "TextPane.h"

#include <QPainter>

TextPane::TextPane(Painter painter, QWidget* parent) : QLabel(parent), painter_(std::move(painter)) {
    setTextFormat(Qt::PlainText);
    // Ignored drops the text's width hint, so a long text cannot force the pane wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TextPane::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    QPainter dc(this);
    painter_(dc, rect());
}
