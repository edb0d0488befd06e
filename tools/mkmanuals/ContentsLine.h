#pragma once
// One line of a manual's contents: the heading at the left and the page it opens on at the right. A
// heading that would reach the number is cut with an ellipsis, so the two never run into each other.
#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <string>

namespace manuals {

// The room kept between a heading and its page number, in the writer's units.
constexpr int ContentsGap = 12;

struct ContentsLine {
    QString heading;
    QRect headingPlace;
    QString number;
    QRect numberPlace;
};

ContentsLine LayOutContentsLine(const QFontMetrics& metrics, const QRect& place, const std::string& heading,
                                int page);

} // namespace manuals
