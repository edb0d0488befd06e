// Units on the 2D map, read back from the probe pictures: stacks, faces, markers, drawing order,
// highlights, objectives, formation colours and the setters.
#include "CompoundItem.h"
#include "SymbolTables.h"
#include "UnitItem.h"
#include "UnitViewSupport.h"

namespace {

using namespace engine_test;
using namespace viewtest;
using media::ProbeCode;

// Places counters of the test kit on hexes, renders the map and decodes single pixels back to the
// sheet, row and column they came from, which shows which box or symbol lies on top there. The
// pixel positions come from Cell, the place of a lone counter, plus the offsets that a stack adds.
// Other tests skip the picture and ask the view directly for highlights, labels and colours.
// Viewing side and fog are set through the engine, and highlight kinds are toggles, so their order
// matters.
class ForcesDrawTest : public UnitFixture {};

// Nation numbers as NationCode takes them. The boxes of side 0's counters are expected on sheet
// 15, the objective's flag on sheet 0.
constexpr int American = 15;
constexpr int German = 0;

TEST_F(ForcesDrawTest, SixUnitsShowTheFirstFourWithTheFirstOnTop) {
    Counter& first = Place(KitArmour0, 4, 3);
    for (int i = 0; i < 5; ++i)
        Place(KitInfantry0, 4, 3);
    // The fourth of the list is the bottom box; the fifth would lie below it.
    ListNodeAt(engine.stacks(4, 3), 4)->value.workFlags |= WorkAssaultCommitted;
    // Positions count from 1. Both counters get the flag that highlights a box, so the bottom box
    // can be told from the three above it, and a fifth would show as well.
    ListNodeAt(engine.stacks(4, 3), 5)->value.workFlags |= WorkAssaultCommitted;
    const QImage image = Render();
    const QRect cell = Cell(4, 3);
    // Boxes of a stack lie 2 pixels apart along the diagonal and are centred on the cell: four of
    // them sit at +3, +1, -1 and -3, the first one up and to the right.
    const QRect top = cell.translated(3, -3);
    EXPECT_TRUE(Is(At(image, top.center().x(), top.center().y()), SymbolsLgCode, IconIndex(first)));
    // Two pixels below the cell, where the third box, shifted by only 1, no longer reaches: just
    // the bottom box can show here.
    const ProbeCode bottom = At(image, cell.left() - 3 + 2, cell.bottom() + 3 - 1);
    EXPECT_EQ(bottom.sheet, NationCode(American, ForcesDraw::SheetLarge));
    EXPECT_EQ(bottom.column, media::NationBoxHighlighted);
    // Nothing further down and left.
    EXPECT_EQ(At(image, cell.left() - 4 + 1, cell.bottom() + 4 - 1).sheet, -1);
}

TEST_F(ForcesDrawTest, OneUnitFillsItsCellExactly) {
    const Counter& unit = Place(KitInfantry0, 4, 3);
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        view->SetMode(mode);
        const QImage image = Render();
        const QRect cell = Cell(4, 3);
        // Each zoom mode reads its symbols from its own sheet: 0 the small, 1 the large and 2 the
        // magnified one.
        const int sheet = mode == 0 ? SymbolsSmCode : mode == 2 ? SymbolsMagCode : SymbolsLgCode;
        const int symbol = view->UnitSymbolIndex(unit);
        EXPECT_TRUE(Is(At(image, cell.left() + 1, cell.top() + 1), sheet, symbol));
        EXPECT_TRUE(Is(At(image, cell.right() - 1, cell.bottom() - 1), sheet, symbol));
        // A single counter has no stack offset, so one pixel outside its cell no sheet shows.
        EXPECT_EQ(At(image, cell.left() - 1, cell.top() + 2).sheet, -1);
        EXPECT_EQ(At(image, cell.right() + 1, cell.bottom() - 2).sheet, -1);
    }
    view->SetMode(1);
    EXPECT_EQ(view->UnitSymbolIndex(unit), IconIndex(unit));
    view->SetUnitIcons(false);
    EXPECT_EQ(view->UnitSymbolIndex(unit), SymbolIndex(unit, false));
    // With icons off, mode 0 still differs from mode 1: SymbolIndex is asked with true instead of
    // false.
    view->SetMode(0);
    EXPECT_EQ(view->UnitSymbolIndex(unit), SymbolIndex(unit, true));
}

