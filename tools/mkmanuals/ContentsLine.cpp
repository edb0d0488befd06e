/*
 * Splits a contents line from the right: the number takes the width it needs, and the heading is
 * elided to what remains.
 */
#include "ContentsLine.h"

#include <algorithm>

namespace manuals {

ContentsLine LayOutContentsLine(const QFontMetrics& metrics, const QRect& place, const std::string& heading,
                                int page) {
    ContentsLine line;
    line.number = QString::number(page);
    const int numberWidth = metrics.horizontalAdvance(line.number);
    // QRect::right() is left + width - 1, hence the + 1. With left 12, width 300 and a number 10
    // wide, the number starts at 302 and the heading gets 302 - 12 - 12 = 278.
    line.numberPlace = QRect(place.right() + 1 - numberWidth, place.top(), numberWidth, place.height());
    const int headingWidth = std::max(0, line.numberPlace.left() - ContentsGap - place.left());
    line.headingPlace = QRect(place.left(), place.top(), headingWidth, place.height());
    line.heading = metrics.elidedText(QString::fromStdString(heading), Qt::ElideRight, headingWidth);
    return line;
}

} // namespace manuals
