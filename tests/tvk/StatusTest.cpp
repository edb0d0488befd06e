// The status bar: its panes, the day strip and the turn timer's state.
#include "MapStatus.h"
#include "TvkTestSupport.h"

#include <QImage>
#include <QPainter>

namespace {

using Plan = MapStatus::TimeBarPlan;

// Checks the day strip's geometry as plain numbers, then the panes and state of the bar in a real
// window. PlanTimeBar takes the hour, turn length, dawn, dusk, twilight and strip width, and
// returns pixel edges for the night and the turn's boxes, so those cases need no window. The last
// case takes its bar from a fixture window and checks that the window's messages reach pane 0. At
// a width of 48 an hour is two pixels, so a two-hour turn at 12 spans 24 to 28.
TEST(TimeBarTest, DayAndNightWithTheTurnBox) {
    const Plan plan = MapStatus::PlanTimeBar(12, 2, 6, 18, 0, 48);
    EXPECT_EQ(12, plan.dawnEnd);   // night over 0-11
    EXPECT_EQ(36, plan.nightFrom); // and 36-47
    EXPECT_EQ(0, plan.twilight);
    ASSERT_EQ(1u, plan.boxes.size());
    EXPECT_EQ(24, plan.boxes[0].left);
    EXPECT_EQ(28, plan.boxes[0].right);
}

TEST(TimeBarTest, TurnPastMidnightWraps) {
    const Plan plan = MapStatus::PlanTimeBar(22, 4, 6, 18, 0, 48);
    // Hours 22 and 23 fill 44 to 48, and the two hours left over need a box of their own.
    ASSERT_EQ(2u, plan.boxes.size());
    EXPECT_EQ(44, plan.boxes[0].left);
    EXPECT_EQ(48, plan.boxes[0].right);
    EXPECT_EQ(1, plan.boxes[1].left);
    EXPECT_EQ(5, plan.boxes[1].right); // two hours wide, from the strip's start plus one
}

TEST(TimeBarTest, MidnightMovesTheBoxOnePixelAndTwilightFlanksTheDay) {
    const Plan plan = MapStatus::PlanTimeBar(0, 2, 6, 18, 2, 48);
    ASSERT_EQ(1u, plan.boxes.size());
    EXPECT_EQ(1, plan.boxes[0].left);
    EXPECT_EQ(5, plan.boxes[0].right);
    // Two hours of twilight make four pixels: dusk starts at 18 * 2 = 36 and pushes the night from
    // 36 to 40.
    EXPECT_EQ(4, plan.twilight);
    EXPECT_EQ(36, plan.duskAt);
    EXPECT_EQ(40, plan.nightFrom);
}

TEST(TimeBarTest, HoursOutsideTheDayStayOnTheStrip) {
    // At three pixels an hour, 1 << 30 would overflow a 32-bit int if it were scaled as it stands.
    const int values[] = {-30, -1, 25, 100, 1 << 30};
    for (int hour : values)
        for (int length : values) {
            const Plan plan = MapStatus::PlanTimeBar(hour, length, hour, length, length, 72);
            EXPECT_LE(plan.nightFrom, 72);
            EXPECT_GE(plan.dawnEnd, 0);
            for (const Plan::Box& box : plan.boxes) {
                EXPECT_GE(box.left, 0) << hour << " " << length;
                EXPECT_LE(box.right, 72) << hour << " " << length;
            }
        }
    // A turn of no length gets no box at all, not one of zero width.
    EXPECT_TRUE(MapStatus::PlanTimeBar(5, 0, 6, 18, 0, 48).boxes.empty());
}

class StatusBarTest : public tvktest::WindowFixture {};

TEST_F(StatusBarTest, PanesAndState) {
    MainWindow& window = MakeWindow();
    MapStatus* status = window.StatusBar();
    ASSERT_TRUE(status);
    status->ShowCoordinates(12, 7);
    EXPECT_EQ("(12, 7)", status->PaneText(2).toStdString());
    window.ShowMessage("Cannot move units while under Remote Control");
    EXPECT_EQ("Cannot move units while under Remote Control", status->PaneText(0).toStdString());
    window.ClearMessage();
    CharString text;
    window.GetStatusText(text);
    // The cleared pane goes back to the window's own status text, which is asked for here instead
    // of being spelled out.
    EXPECT_EQ(text.c_str(), status->PaneText(0).toStdString());
    status->SetTimeBar(40, 30, -4, 99, 7);
    // Hour 40 and length 30 are both cut to 24.
    EXPECT_EQ(24, status->Hour());
    EXPECT_EQ(24, status->TurnLength());
    status->SetState(2);
    EXPECT_EQ(2, status->State());
    status->SetState(0);
    EXPECT_EQ(0, status->State());
    EXPECT_EQ(25, MapStatus::StateSymbol(1));
    EXPECT_EQ(28, MapStatus::StateSymbol(3));
    EXPECT_EQ(27, MapStatus::StateSymbol(4));
    EXPECT_EQ(0, MapStatus::StateSymbol(9));
    EXPECT_EQ(MapStatus::PaneWidth, status->TimeBarPane()->width());
}

} // namespace