TEST_F(ForcesDrawTest, SpottedStateThreeShowsOnlyTheHeadquarters) {
    Place(KitInfantry1, 5, 3);
    const Counter& hq = Place(KitDivHQ1, 5, 3);
    Place(KitArmour1, 5, 3);
    engine.forcesShown = false;
    // The state is side 0's view of the hex, and it matters because forcesShown is off; the units
    // belong to side 1.
    engine.spotted[0](5, 3) = 3;
    const QImage image = Render();
    const QRect cell = Cell(5, 3);
    // One headquarters: no offset, its face on top, no box of the others below and left.
    EXPECT_TRUE(
        Is(At(image, cell.center().x(), cell.center().y()), SymbolsLgCode, view->UnitSymbolIndex(hq)));
    // Three shown counters would be offset and leave a box here, so an empty pixel proves that the
    // two others are not drawn.
    EXPECT_EQ(At(image, cell.left() - 1, cell.bottom() + 1).sheet, -1);
}

// Without a headquarters in the hex the restricted stack has nothing to show.
TEST_F(ForcesDrawTest, SpottedStateThreeWithoutHeadquartersDrawsNothing) {
    Place(KitInfantry1, 5, 3);
    Place(KitArmour1, 5, 3);
    engine.forcesShown = false;
    engine.spotted[0](5, 3) = 3;
    const QImage image = Render();
    const QRect cell = Cell(5, 3);
    for (int dx = -4; dx <= 4; dx += 4)
        EXPECT_EQ(At(image, cell.center().x() + dx, cell.center().y()).sheet, -1);
}

TEST_F(ForcesDrawTest, UnidentifiedUnitsShowTheirNationsBoxAndTheMark) {
    Place(KitInfantry1, 5, 3);
    engine.forcesShown = false;
    engine.spotted[0](5, 3) = 2;
    const QImage image = Render();
    const QRect cell = Cell(5, 3);
    // In spotted state 2 the centre shows this common mark in place of the infantry's own symbol,
    // so the type stays hidden.
    EXPECT_TRUE(Is(At(image, cell.center().x(), cell.center().y()), SymbolsLgCode, media::CellCompass));
}

TEST_F(ForcesDrawTest, MarkersOnTopHideTheCounters) {
    Place(KitInfantry0, 4, 3);
    Place(KitArmour0, 4, 3);
    engine.SetHexFlag(4, 3, HexMines1);
    const QRect cell = Cell(4, 3);
    const Counter& top = *engine.TopCounter(4, 3);
    QImage image = Render();
    // Two counters are offset by 1 each way, so the centre of the top one lies at +1, -1. By
    // default it covers the mine marker.
    EXPECT_TRUE(Is(At(image, cell.center().x() + 1, cell.center().y() - 1), SymbolsLgCode,
                   view->UnitSymbolIndex(top)));
    view->SetMarkersOnTop(true);
    image = Render();
    EXPECT_TRUE(Is(At(image, cell.center().x(), cell.center().y()), SymbolsLgCode, media::CellMinesLight));
    // The lower left corner of the second counter's box, which no marker hides; nothing there
    // means the counters were left out, not just covered.
    EXPECT_EQ(At(image, cell.left() - 1 + 1, cell.bottom() + 1 - 1).sheet, -1);
}

// Hexes (2, 2) and (3, 2) overlap by a few columns; the hex drawn later covers the other.
TEST_F(ForcesDrawTest, TheEraDecidesWhichOverlappingHexIsOnTop) {
    const Counter& left = Place(KitInfantry0, 2, 2);
    const Counter& right = Place(KitArmour0, 3, 2);
    const QRect a = Cell(2, 2);
    const QRect b = Cell(3, 2);
    // Both cells are shrunk by a pixel to keep their borders out. If they did not overlap, the
    // test would prove nothing, hence the assertion.
    const QRect both = a.adjusted(1, 1, -1, -1) & b.adjusted(1, 1, -1, -1);
    ASSERT_FALSE(both.isEmpty());
    QImage image = Render();
    EXPECT_TRUE(
        Is(At(image, both.center().x(), both.center().y()), SymbolsLgCode, view->UnitSymbolIndex(left)));
    // In this era the neighbouring columns are drawn in the other order, so the right hex ends up
    // on top.
    SetTitleEra(2);
    image = Render();
    EXPECT_TRUE(
        Is(At(image, both.center().x(), both.center().y()), SymbolsLgCode, view->UnitSymbolIndex(right)));
}

