/*
 * Checks where CTGroupBox puts its title and frame, first as plain geometry and then in painted
 * pixels. TitleSpan and FrameRect are static and need no widget; the paint tests create the
 * application first, render a box onto white and look for pixels that changed. The geometry also
 * feeds the paint test: TitleSpan, given FrameRect's result and the measured text, says where the
 * top line must break.
 */
#include "PlatformTestSupport.h"
#include "xmfc/GroupBox.h"

#include <QImage>
#include <QPainter>

namespace {

TEST(GroupBoxTitle, SpanByAlignment) {
    struct Case {
        int style;
        std::pair<int, int> expected;
    };
    const QRect frame(QPoint(0, 0), QPoint(200, 80)); // right and bottom are the frame's edges
    // The title stays 10 pixels from the frame's side: at the right it starts at 200 - 10 - 60 =
    // 130, centred at (200 - 60) / 2 = 70. Style 0 gives the left place.
    const Case cases[] = {
        {0, {10, 70}},
        {CTGroupBox::TitleLeft, {10, 70}},
        {CTGroupBox::TitleRight, {130, 190}},
        {CTGroupBox::TitleCentre, {70, 130}},
        {CTGroupBox::TitleCentre | CTGroupBox::Flat, {70, 130}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTGroupBox::TitleSpan(c.style, frame, 60), c.expected) << c.style;
}

TEST(GroupBoxTitle, EdgesOfTheExtendedStyleShrinkTheFrame) {
    const QRect control(0, 0, 200, 80);
    EXPECT_EQ(CTGroupBox::FrameRect(control, 0), QRect(QPoint(0, 0), QPoint(200, 80)));
    EXPECT_EQ(CTGroupBox::FrameRect(control, CTGroupBox::ModalFrame), QRect(QPoint(3, 4), QPoint(196, 76)));
    EXPECT_EQ(CTGroupBox::FrameRect(control, CTGroupBox::ClientEdge), QRect(QPoint(2, 3), QPoint(197, 77)));
    // The left insets add up, 3 + 2 = 5, and so do the top ones, 4 + 3 = 7. The right side gives
    // up 6, not 4 + 3: its extra pixel counts once.
    EXPECT_EQ(CTGroupBox::FrameRect(control, CTGroupBox::ModalFrame | CTGroupBox::ClientEdge),
              QRect(QPoint(5, 7), QPoint(194, 73)));
    EXPECT_EQ(CTGroupBox::FrameRect(control, CTGroupBox::StaticEdge), QRect(QPoint(1, 2), QPoint(198, 78)));
}

// The top line of the frame, drawn on white: which columns carry the line.
std::vector<bool> TopLine(CTGroupBox& box) {
    QImage image(box.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    box.render(&image, QPoint(), QRegion(), QWidget::DrawChildren); // the box erases nothing
    const int y = box.fontMetrics().height() / 2;
    std::vector<bool> drawn;
    for (int x = 0; x < image.width(); ++x)
        drawn.push_back(image.pixel(x, y) != qRgb(255, 255, 255));
    return drawn;
}

TEST(GroupBoxPaint, TheTitleInterruptsTheTopLine) {
    platformtest::EnsureApplication();
    CTGroupBox box("Units", nullptr, CTGroupBox::TitleCentre | CTGroupBox::Flat);
    box.resize(200, 80);
    const std::vector<bool> line = TopLine(box);
    const int tw = box.fontMetrics().horizontalAdvance(" Units ");

    // x0 + 1 falls in the leading blank of the title, where no letter's ink can pass for the line.
    const auto [x0, x1] = CTGroupBox::TitleSpan(box.StyleBits(), CTGroupBox::FrameRect(box.rect(), 0), tw);
    EXPECT_TRUE(line[2]) << "the frame's top line starts at the left";
    EXPECT_TRUE(line[static_cast<size_t>(x0 - 2)]);
    EXPECT_TRUE(line[static_cast<size_t>(x1 + 2)]);
    EXPECT_FALSE(line[static_cast<size_t>(x0 + 1)]) << "the title's blank leaves a gap";

    CTGroupBox empty("", nullptr, CTGroupBox::Flat);
    empty.resize(200, 80);
    const std::vector<bool> gap = TopLine(empty);
    // With no alignment bit the gap starts at column 10, so the probes hit its middle and a column
    // just past its end.
    const int blanks = empty.fontMetrics().horizontalAdvance("  ");
    EXPECT_FALSE(gap[static_cast<size_t>(10 + blanks / 2)]) << "an empty title still leaves two blanks";
    EXPECT_TRUE(gap[static_cast<size_t>(10 + blanks + 2)]);
}

TEST(GroupBoxPaint, ADisabledBoxPaintsItsTitle) {
    platformtest::EnsureApplication();
    CTGroupBox box("Mode", nullptr);
    box.resize(160, 60);
    box.setEnabled(false);
    QImage image(box.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    box.render(&image, QPoint(), QRegion(), QWidget::DrawChildren); // the box erases nothing
    bool inked = false;
    const int th = box.fontMetrics().height();
    for (int x = 12; x < 12 + box.fontMetrics().horizontalAdvance(" Mode "); ++x)
        for (int y = 1; y < th; ++y)
            inked = inked || image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(inked);
}

} // namespace
