// The joining of a change's map rectangles: overlapping neighbours become one rectangle no larger than
// the two, rectangles far apart stay apart, and every pixel asked for is still drawn.
#include "RectGroups.h"

#include <QRegion>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The result is compared with joined as a whole list, so a case fixes the order of the groups as
// well as their number and size.
struct Case {
    const char* name;
    std::vector<QRect> added;
    std::vector<QRect> joined;
};

TEST(RectGroupsTest, OverlappingRectanglesJoinAndFarOnesStayApart) {
    // Two 10 by 10 squares cover 200 pixels when counted apart. Shifted by 2 both ways, their
    // bounds are 12 by 12, or 144, so they join; shifted by 9, the bounds are 19 by 19, or 361, so
    // they stay apart. The bridge joins twice: 18 by 10 is 180 against 200, then 26 by 10 is 260
    // against 280.
    const std::vector<Case> cases = {
        {"one", {QRect(0, 0, 10, 10)}, {QRect(0, 0, 10, 10)}},
        {"an empty one is dropped", {QRect(), QRect(0, 0, 10, 10)}, {QRect(0, 0, 10, 10)}},
        {"inside another", {QRect(0, 0, 10, 10), QRect(2, 2, 4, 4)}, {QRect(0, 0, 10, 10)}},
        {"half over the other", {QRect(0, 0, 10, 10), QRect(5, 0, 10, 10)}, {QRect(0, 0, 15, 10)}},
        {"diagonal neighbours", {QRect(0, 0, 10, 10), QRect(2, 2, 10, 10)}, {QRect(0, 0, 12, 12)}},
        {"far apart",
         {QRect(0, 0, 10, 10), QRect(50, 50, 10, 10)},
         {QRect(0, 0, 10, 10), QRect(50, 50, 10, 10)}},
        {"a bridge between two",
         {QRect(0, 0, 10, 10), QRect(16, 0, 10, 10), QRect(8, 0, 10, 10)},
         {QRect(0, 0, 26, 10)}},
        {"a corner touch that would draw more",
         {QRect(0, 0, 10, 10), QRect(9, 9, 10, 10)},
         {QRect(0, 0, 10, 10), QRect(9, 9, 10, 10)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectGroups groups;
        // Adding an empty rectangle leaves a QRegion as it was, so the dropped one asks for no
        // pixel.
        QRegion asked;
        for (const QRect& rect : c.added) {
            groups.Add(rect);
            asked += rect;
        }
        EXPECT_EQ(groups.Rects(), c.joined);
        QRegion drawn;
        for (const QRect& rect : groups.Rects())
            drawn += rect;
        EXPECT_TRUE((asked - drawn).isEmpty()) << "every pixel asked for is drawn";
    }
}

} // namespace