TEST_F(ForcesDrawTest, UnknownNationDrawsNoBox) {
    Counter& unit = Place(KitInfantry0, 4, 3);
    Place(KitArmour0, 4, 3);
    // Changes the unit item the counter points to, since the nation is kept there and not in the
    // counter.
    unit.unit->nation = 77;
    const QImage image = Render();
    const QRect cell = Cell(4, 3);
    // The lower counter's box still shows; the face above is drawn over no box.
    EXPECT_EQ(At(image, cell.left() - 1 + 1, cell.bottom() + 1 - 1).sheet,
              NationCode(American, ForcesDraw::SheetLarge));
    EXPECT_EQ(view->NationSheet(77), nullptr);
    EXPECT_EQ(view->NationSheet(-1), nullptr);
}

TEST_F(ForcesDrawTest, RepeatingAHighlightKindSwitchesItOff) {
    view->SetHighlight(3);
    EXPECT_EQ(view->Highlight(), 3);
    view->SetHighlight(3);
    EXPECT_EQ(view->Highlight(), -1);
    view->SetHighlight(5);
    // A different kind replaces the current one directly; only repeating the same kind returns to
    // -1.
    view->SetHighlight(7);
    EXPECT_EQ(view->Highlight(), 7);
}

TEST_F(ForcesDrawTest, OrganisationHighlightKeepsItsKindAndDropsAtStartup) {
    Item* division = KitItem(engine, KitDivision0);
    view->SetHighlight(ForcesDraw::HighlightSpotters);
    view->SetHighlightOrg(division);
    EXPECT_EQ(view->Highlight(), ForcesDraw::HighlightSpotters);
    view->SetHighlight(2);
    // The spotters' kind survives setting an organisation, while any other kind, here 2, gives way
    // to the organisation highlight.
    view->SetHighlightOrg(division);
    EXPECT_EQ(view->Highlight(), ForcesDraw::HighlightOrganization);
    view->Startup();
    EXPECT_EQ(view->Highlight(), -1);
    EXPECT_EQ(view->HighlightOrg(), nullptr);
}

// One way to make a counter qualify for a highlight kind. The same kind may appear in several
// cases when different conditions trigger it, as with 2 and 4.
struct HighlightCase {
    int kind;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*mark)(Counter&);
    // True when the highlight would give away something hidden: it disappears once the counter's
    // own side is under fog.
    bool hiddenByFog;
};

