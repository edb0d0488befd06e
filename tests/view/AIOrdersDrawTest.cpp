// The A/I's orders as arrows over the map, and the nearest-side value the link graph shows.
#include "UnitViewSupport.h"

#include <set>

namespace {

using namespace engine_test;
using namespace viewtest;

// Draws A/I orders onto a white image and checks which colours appear where. OrdersView makes
// DrawAIOrders callable, AddOrder puts an order in one side's list, Drawn paints the map in mode
// 1, and Colours reduces half of the picture to its set of colours. The tests place orders near
// the top or the bottom row, so the half a colour turns up in tells which order was drawn. The
// last test reads HexValue straight from the engine's nearestSide grid.
class OrdersView : public UnitView {
public:
    using Draw::DrawAIOrders;
    using UnitView::UnitView;
};

class AIOrdersDrawTest : public UnitFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        orders = std::make_unique<OrdersView>(&engine);
        orders->SetMode(1);
        engine.side = 0;
    }

    // Returns a reference to the order inside the engine's list, not to the local one, so a test
    // can change it afterwards and draw again.
    Order& AddOrder(int side, int organisation, HexPair hq, HexPair destination) {
        Order order;
        order.organisation = KitItem(engine, organisation);
        order.hqAt = hq;
        order.destination = destination;
        return ListAppend(engine.orders[side], order)->value;
    }

    QImage Drawn() {
        QImage image(orders->MapPixelWidth(), orders->MapPixelHeight(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter dc(&image);
        orders->DrawAIOrders(dc);
        return image;
    }
    // The colours drawn in the upper half of the map (top) or the lower half.
    std::set<QRgb> Colours(const QImage& image, bool top) const {
        // Midway between the centres of rows 0 and 7, so an arrow along row 0 counts as top and
        // one along row 7 as bottom.
        const int split = (orders->HexCentreY(0, 0) + orders->HexCentreY(0, 7)) / 2;
        std::set<QRgb> colours;
        for (int y = top ? 0 : split; y < (top ? split : image.height()); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y) & 0xffffffu);
        // White is the background fill; with it removed, an empty set means that nothing was drawn
        // in this half.
        colours.erase(0xffffffu);
        return colours;
    }
    bool Blank(const QImage& image) const {
        return Colours(image, true).empty() && Colours(image, false).empty();
    }

    std::unique_ptr<OrdersView> orders;
};

using Set = std::set<QRgb>;
const QRgb Blue = 0x0000ffu;
const QRgb Red = 0xff0000u;
const QRgb Black = 0x000000u;

TEST_F(AIOrdersDrawTest, EachOrderOfTheSideToMoveRunsFromItsHeadquartersToItsDestination) {
    AddOrder(0, KitDivision0, {2, 0}, {6, 0});
    AddOrder(1, KitDivision1, {2, 7}, {6, 7});
    QImage image = Drawn();
    EXPECT_EQ(Colours(image, true), Set{Blue});
    EXPECT_EQ(Colours(image, false), Set{});
    // The orders stay as they are; changing the side to move alone swaps which arrow is drawn, and
    // its colour.
    engine.side = 1;
    image = Drawn();
    EXPECT_EQ(Colours(image, true), Set{});
    EXPECT_EQ(Colours(image, false), Set{Red});
}

TEST_F(AIOrdersDrawTest, WithoutAHeadquartersLocationTheArrowStartsAtTheCentreOfTheBox) {
    Order& boxed = AddOrder(0, KitDivision0, {-1, -1}, {7, 6});
    boxed.box = BoundingBox(1, 0, 3, 2);
    const QImage image = Drawn();
    // From (2, 1) down to (7, 6): both halves hold the shaft, and the box's corner (1, 0) stays clear.
    EXPECT_EQ(Colours(image, true), Set{Blue});
    EXPECT_EQ(Colours(image, false), Set{Blue});
    EXPECT_EQ(image.pixel(orders->HexCentreX(1, 0), orders->HexCentreY(1, 0)) & 0xffffffu, 0xffffffu);
    // With neither a headquarters location nor a filled box there is no start, so the order leaves
    // no mark at all.
    boxed.box = BoundingBox();
    EXPECT_TRUE(Blank(Drawn()));
}

TEST_F(AIOrdersDrawTest, AnOrderWithoutDestinationIsARingAtItsStart) {
    AddOrder(0, KitDivision0, {4, 1}, {-1, -1});
    const QImage image = Drawn();
    EXPECT_EQ(Colours(image, true), Set{Blue});
    // The ring is not filled: its centre pixel keeps the background.
    EXPECT_EQ(image.pixel(orders->HexCentreX(4, 1), orders->HexCentreY(4, 1)) & 0xffffffu, 0xffffffu);
}

TEST_F(AIOrdersDrawTest, AHighlightedOrganisationShowsOnlyItsOwnOrdersInTheHighlightPen) {
    AddOrder(0, KitDivision0, {2, 0}, {6, 0});
    AddOrder(0, KitArmy0, {2, 7}, {6, 7});
    orders->SetHighlightOrg(KitItem(engine, KitDivision0));
    QImage image = Drawn();
    EXPECT_EQ(Colours(image, true), Set{Black});
    EXPECT_EQ(Colours(image, false), Set{});
    // The army holds the division: its own order in the highlight pen, the division's in its side's.
    orders->SetHighlightOrg(KitItem(engine, KitArmy0));
    image = Drawn();
    EXPECT_EQ(Colours(image, true), Set{Blue});
    EXPECT_EQ(Colours(image, false), Set{Black});
}

TEST_F(AIOrdersDrawTest, ASideUnderTheFogOfWarKeepsItsOrdersHidden) {
    AddOrder(0, KitDivision0, {2, 0}, {6, 0});
    // Side 0 is also the side to move, so its order would be drawn but for the fog.
    engine.fogSide = 0;
    EXPECT_TRUE(Blank(Drawn()));
}

TEST_F(AIOrdersDrawTest, TheHexValueIsTheNearestSideAndNoneOffTheGrid) {
    // Asked before the test sizes the grid, which has to give -1 rather than a read out of range.
    EXPECT_EQ(orders->HexValue(2, 2), -1);
    engine.nearestSide.Resize(engine.width, engine.height, -1);
    engine.nearestSide(2, 2) = 1;
    engine.nearestSide(3, 2) = 0;
    EXPECT_EQ(orders->HexValue(2, 2), 1);
    EXPECT_EQ(orders->HexValue(3, 2), 0);
    EXPECT_EQ(orders->HexValue(4, 2), -1);
    EXPECT_EQ(orders->HexValue(-1, 2), -1);
    EXPECT_EQ(orders->HexValue(engine.width, 2), -1);
}

} // namespace