TEST_F(ForcesDrawTest, HighlightKinds) {
    // Kind -1 means no highlight is chosen; a counter committed to an assault is marked even then.
    const HighlightCase cases[] = {
        {-1, [](Counter& c) { c.workFlags |= WorkAssaultCommitted; }, false},
        {1, [](Counter& c) { c.moved = 3; }, true},
        {2, [](Counter& c) { c.flags |= CounterBroken; }, false},
        {5, [](Counter& c) { c.strength = 1; }, true},
        {6, [](Counter& c) { c.flags |= CounterFixed; }, true},
        {7, [](Counter& c) { c.flags |= CounterIsolated; }, false},
        {10, [](Counter& c) { c.flags |= CounterLowFuel; }, true},
        {11, [](Counter& c) { c.fatigue = Counter::MaxFatigue; }, true},
        {12, [](Counter& c) { c.flags |= CounterOutOfCommand; }, true},
        {16, [](Counter& c) { c.unit->flags |= UnitSingleUse; }, false},
        {19, [](Counter& c) { c.flags |= CounterTravel; }, false},
        {20, [](Counter& c) { c.flags2 |= CounterPatrolling; }, false},
        {23, [](Counter& c) { c.flags |= CounterDiggingIn; }, true},
        {2, [](Counter& c) { c.flags |= CounterDisrupted; }, false},
        {4, [](Counter& c) { c.unit->type = TypeENG; }, true},
        {4, [](Counter& c) { c.unit->flags |= UnitMineClear; }, true},
        {4, [](Counter& c) { c.unit->flags |= UnitBridgeEngineer; }, true},
        {22, [](Counter& c) { c.unit->type = TypeREC; }, true},
    };
    for (const HighlightCase& test : cases) {
        SCOPED_TRACE(test.kind);
        Counter counter(KitUnitItem(engine, KitInfantry1));
        // The counter is new in every round, but it points to the engine's unit item, which all
        // rounds share. Flags and type are therefore saved here and restored below, or one case
        // would leak into the next.
        const uint32_t unitFlags = counter.unit->flags;
        const int unitType = counter.unit->type;
        // Setting the current kind again would switch it off, so it is set only if it differs,
        // which also covers the case of -1.
        if (view->Highlight() != test.kind)
            view->SetHighlight(test.kind);
        ASSERT_EQ(view->Highlight(), test.kind);
        // Checked before the mark as well, so that a highlight afterwards can only come from the
        // mark.
        EXPECT_FALSE(view->IsHighlighted(counter, 6, 3));
        test.mark(counter);
        EXPECT_TRUE(view->IsHighlighted(counter, 6, 3));
        EXPECT_EQ(view->HighlightCell(counter, 6, 3), media::NationBoxHighlighted);
        engine.fogSide = 1;
        EXPECT_EQ(view->IsHighlighted(counter, 6, 3), !test.hiddenByFog);
        engine.fogSide = -1;
        counter.unit->flags = unitFlags;
        counter.unit->type = unitType;
        // Repeating the kind switches it off, so the next case starts from -1.
        view->SetHighlight(test.kind);
    }
}

// The kinds that ask about the hex: its spotted state, and a stack denser than half the stacking limit.
TEST_F(ForcesDrawTest, HighlightOfKindsThatAskTheHex) {
    Counter& counter = Place(KitInfantry1, 6, 3);
    view->SetHighlight(0);
    for (int state : {0, 1, 2, 3}) {
        engine.spotted[0](6, 3) = state;
        // Only state 1 qualifies, not every state above 0.
        EXPECT_EQ(view->IsHighlighted(counter, 6, 3), state == 1) << "spotted state " << state;
    }
    view->SetHighlight(21);
    const int points = engine.GroundPoints(6, 3);
    ASSERT_GT(points, 0);
    // The stack must be denser than half the limit, not equal to it. With 10 points a limit of 20
    // gives no highlight, as half of it is exactly 10, while a limit of 19 does.
    engine.pdata.maxStacking = 2 * points;
    EXPECT_FALSE(view->IsHighlighted(counter, 6, 3));
    engine.pdata.maxStacking = 2 * points - 1;
    EXPECT_TRUE(view->IsHighlighted(counter, 6, 3));
    engine.fogSide = 1;
    EXPECT_FALSE(view->IsHighlighted(counter, 6, 3));
    engine.fogSide = -1;
}

TEST_F(ForcesDrawTest, HighlightOfKindsThatAskTheOrderOfBattle) {
    Counter infantry(KitUnitItem(engine, KitInfantry0));
    Counter hq(KitUnitItem(engine, KitDivHQ0));
    Counter enemy(KitUnitItem(engine, KitInfantry1));
    view->SetHighlight(3);
    EXPECT_TRUE(view->IsHighlighted(hq, 1, 1));
    EXPECT_FALSE(view->IsHighlighted(infantry, 1, 1));
    // Setting the organisation also changes the kind, from headquarters (3) to organisation, so
    // the infantry below the division now qualifies.
    view->SetHighlightOrg(KitItem(engine, KitDivision0));
    EXPECT_TRUE(view->IsHighlighted(infantry, 1, 1));
    EXPECT_FALSE(view->IsHighlighted(enemy, 1, 1));
    // Commanded: listed in A and not under a deeper entry of B.
    List<Item*> a;
    List<Item*> b;
    ListAppend(a, KitItem(engine, KitArmy0));
    ListAppend(b, KitItem(engine, KitDivision0));
    // The infantry is under the army in A, but the division in B lies deeper and takes it out.
    // With the other side's army in B nothing overrides A, so it is highlighted.
    view->SetCommandedHighlight(a, b);
    EXPECT_FALSE(view->IsHighlighted(infantry, 1, 1));
    // Empties the list before it is filled again, so that B holds only the other army.
    ListFreeAll(b);
    ListAppend(b, KitItem(engine, KitArmy1));
    view->SetCommandedHighlight(a, b);
    EXPECT_TRUE(view->IsHighlighted(infantry, 1, 1));
    EXPECT_FALSE(view->IsHighlighted(enemy, 1, 1));
    ListFreeAll(a);
    ListFreeAll(b);
    view->SetAltHighlight(true);
    EXPECT_EQ(view->HighlightCell(infantry, 1, 1), media::NationBoxAltHighlighted);
}

TEST_F(ForcesDrawTest, ObjectiveLabels) {
    Objective& objective = engine.objectives(4, 4);
    objective.type = ObjectiveExit;
    objective.points = 250;
    objective.nation = German;
    objective.lastTurn = 12;
    EXPECT_TRUE(view->ObjectiveShown(4, 4));
    // An exit hex shows its points in hundreds, 250 becoming 2, followed by the last turn when one
    // is set.
    EXPECT_EQ(view->ObjectiveLabel(4, 4), "2:12");
    engine.fogSide = 1;
    // The objective's nation belongs to side 1, so fog over that side replaces the label with a
    // question mark.
    EXPECT_EQ(view->ObjectiveLabel(4, 4), "?");
    engine.fogSide = -1;
    objective.type = ObjectiveNormal;
    objective.lastTurn = 0;
    // A normal objective shows its points in full, and a last turn of 0 adds nothing to the label.
    EXPECT_EQ(view->ObjectiveLabel(4, 4), "250");
    objective.firstTurn = 2;
    EXPECT_FALSE(view->ObjectiveShown(4, 4));
    objective.firstTurn = 1;
    objective.lastTurn = 1;
    engine.turn = 2;
    EXPECT_FALSE(view->ObjectiveShown(4, 4));
    // Turn 1 is now both the first and the last turn, and both ends count, so the objective is
    // drawn again.
    engine.turn = 1;
    const QImage image = Render();
    const QRect cell = Cell(4, 4);
    EXPECT_EQ(At(image, cell.left() + 2, cell.top() + 2).sheet, NationCode(German, ForcesDraw::SheetLarge));
    EXPECT_EQ(At(image, cell.left() + 2, cell.top() + 2).column, media::NationObjective);
}

// A file may name a nation the title does not have: the exit hex reads as one of no nation, belongs to
// no side, and shows its points whichever side is hidden; no side's fog is asked for it.
TEST_F(ForcesDrawTest, AnExitHexOfNoNationShowsItsPointsUnderAnyFog) {
    Objective& objective = engine.objectives(4, 4);
    for (const int type : {ObjectiveExit, ObjectiveExitNation}) {
        objective.type = type;
        objective.points = 250;
        objective.nation = -1;
        for (const int fogged : {-1, 0, 1}) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", fog of side " << fogged);
            engine.fogSide = fogged;
            EXPECT_TRUE(view->ObjectiveShown(4, 4));
            // With no last turn set, the label is the points alone, without a colon.
            EXPECT_EQ(view->ObjectiveLabel(4, 4), "2");
        }
    }
    engine.fogSide = -1;
}

TEST(FormationColour, SignedCharactersAndTheirLowBits) {
    EXPECT_EQ(ForcesDraw::FormationColour(nullptr), QColor(51, 51, 51));
    CompoundItem named(0, EchelonD, nullptr, true, 0);
    named.name = "A";
    EXPECT_EQ(ForcesDraw::FormationColour(&named), QColor(51, 204, 255));
    // This byte is -56 where char is signed and 200 where it is not; its low bits are the same
    // either way. The expected colour holds the result steady for names beyond ASCII.
    named.name = "\xC8";
    EXPECT_EQ(ForcesDraw::FormationColour(&named), QColor(0, 154, 205));
}

} // namespace
