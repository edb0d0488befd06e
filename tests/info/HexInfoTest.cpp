// The hex-information panel offscreen over the probe pictures: the stack's boxes and shift buttons, the
// hidden selection and its clicks, the spotting states, the texts of a box and the unit pictures.
#include "HexInfo.h"

#include "Auxiliary.h"
#include "Counter.h"
#include "EngineKit.h"
#include "InfoTestSupport.h"
#include "ItemTables.h"
#include "Logging.h"
#include "UnitItem.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace engine_test;

namespace {

using info_test::EnsureApplication;

const std::string ProbeHome = std::string(QX_MEDIA_PROBE) + "/default";

// Sizes are read from the probe pictures themselves, so the expected layout follows the media
// instead of fixed numbers. A file that fails to load gives an empty size.
QSize ProbeSize(const char* file) {
    return QImage(QString::fromStdString(ProbeHome + "/Info/" + file)).size();
}

// Drops place, colour and alignment and keeps the order, for tests that care only about which
// texts appear and in what sequence.
std::vector<std::string> Texts(const std::vector<PanelText>& lines) {
    std::vector<std::string> texts;
    for (const PanelText& line : lines)
        texts.push_back(line.text);
    return texts;
}

class HexInfoTest : public EngineFixture {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is made.
        EnsureApplication();
        EngineFixture::SetUp();
        // Has to be in place before a test makes its panel, since the boxes, buttons and tiles
        // compared here come from this home.
        qx::SetGameHomeDirectory(ProbeHome);
    }

    // A panel in the position with room for the given number of unit boxes and a little more.
    std::unique_ptr<HexInfo> MakePanel(int position, int boxes) {
        // The fixture owns the engine and the panel gets a bare pointer to it, so a panel must not
        // outlive its test. There is no view behind it.
        auto panel = std::make_unique<HexInfo>(engine.get(), nullptr);
        // The box picture is twice as wide as one box on the panel, hence the half width.
        const QSize box(ProbeBox().width() / 2, ProbeBox().height());
        // Positions before Top stand upright and stack their boxes downwards; the others lie flat
        // and line them up sideways. Room is made for the terrain section, the boxes and half a
        // box more. The half must not count: with two boxes asked for, two and a half fit and the
        // capacity is 2.
        if (position < HexInfo::Top)
            panel->resize(188, ProbeSize("TerrainV.bmp").height() + boxes * box.height() + box.height() / 2);
        else
            panel->resize(ProbeSize("TerrainH.bmp").width() + boxes * box.width() + box.width() / 2, 125);
        panel->OnCreate();
        panel->SetPosition(position);
        return panel;
    }

    QImage ProbeBox() const {
        return QImage(QString::fromStdString(ProbeHome + "/" + NationKeyword(0) + "/Unitbox.bmp"));
    }

    Counter& StackCounter(int x, int y, int index) {
        ListNode<Counter>* node = engine->stacks(x, y).head;
        for (int i = 0; i < index; ++i)
            node = node->next;
        return node->value;
    }

    // Presses and releases the left button at the point.
    static void Click(HexInfo& panel, QPoint at) {
        // A button acts on the release, and only if the press was over it too, so a click needs
        // both calls at the same point.
        panel.LeftButtonDown(at.x(), at.y());
        panel.LeftButtonUp(at.x(), at.y());
    }
};

// The back and forward buttons' inner points for the panel's last drawing.
std::pair<QPoint, QPoint> ShiftButtonPoints(const HexInfo& panel, bool vertical) {
    // The cursor is where the last drawing ended, and the drawing runs boxes, shift buttons,
    // terrain. Going back by the terrain and one button from there gives the buttons' near edge.
    // The points therefore hold only for the drawing they were taken from, and only if it had
    // buttons.
    if (vertical) {
        const QSize down = ProbeSize("ShiftDownU.bmp");
        const int b = panel.Cursor().y() - ProbeSize("TerrainV.bmp").height() - down.height();
        // In the upright form the two buttons lie side by side: back at the left edge, forward one
        // button width further. One pixel inwards is enough to hit each.
        return {QPoint(1, b + 1), QPoint(down.width() + 1, b + 1)};
    }
    const QSize right = ProbeSize("ShiftRightU.bmp");
    const int a = panel.Cursor().x() - ProbeSize("TerrainH.bmp").width() - right.width();
    // In the flat form the buttons lie one above the other, back on top and forward one button
    // height below.
    return {QPoint(a + 1, 1), QPoint(a + 1, right.height() + 1)};
}

TEST_F(HexInfoTest, StackOverCapacityShiftsByOneBoxWithTheHiddenCounts) {
    // Four counters for two boxes: the panel has to shift, and two stay hidden at each end
    // position.
    for (const int unit : {KitInfantry0, KitArmour0, KitArtillery0, KitEngineer0})
        Place(*engine, unit, 2, 2);
    for (const int position : {HexInfo::Left, HexInfo::Bottom}) {
        SCOPED_TRACE(position);
        auto panel = MakePanel(position, 2);
        panel->SetHex(2, 2);
        EXPECT_EQ(panel->Capacity(), 2);
        EXPECT_EQ(panel->ShownIndices(), (std::vector<int>{0, 1}));
        EXPECT_TRUE(panel->HasMore());
        // A button's text is the number of counters hidden on its side. At the top nothing is
        // hidden before the first box, so there is one text, the 2 behind.
        EXPECT_EQ(Texts(panel->ShiftButtonTexts(0, 0)), std::vector<std::string>{"2"});

        const bool vertical = position == HexInfo::Left;
        Click(*panel, ShiftButtonPoints(*panel, vertical).second);
        // One click moves by one box and not by a whole panel: indices 1 and 2 show, with 0 hidden
        // before them and 3 after, hence the texts 1 and 1.
        EXPECT_EQ(panel->FirstShown(), 1);
        EXPECT_EQ(panel->ShownIndices(), (std::vector<int>{1, 2}));
        EXPECT_EQ(Texts(panel->ShiftButtonTexts(0, 0)), (std::vector<std::string>{"1", "1"}));

        // Pressed over the button but released elsewhere: no step.
        const QPoint back = ShiftButtonPoints(*panel, vertical).first;
        // The press alone must not shift. The release at (500, 500) is off the button and cancels
        // it, and the full click after that shows that the cancelled one left nothing behind.
        panel->LeftButtonDown(back.x(), back.y());
        panel->LeftButtonUp(500, 500);
        EXPECT_EQ(panel->FirstShown(), 1);
        Click(*panel, back);
        EXPECT_EQ(panel->FirstShown(), 0);
        EXPECT_EQ(Texts(panel->ShiftButtonTexts(0, 0)), std::vector<std::string>{"2"});

        // A new hex starts again from the top of its stack.
        Click(*panel, ShiftButtonPoints(*panel, vertical).second);
        // Setting the same hex again counts as a new one here: the shift goes back to 0.
        panel->SetHex(2, 2);
        EXPECT_EQ(panel->FirstShown(), 0);
    }
}

TEST_F(HexInfoTest, ClicksToggleTheBoxUnderThePointAndNothingPastTheLastBox) {
    Place(*engine, KitInfantry0, 2, 2);
    Place(*engine, KitArmour0, 2, 2);
    auto panel = MakePanel(HexInfo::Left, 3);
    int changes = 0;
    // Counts the notices to the owner, so that a click without effect can be told from one that
    // changes the selection.
    panel->SetChangeCallback([&changes] { ++changes; });
    panel->SetHexUnits(2, 2, {0});
    EXPECT_EQ(panel->ListCount(), 2);
    EXPECT_EQ(panel->SelectedIndices(), std::vector<int>{0});

    const int boxHeight = panel->UnitBoxSize().height();
    // Box 1 begins one box height down, so this point is 5 pixels inside it. The click adds it to
    // the selection and leaves box 0 selected; the click at y 5 then takes box 0 out again.
    Click(*panel, QPoint(10, boxHeight + 5));
    EXPECT_EQ(panel->SelectedIndices(), (std::vector<int>{0, 1}));
    Click(*panel, QPoint(10, 5));
    EXPECT_EQ(panel->SelectedIndices(), std::vector<int>{1});

    // The index is plain geometry: the third box's place gives 2 although the stack ends at 1. A
    // caller has to compare it with the count, as the click below must do to select nothing.
    EXPECT_EQ(panel->UnitIndexAtY(2 * boxHeight + 5), 2);
    const int before = changes;
    Click(*panel, QPoint(10, 2 * boxHeight + 5));
    EXPECT_EQ(panel->SelectedIndices(), std::vector<int>{1});
    // An unchanged selection must not be announced either.
    EXPECT_EQ(changes, before);

    panel->SelectAll(true);
    EXPECT_EQ(panel->SelectedIndices(), (std::vector<int>{0, 1}));
    panel->ClearSelection();
    EXPECT_TRUE(panel->SelectedIndices().empty());
    panel->SelectUnit(1);
    EXPECT_EQ(panel->SelectedIndices(), std::vector<int>{1});
}

TEST_F(HexInfoTest, ResetDropsTheSelectionOfThePreviousStack) {
    Place(*engine, KitInfantry0, 2, 2);
    Place(*engine, KitArmour0, 2, 2);
    auto panel = MakePanel(HexInfo::Left, 3);
    panel->SetHexUnits(2, 2, {0, 1});
    ASSERT_EQ(panel->SelectedIndices(), (std::vector<int>{0, 1}));
    // The selection is kept as indices into the stack. Left over, 0 and 1 would select whatever
    // counters the next stack has there.
    panel->Reset();
    EXPECT_EQ(panel->ListCount(), 0);
    EXPECT_TRUE(panel->SelectedIndices().empty());
}

// Until the window gives it a hex, the panel shows its background tiles and nothing else: as it is
// made, as a battle starts (Reset) and after it grew with the frame; the first hex brings the terrain.
TEST_F(HexInfoTest, BeforeItsFirstHexThePanelShowsOnlyItsBackground) {
    Place(*engine, KitInfantry0, 2, 2);
    for (const int position : {HexInfo::Left, HexInfo::Bottom}) {
        SCOPED_TRACE(position);
        const bool vertical = position == HexInfo::Left;
        // One pixel stands for the whole tile, which works only as long as the background pictures
        // are of a single colour.
        const QRgb background = QImage(QString::fromStdString(ProbeHome + "/Info/" +
                                                              (vertical ? "BlankboxV.bmp" : "BlankboxH.bmp")))
                                    .pixel(0, 0);
        auto onlyBackground = [&](HexInfo& panel) {
            // grab() renders the widget at its present size, so the area gained by a resize is
            // compared as well. In RGB32 every pixel is opaque, and the comparison turns on the
            // colour alone.
            const QImage shown = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (shown.pixel(x, y) != background)
                        return false;
            return true;
        };
        auto panel = MakePanel(position, 2);
        EXPECT_TRUE(onlyBackground(*panel)) << "as made";
        panel->Reset();
        EXPECT_TRUE(onlyBackground(*panel)) << "as a battle starts";
        // The panel grows along the direction its boxes run in, and the new part has to be filled
        // with tiles without a hex being set.
        panel->resize(vertical ? panel->width() : panel->width() + 400,
                      vertical ? panel->height() + 400 : panel->height());
        EXPECT_TRUE(onlyBackground(*panel)) << "grown";
        panel->SetHex(2, 2);
        EXPECT_FALSE(onlyBackground(*panel)) << "with a hex";
        // After a hex has been shown, Reset has to remove the boxes and the terrain too, not only
        // forget the stack.
        panel->Reset();
        EXPECT_TRUE(onlyBackground(*panel)) << "the next battle";
    }
}

TEST_F(HexInfoTest, SpottingStateThreeShowsOnlyHeadquartersAndSelectsNothing) {
    Place(*engine, KitInfantry0, 2, 2);
    Place(*engine, KitDivHQ0, 2, 2);
    Place(*engine, KitArmour0, 2, 2);
    // fogOfWar[0] hides side 0, and spotted[1] holds what side 1 knows of each hex. In state 3 the
    // infantry and the armour are left out and the headquarters alone gets a box.
    engine->fogOfWar[0] = true;
    engine->spotted[1](2, 2) = 3;
    auto panel = MakePanel(HexInfo::Left, 3);
    panel->SetHexUnits(2, 2, {0, 1});
    // The asked selection of 0 and 1 is dropped: a hidden stack offers nothing to select, so the
    // count is 0 although a box is drawn.
    EXPECT_EQ(panel->ListCount(), 0);
    EXPECT_EQ(panel->ShownIndices().size(), 1u);
    // The drawing ends after one box and the terrain, which also shows that no shift buttons were
    // drawn for the counters left out.
    EXPECT_EQ(panel->Cursor().y(), panel->UnitBoxSize().height() + ProbeSize("TerrainV.bmp").height());
    // The point lies in the headquarters' box, the one that is visible, and still selects nothing.
    Click(*panel, QPoint(10, 5));
    EXPECT_TRUE(panel->SelectedIndices().empty());
}

TEST_F(HexInfoTest, SpottingStateTwoShowsOneUnknownBox) {
    Place(*engine, KitInfantry0, 2, 2);
    Place(*engine, KitArmour0, 2, 2);
    engine->fogOfWar[0] = true;
    engine->spotted[1](2, 2) = 2;
    auto panel = MakePanel(HexInfo::Left, 3);
    panel->SetHex(2, 2);
    // The unknown box stands for no counter, so no index is shown, yet the cursor below has moved
    // on by one box.
    EXPECT_TRUE(panel->ShownIndices().empty());
    EXPECT_EQ(panel->ListCount(), 0);
    EXPECT_EQ(panel->Cursor().y(), panel->UnitBoxSize().height() + ProbeSize("TerrainV.bmp").height());
    const QImage nationBox(QString::fromStdString(
        ProbeHome + "/" + NationKeyword(KitUnitItem(*engine, KitInfantry0)->nation) + "/Unitbox.bmp"));
    // The box is still drawn on the nation's own background, so it tells whose units are there but
    // not which. The pixel near the corner is compared because it lies at the box's edge, away
    // from the middle.
    EXPECT_EQ(panel->Image().pixel(1, 1), nationBox.pixel(1, 1));
}

TEST_F(HexInfoTest, FatigueLine) {
    Counter& counter = Place(*engine, KitInfantry0, 2, 2);
    auto panel = MakePanel(HexInfo::Left, 1);
    panel->SetHex(2, 2);
    struct Case {
        int fatigue;
        const char* text;
        QColor colour;
    };
    // The wording and the colour both follow the value: 300 is named the maximum and turns orange,
    // 0 is white, and 20 between them is green with its number.
    for (const Case& c :
         {Case{300, "Max Fatigue", QColor(235, 100, 0)}, Case{0, "Fatigue 0", QColor(Qt::white)},
          Case{20, "Fatigue 20", QColor(0, 235, 0)}}) {
        counter.fatigue = c.fatigue;
        // The fatigue is the fourth factor line; at() throws if the panel gives fewer.
        const PanelText line = panel->FactorLines(counter, 0, 0, 180).at(3);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.colour, c.colour) << c.text;
        // The line ends 8 pixels short of the box: a width of 180 gives 172.
        EXPECT_EQ(line.place, QRect(0, 97, 172, 18));
    }
    // The counter still has a fatigue of 20 from the last case, so the question mark replaces a
    // real value once its side is hidden.
    engine->fogOfWar[0] = true;
    EXPECT_EQ(panel->FactorLines(counter, 0, 0, 180).at(3).text, "Fatigue ?");
}

TEST_F(HexInfoTest, StrengthLineShowsThePercentageInYellowBelowFull) {
    Counter& counter = Place(*engine, KitInfantry0, 2, 2);
    auto panel = MakePanel(HexInfo::Left, 1);
    panel->SetHex(2, 2);
    PanelText line = panel->FactorLines(counter, 0, 0, 180).at(0);
    // The number and the percentage are checked apart; what stands between them is left open.
    EXPECT_NE(line.text.find("600 "), std::string::npos);
    EXPECT_NE(line.text.find(" (100%)"), std::string::npos);
    EXPECT_EQ(line.colour, QColor(Qt::white));
    // The kit's infantry has 600 at full strength, so 300 is 50 percent. Anything short of full is
    // meant to stand out, and the colour changes with the number.
    counter.strength = 300;
    line = panel->FactorLines(counter, 0, 0, 180).at(0);
    EXPECT_NE(line.text.find(" (50%)"), std::string::npos);
    EXPECT_EQ(line.colour, QColor(235, 235, 0));
}

TEST_F(HexInfoTest, StatusLinesFillThreeSlotsInTheTablesOrder) {
    Counter& counter = Place(*engine, KitInfantry0, 2, 2);
    auto panel = MakePanel(HexInfo::Left, 1);
    panel->SetHex(2, 2);
    // Five states compete for three lines. The table's order decides, not the order or value of
    // the bits, so digging in and isolated are the ones that find no room.
    counter.flags = CounterIsolated | CounterDiggingIn | CounterDeploying | CounterBroken | CounterCaptured;
    const std::vector<PanelText> lines = panel->StatusLines(counter, 10, 20, 180);
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{" CAPTURED ", " BROKEN ", " Deploying "}));
    ASSERT_EQ(lines.size(), 3u);
    // The slots are not filled from the top: with the box at y 20, the first line goes to the
    // middle at 45, the second below it at 61 and the third above at 29. A lone status thus sits
    // in the middle.
    EXPECT_EQ(lines[0].place, QRect(10, 45, 180, 20));
    EXPECT_EQ(lines[1].place, QRect(10, 61, 180, 20));
    EXPECT_EQ(lines[2].place, QRect(10, 29, 180, 20));
    EXPECT_EQ(lines[1].colour, QColor(235, 0, 0));
}

TEST_F(HexInfoTest, StatusLinesOfSupplyStateAndHiddenSides) {
    Counter& infantry = Place(*engine, KitInfantry0, 2, 2);
    Counter& hq = Place(*engine, KitDivHQ0, 2, 2);
    Counter& engineer = Place(*engine, KitEngineer0, 2, 2);
    auto panel = MakePanel(HexInfo::Left, 1);
    panel->SetHex(2, 2);
    struct Case {
        Counter* counter;
        uint32_t flags;
        bool hidden;
        std::vector<std::string> texts;
    };
    // The same bit reads differently by unit and by what the other side may know. Low ammunition
    // on a headquarters means out of command. Supply states and plots vanish when the side is
    // hidden, but an engineer's plotted bridge work still shows. Where it does, the boats are left
    // out.
    const Case cases[] = {
        {&infantry, CounterLowAmmo, false, {" LOW AMMO "}},
        {&infantry, CounterLowAmmo | CounterLowFuel, false, {" LOW AMMO/FUEL "}},
        {&infantry, CounterLowFuel | CounterFixed, false, {" LOW FUEL ", " FIXED "}},
        {&hq, CounterLowAmmo, false, {" OUT OF COMMAND "}},
        {&infantry, CounterLowAmmo | CounterFixed | CounterStockpiled, true, {}},
        {&infantry, CounterPlotted, false, {" Plotted "}},
        {&infantry, CounterPlotted, true, {}},
        {&engineer, CounterPlotted | CounterSetUp, true, {" Bridge Ops "}},
        {&engineer, CounterSetUp, false, {" Has Boats "}},
        {&infantry, CounterSetUp, false, {" Setup Required "}},
    };
    for (const Case& c : cases) {
        c.counter->flags = c.flags;
        engine->fogOfWar[0] = c.hidden;
        // The status lines are worked out from the counter and the fog at the call, so no new
        // SetHex is needed after changing the flags.
        EXPECT_EQ(Texts(panel->StatusLines(*c.counter, 0, 0, 180)), c.texts)
            << std::hex << c.flags << " hidden " << c.hidden;
        // The counters are shared by the cases, so each one puts its flags back to none.
        c.counter->flags = 0;
    }
}

// Each flag of a counter alone, with the status text the panel gives it first.
TEST_F(HexInfoTest, StatusTextOfEachCounterFlag) {
    struct Row {
        const char* name;
        int unitId;
        uint32_t flags;
        uint32_t flags2;
        // What an engineer clears is read from the hex and not from the counter, so these bits
        // belong to the hex it stands in.
        int hexFlags;
        const char* text;
    };
    // Every row gives the bits its text depends on, a few of them more than one: a missing bridge
    // needs both bridge flags. With 0x80 and 0x10 both in the hex, the obstacles are named before
    // the mines.
    const Row rows[] = {
        {"captured", KitInfantry0, CounterCaptured, 0, 0, " CAPTURED "},
        {"facing", KitInfantry0, CounterFacing, 0, 0, " Facing Up "},
        {"broken", KitInfantry0, CounterBroken, 0, 0, " BROKEN "},
        {"disrupted", KitInfantry0, CounterDisrupted, 0, 0, " DISRUPTED "},
        {"deploying", KitInfantry0, CounterDeploying, 0, 0, " Deploying "},
        {"patrolling", KitInfantry0, 0, CounterPatrolling, 0, " Patrolling "},
        {"chemical weapon", KitInfantry0, 0, CounterChemical, 0, " Has Chemical Weapon "},
        {"non-persistent chemical weapon", KitInfantry0, 0, CounterNPChemical, 0, " Has NP Chemical Weapon "},
        {"nuclear weapon", KitInfantry0, 0, CounterNuclear, 0, " Has Nuclear Weapon "},
        {"on foot", KitInfantry0, CounterOnFoot, 0, 0, " On Foot "},
        {"plotted", KitInfantry0, CounterPlotted, 0, 0, " Plotted "},
        {"bridge operations", KitEngineer0, CounterPlotted, 0, 0, " Bridge Ops "},
        {"no bridge", KitEngineer0, CounterHasBridge, CounterNoBridge, 0, " NO BRIDGE "},
        {"has a bridge", KitEngineer0, CounterHasBridge, 0, 0, " Has Bridge "},
        {"digging in", KitInfantry0, CounterDiggingIn, 0, 0, " Digging-In "},
        {"clearing obstacles", KitEngineer0, CounterClearing, 0, 0x80 | 0x10, " Clearing Obstacles "},
        {"clearing mines", KitEngineer0, CounterClearing, 0, 0x20, " Clearing Mines "},
        {"clearing rubble", KitEngineer0, CounterClearing, 0, 0x100, " Clearing Rubble "},
        {"laying mines", KitEngineer0, CounterLayingMines, 0, 0, " Laying Mines "},
        {"supply in travel mode", KitSupply0, CounterTravel, 0, 0, " UNAVAILABLE "},
        {"supply in rail mode", KitSupply0, CounterRail, 0, 0, " UNAVAILABLE "},
        {"low on ammunition", KitInfantry0, CounterLowAmmo, 0, 0, " LOW AMMO "},
        {"HQ out of command", KitDivHQ0, CounterLowAmmo, 0, 0, " OUT OF COMMAND "},
        {"artillery unavailable", KitArtillery0, CounterLowAmmo, 0, 0, " UNAVAILABLE "},
        {"low on fuel", KitInfantry0, CounterLowFuel, 0, 0, " LOW FUEL "},
        {"fixed", KitInfantry0, CounterFixed, 0, 0, " FIXED "},
        {"isolated", KitInfantry0, CounterIsolated, 0, 0, " ISOLATED "},
        {"stockpiled", KitInfantry0, CounterStockpiled, 0, 0, " Stockpiled "},
        {"setup required", KitInfantry0, CounterSetUp, 0, 0, " Setup Required "},
        {"engineers with boats", KitEngineer0, CounterSetUp, 0, 0, " Has Boats "},
    };
    auto panel = MakePanel(HexInfo::Left, 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The counter and the hex bits of the last row have to go first. Bits left behind would
        // change what the next clearing row reads, and a second counter would change the stack.
        engine->EliminateHexCounters(2, 2);
        engine->ClearHexFlag(2, 2, ~0);
        engine->SetHexFlag(2, 2, row.hexFlags);
        Counter& counter = Place(*engine, row.unitId, 2, 2);
        // The facing row expects "Up" in its text, so the direction is fixed here instead of taken
        // from the kit.
        counter.facing = DirectionSet::Up;
        counter.flags = row.flags;
        counter.flags2 = row.flags2;
        panel->SetHex(2, 2);
        const std::vector<std::string> texts = Texts(panel->StatusLines(counter, 0, 0, 180));
        // Asserted, because front() on an empty vector is undefined.
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), row.text);
    }
}

// Each capability bit of a unit with the label the panel's second view gives it.
TEST_F(HexInfoTest, CapabilityLabelOfEachUnitFlag) {
    struct Row {
        uint32_t flags;
        int type; // -1: the unit's own
        const char* label;
    };
    // Bits that share a line get one joined label: 0x81 gives "IF/WMD" and 0x12 "Mine/Bridge",
    // where the single bits have names of their own. The unit's type joins in as well: 0x4 reads
    // "Amph/Recon" on a recon unit, and 0x400 "Guided/TIS" on type GM.
    const Row rows[] = {
        {0x1, -1, "Indirect Fire"}, {0x81, -1, "IF/WMD"},         {0x80, -1, "WMD"},
        {0x2, -1, "Mine Clear"},    {0x12, -1, "Mine/Bridge"},    {0x10, -1, "Bridge Eng"},
        {0x4, -1, "Amphibious"},    {0x4, TypeREC, "Amph/Recon"}, {0x20, -1, "Single Use"},
        {0x200, -1, "DECEPTION"},   {0x400, -1, "Thermal IS"},    {0x400, TypeGM, "Guided/TIS"},
        {0x800, -1, "Demolition"},  {0x8000, -1, "Naval Only"},   {0x8000, TypeGM, "Guide/Naval"},
        {0x40000, -1, "UAV"},
    };
    auto panel = MakePanel(HexInfo::Left, 1);
    Counter& counter = Place(*engine, KitInfantry0, 2, 2);
    panel->SetHex(2, 2);
    UnitItem& unit = *counter.unit;
    // The loop writes to the engine's own unit record, which the counter only points to, so the
    // type is kept to be put back.
    const int type = unit.type;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        unit.flags = row.flags;
        unit.type = row.type == -1 ? type : row.type;
        // Wide enough that no label is cut short.
        const std::vector<std::string> texts = Texts(panel->ValueRows(counter, 0, 0, 400));
        // The label may stand in any row of the view; its place is not part of this test.
        EXPECT_NE(std::find(texts.begin(), texts.end(), row.label), texts.end())
            << ::testing::PrintToString(texts);
    }
    unit.flags = 0;
    unit.type = type;
}

// The status table row by row: each test alone on a unit of side 0, seen or hidden, with the colour of
// its first line.
TEST_F(HexInfoTest, StatusLinesRowByRow) {
    const QColor white(255, 255, 255);
    const QColor red(235, 0, 0);
    const QColor orange(255, 128, 0);
    struct Row {
        int unitId;
        uint32_t flags;
        uint32_t flags2;
        // With a value above 0, clearing and laying mines turn from white to orange; their texts
        // stay the same.
        int moved;
        bool hidden;
        uint32_t hexFlags;
        std::vector<std::string> texts;
        // Compared only if the row gives a line, so the colour beside an empty list of texts has
        // no effect.
        QColor colour;
    };
    // Most states are tried seen or hidden to fix which ones the fog conceals. Captured, broken,
    // disrupted and engineer work stay visible to the other side; patrols, weapons, supply and
    // fixed states do not. Of two weapons only one is named: chemical before non-persistent, and
    // that before nuclear. Clearing with no hex bit set falls through to rubble.
    const Row rows[] = {
        {KitInfantry0, CounterCaptured, 0, 0, true, 0, {" CAPTURED "}, white},
        {KitInfantry0, CounterBroken, 0, 0, true, 0, {" BROKEN "}, red},
        {KitInfantry0, CounterDisrupted, 0, 0, true, 0, {" DISRUPTED "}, red},
        {KitInfantry0, CounterDeploying, 0, 0, true, 0, {" Deploying "}, red},
        {KitInfantry0, 0, CounterPatrolling, 0, false, 0, {" Patrolling "}, white},
        {KitInfantry0, 0, CounterPatrolling, 0, true, 0, {}, white},
        {KitInfantry0, 0, CounterChemical | CounterNPChemical, 0, false, 0, {" Has Chemical Weapon "}, white},
        {KitInfantry0,
         0,
         CounterNPChemical | CounterNuclear,
         0,
         false,
         0,
         {" Has NP Chemical Weapon "},
         white},
        {KitInfantry0, 0, CounterNuclear, 0, false, 0, {" Has Nuclear Weapon "}, white},
        {KitInfantry0, 0, CounterChemical | CounterNuclear, 0, true, 0, {}, white},
        {KitInfantry0, CounterOnFoot, 0, 0, true, 0, {" On Foot "}, white},
        {KitEngineer0, CounterPlotted, 0, 0, true, 0, {" Bridge Ops "}, white},
        {KitInfantry0, CounterPlotted, 0, 0, false, 0, {" Plotted "}, white},
        {KitInfantry0, CounterPlotted, 0, 0, true, 0, {}, white},
        {KitInfantry0, CounterHasBridge, CounterNoBridge, 0, true, 0, {" NO BRIDGE "}, orange},
        {KitInfantry0, CounterHasBridge, 0, 0, true, 0, {" Has Bridge "}, white},
        {KitInfantry0, CounterDiggingIn, 0, 0, true, 0, {" Digging-In "}, white},
        {KitEngineer0, CounterClearing, 0, 0, true, HexObstacles | 0x10, {" Clearing Obstacles "}, white},
        {KitEngineer0, CounterClearing, 0, 0, true, 0x10, {" Clearing Mines "}, white},
        {KitEngineer0, CounterClearing, 0, 0, true, 0x40, {" Clearing Mines "}, white},
        {KitEngineer0, CounterClearing, 0, 1, true, 0, {" Clearing Rubble "}, orange},
        {KitEngineer0, CounterLayingMines, 0, 0, true, 0, {" Laying Mines "}, white},
        {KitEngineer0, CounterLayingMines, 0, 1, true, 0, {" Laying Mines "}, orange},
        {KitSupply0, CounterRail | CounterLowAmmo, 0, 0, false, 0, {" UNAVAILABLE "}, orange},
        {KitSupply0, CounterTravel, 0, 0, false, 0, {" UNAVAILABLE "}, orange},
        {KitSupply0, CounterTravel, 0, 0, true, 0, {}, white},
        {KitDivHQ0, CounterLowAmmo | CounterLowFuel, 0, 0, false, 0, {" OUT OF COMMAND "}, orange},
        {KitArtillery0, CounterLowAmmo, 0, 0, false, 0, {" UNAVAILABLE "}, orange},
        {KitArtillery0,
         CounterLowAmmo | CounterLowFuel,
         0,
         0,
         false,
         0,
         {" UNAVAILABLE ", " LOW FUEL "},
         orange},
        {KitInfantry0, CounterLowAmmo, 0, 0, false, 0, {" LOW AMMO "}, orange},
        {KitInfantry0, CounterLowAmmo | CounterLowFuel, 0, 0, false, 0, {" LOW AMMO/FUEL "}, orange},
        {KitInfantry0, CounterLowFuel, 0, 0, false, 0, {" LOW FUEL "}, orange},
        {KitInfantry0, CounterLowFuel, 0, 0, true, 0, {}, white},
        {KitInfantry0, CounterFixed, 0, 0, false, 0, {" FIXED "}, orange},
        {KitInfantry0, CounterFixed, 0, 0, true, 0, {}, white},
        {KitInfantry0, CounterIsolated, 0, 0, true, 0, {" ISOLATED "}, red},
        {KitInfantry0, CounterStockpiled, 0, 0, false, 0, {" Stockpiled "}, white},
        {KitInfantry0, CounterStockpiled, 0, 0, true, 0, {}, white},
        {KitEngineer0, CounterSetUp, 0, 0, false, 0, {" Has Boats "}, white},
        {KitInfantry0, CounterSetUp, 0, 0, false, 0, {" Setup Required "}, orange},
        {KitEngineer0, CounterSetUp, 0, 0, true, 0, {}, white},
    };
    auto panel = MakePanel(HexInfo::Left, 1);
    for (const Row& row : rows) {
        Counter& counter = Place(*engine, row.unitId, 2, 2);
        counter.flags = row.flags;
        counter.flags2 = row.flags2;
        counter.moved = row.moved;
        engine->SetHexFlag(2, 2, row.hexFlags);
        engine->fogOfWar[0] = row.hidden;
        // SetHex comes after the counter, the hex bits and the fog are in place, so the panel
        // works on the row's final state.
        panel->SetHex(2, 2);
        const std::vector<PanelText> lines = panel->StatusLines(counter, 0, 0, 180);
        SCOPED_TRACE(testing::Message()
                     << "unit " << row.unitId << " flags " << std::hex << row.flags << " / " << row.flags2
                     << " hex " << row.hexFlags << (row.hidden ? " hidden" : ""));
        EXPECT_EQ(Texts(lines), row.texts);
        // The hidden rows rightly give no lines, and indexing them would be undefined.
        if (!lines.empty()) {
            EXPECT_EQ(lines[0].colour, row.colour);
        }
        engine->fogOfWar[0] = false;
        engine->ClearHexFlag(2, 2, -1);
        // Every row places its counter in the same hex, so the fog, the hex bits and the stack are
        // all undone here. The counter reference is dead after this call.
        ListFreeAll(engine->stacks(2, 2));
    }
    // The facing text carries a direction name, so the expected text is built from the counter's
    // own facing and holds whichever way the kit places it.
    Counter& facing = Place(*engine, KitInfantry0, 2, 2);
    facing.flags = CounterFacing;
    EXPECT_EQ(Texts(panel->StatusLines(facing, 0, 0, 180)),
              std::vector<std::string>{std::string(" Facing ") + DirectionName(facing.facing.Value()) + " "});
}

// The alternate view's value rows that the unit record decides, row by row: the label each flag or type
// gives and the alternatives it leaves out.
TEST_F(HexInfoTest, ValueRowsOfTheRecordRowByRow) {
    struct Row {
        int type;
        int mobility;
        uint32_t flags;
        // These labels have to be present, in any order and among others.
        std::vector<std::string> shown;
        // These have to be absent. A joined label that appeared beside its single parts would pass
        // the first list and fail here.
        std::vector<std::string> left;
    };
    // Where several labels compete for one line, the row shows the winner: with 0x400 and 0x8000
    // infantry reads "Thermal IS" and loses "Naval Only". On a recon unit "Amph/Recon" takes the
    // place of "Recon Unit", and a siege gun on rails is not also called a rail unit. A supply
    // unit gives its range in place of the attack values.
    const Row rows[] = {
        {TypeINF, MobilityFT, 0x800, {"Demolition"}, {}},
        {TypeINF, MobilityFT, 0x12, {"Mine/Bridge"}, {"Mine Clear", "Bridge Eng"}},
        {TypeINF, MobilityFT, 0x2, {"Mine Clear"}, {"Mine/Bridge", "Bridge Eng"}},
        {TypeINF, MobilityFT, 0x10, {"Bridge Eng"}, {"Mine/Bridge", "Mine Clear"}},
        {TypeINF, MobilityFT, 0x4, {"Amphibious"}, {"Amph/Recon"}},
        {TypeREC, MobilityFT, 0x4, {"Amph/Recon"}, {"Amphibious", "Recon Unit"}},
        {TypeREC, MobilityFT, 0, {"Recon Unit"}, {"Amph/Recon"}},
        {TypeINF, MobilityFT, 0x81, {"IF/WMD"}, {"Indirect Fire", "WMD"}},
        {TypeINF, MobilityFT, 0x1, {"Indirect Fire"}, {"IF/WMD", "WMD"}},
        {TypeINF, MobilityFT, 0x80, {"WMD"}, {"IF/WMD", "Indirect Fire"}},
        {TypeINF, MobilityFT, 0x400 | 0x8000, {"Thermal IS"}, {"Naval Only"}},
        {TypeGM, MobilityFT, 0x400, {"Guided/TIS"}, {"Thermal IS", "Guided"}},
        {TypeGM, MobilityFT, 0x8000, {"Guide/Naval"}, {"Guided", "Naval Only"}},
        {TypeGM, MobilityFT, 0, {"Guided"}, {"Guide/Naval"}},
        {TypeINF, MobilityFT, 0x8000, {"Naval Only"}, {}},
        {TypeINF, MobilityFT, 0x200, {"DECEPTION"}, {}},
        {TypeINF, MobilityFT, 0x40000, {"UAV"}, {}},
        {TypeINF, MobilityFT, 0x20, {"Single Use"}, {}},
        {TypeSG, MobilityRL, 0, {"Siege Guns (Rail)"}, {"Rail Unit"}},
        {TypeSG, MobilityMOT, 0, {"Siege Guns"}, {}},
        {TypeINF, MobilityRL, 0, {"Rail Unit"}, {}},
        {TypeSUP, MobilityTRK, 0, {"Range"}, {"Hard", "Soft", "Assault"}},
    };
    Counter& counter = Place(*engine, KitInfantry0, 2, 2);
    UnitItem& unit = *counter.unit;
    // Type, mobility and flags are changed in the engine's unit record itself, so all three are
    // saved and put back after the loop.
    const int savedType = unit.type;
    const int savedMobility = unit.mobility;
    const uint32_t savedFlags = unit.flags;
    auto panel = MakePanel(HexInfo::Left, 1);
    panel->SetHex(2, 2);
    for (const Row& row : rows) {
        unit.type = row.type;
        unit.mobility = row.mobility;
        unit.flags = row.flags;
        // The rows come from the record at the moment of the call; the panel is not drawn again
        // between the rows of the table.
        const std::vector<std::string> texts =
            Texts(panel->ValueRows(counter, 0, 0, 400)); // wide enough for every label whole
        SCOPED_TRACE(testing::Message() << "type " << row.type << " mobility " << row.mobility << " flags "
                                        << std::hex << row.flags);
        for (const std::string& label : row.shown)
            EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end())
                << label << " in " << testing::PrintToString(texts);
        for (const std::string& label : row.left)
            EXPECT_EQ(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
    }
    unit.type = savedType;
    unit.mobility = savedMobility;
    unit.flags = savedFlags;
}

TEST_F(HexInfoTest, AlternateViewShowsTheChainAndTheValuesWhileTabIsHeld) {
    Counter& infantry = Place(*engine, KitInfantry0, 2, 2);
    Counter& hq = Place(*engine, KitDivHQ0, 2, 2);
    auto panel = MakePanel(HexInfo::Left, 2);
    panel->SetHex(2, 2);
    const QImage normal = panel->Image();
    panel->OnTabDown();
    EXPECT_TRUE(panel->IsAlternateView());
    // The views must differ while Tab is down, and the release must bring back the very same
    // picture, not just the same texts.
    EXPECT_NE(panel->Image(), normal);
    panel->OnTabUp();
    EXPECT_FALSE(panel->IsAlternateView());
    EXPECT_EQ(panel->Image(), normal);

    // The current item is marked in the chain by its colour: the division, one step above the
    // infantry, turns from white to yellow, while the unit's own line stays white.
    panel->SetCurrentItem(KitItem(*engine, KitDivision0));
    const std::vector<PanelText> chain = panel->OrgChainLines(infantry, 0, 0);
    ASSERT_GE(chain.size(), 3u);
    EXPECT_EQ(chain[1].text, KitUnitItem(*engine, KitInfantry0)->name.c_str());
    EXPECT_EQ(chain[1].colour, QColor(Qt::white));
    EXPECT_EQ(chain[2].text, KitItem(*engine, KitDivision0)->name.c_str());
    EXPECT_EQ(chain[2].colour, QColor(235, 192, 0));

    const std::vector<std::string> rows = Texts(panel->ValueRows(infantry, 0, 0, 180));
    for (const char* label : {"Hard", "Soft", "Assault", "AA", "Defense", "Speed"})
        EXPECT_NE(std::find(rows.begin(), rows.end(), label), rows.end()) << label;
    const std::vector<std::string> hqRows = Texts(panel->ValueRows(hq, 0, 0, 180));
    // A headquarters opens with its kind and has no attack values, so "Hard" is enough to show
    // that they are left out.
    EXPECT_EQ(hqRows.at(0), "HQ");
    EXPECT_EQ(std::find(hqRows.begin(), hqRows.end(), "Hard"), hqRows.end());

    // A hidden side keeps its normal box; only the terrain section below the boxes changes.
    engine->fogOfWar[0] = true;
    // State 1 shows the units to the other side, unlike 2 and 3. The boxes are therefore drawn in
    // full, and it is the hidden side alone that keeps the alternate view from them.
    engine->spotted[1](2, 2) = 1;
    panel->SetHex(2, 2);
    // The cursor is at the end of the terrain section, so taking its height off leaves just the
    // boxes. The terrain may change with Tab and must stay out of the comparison.
    const QRect boxes(0, 0, panel->width(), panel->Cursor().y() - ProbeSize("TerrainV.bmp").height());
    const QImage hidden = panel->Image().copy(boxes);
    panel->OnTabDown();
    EXPECT_EQ(panel->Image().copy(boxes), hidden);
}

// The terrain section draws its texts in the rectangle beside its picture: the table's cells in rows
// below the top, the hexside labels around the centre with the stacking points in it.
TEST_F(HexInfoTest, TerrainSectionPlacesTheTableOrTheHexsideLabelsInBothForms) {
    Place(*engine, KitInfantry0, 4, 1);
    const QSize terrainV = ProbeSize("TerrainV.bmp");
    const QSize terrainH = ProbeSize("TerrainH.bmp");
    const QSize blankV = ProbeSize("BlankboxV.bmp");
    for (const int position : {HexInfo::Left, HexInfo::Top}) {
        SCOPED_TRACE(position);
        const bool vertical = position == HexInfo::Left;
        auto panel = MakePanel(position, 2);
        panel->SetHex(4, 1);
        const QRect textRect = panel->TerrainTextRect(0, 0);
        // The upright form keeps the text area as wide as the flat form's terrain picture and
        // centres it in the tile; the flat form uses the whole picture.
        EXPECT_EQ(textRect, vertical ? QRect((blankV.width() - terrainH.width()) / 2, 0, terrainH.width(),
                                             terrainV.height())
                                     : QRect(QPoint(0, 0), terrainH));

        const std::vector<PanelText> table = panel->TerrainTexts(textRect);
        ASSERT_GE(table.size(), 4u);
        const int rowHeight = vertical ? 13 : 14;
        EXPECT_EQ(table[0].text, "Clear");
        // Rows start 5 pixels below the top, and a cell is 120 wide in both forms; only the row
        // height differs, 13 against 14.
        EXPECT_EQ(table[0].place, QRect(textRect.left(), 5, 120, rowHeight));
        EXPECT_TRUE(table[0].align & Qt::AlignLeft);
        EXPECT_EQ(table[2].text, "Elevation");
        // Cells come in pairs, two to a row, so index 3 is the value beside "Elevation". It goes
        // in the second row, at 18 upright and 19 flat, aligned right.
        EXPECT_EQ(table[3].place, QRect(textRect.left(), 5 + rowHeight, 120, rowHeight));
        EXPECT_TRUE(table[3].align & Qt::AlignRight);
        EXPECT_EQ(table[0].style, PanelText::Shadowed);

        const QImage normal = panel->Image();
        panel->OnTabDown();
        // The same call gives other texts now, because it follows the view that is held: hexside
        // labels in place of the table.
        const std::vector<PanelText> alternate = panel->TerrainTexts(textRect);
        std::vector<std::string> texts = Texts(alternate);
        // The river on the Down side sits on the inner ring, a pixel further up in the vertical form.
        const auto river = std::find(texts.begin(), texts.end(), "River");
        ASSERT_NE(river, texts.end());
        // A hexside label gets the whole text area moved towards its side, not a small rectangle
        // of its own. For the Down side that is 35 or 36 pixels lower.
        EXPECT_EQ(alternate[static_cast<size_t>(river - texts.begin())].place,
                  textRect.translated(0, vertical ? 35 : 36));
        // The stacking points come last and use the area unmoved, which puts them in the centre of
        // the labels.
        EXPECT_EQ(alternate.back().place, textRect);
        EXPECT_EQ(alternate.back().text, std::to_string(engine->HexPoints(4, 1, true)));
        EXPECT_NE(panel->Image(), normal);
        panel->OnTabUp();
        EXPECT_EQ(panel->Image(), normal);
    }
}

// The terrain section is copied from its last drawing when what it is drawn from is unchanged: a panel
// that showed another hex, another stack or the other view first draws what a new panel draws.
TEST_F(HexInfoTest, APanelDrawnAgainShowsWhatANewPanelDraws) {
    for (const int position : {HexInfo::Left, HexInfo::Top}) {
        SCOPED_TRACE(position);
        // This one panel lives through all the steps, so each comparison meets whatever its last
        // drawing left behind.
        auto panel = MakePanel(position, 3);
        const QRect textRect = panel->TerrainTextRect(0, 0);
        // An empty hex whose terrain section reads otherwise than (4, 1)'s, drawn in the same place.
        auto textsAt = [&](int x, int y) {
            panel->SetHex(x, y);
            return Texts(panel->TerrainTexts(textRect));
        };
        const std::vector<std::string> first = textsAt(4, 1);
        QPoint other(-1, -1);
        // The hex must differ in its texts, or a section wrongly kept from (4, 1) would look
        // right. It must also be empty, so that the section is drawn at the same place. Both loops
        // stop at the first match.
        for (int x = 0; x < engine->width && other.x() < 0; ++x)
            for (int y = 0; y < engine->height && other.x() < 0; ++y)
                if (!engine->stacks(x, y).head && textsAt(x, y) != first)
                    other = QPoint(x, y);
        ASSERT_GE(other.x(), 0);
        // A new panel has no earlier drawing to copy from, so its picture is the measure for the
        // one in use.
        auto asNew = [&](QPoint hex, bool alternate) {
            auto fresh = MakePanel(position, 3);
            fresh->SetHex(hex.x(), hex.y());
            if (alternate)
                fresh->OnTabDown();
            return fresh->Image();
        };
        // The search leaves the panel on some other hex, so (4, 1) is drawn first to make it the
        // last drawing before the change.
        panel->SetHex(4, 1);
        panel->SetHex(other.x(), other.y());
        EXPECT_EQ(panel->Image(), asNew(other, false)) << "another terrain";
        panel->SetHex(4, 1);
        EXPECT_EQ(panel->Image(), asNew(QPoint(4, 1), false)) << "back to the first";
        Place(*engine, KitInfantry0, 4, 1);
        // The terrain texts are the same as before, but the new counter's box pushes the section
        // along: the place has to count as a change too.
        panel->SetHex(4, 1);
        EXPECT_EQ(panel->Image(), asNew(QPoint(4, 1), false)) << "a stack moves the section";
        panel->OnTabDown();
        EXPECT_EQ(panel->Image(), asNew(QPoint(4, 1), true)) << "the alternate view";
        panel->OnTabUp();
        EXPECT_EQ(panel->Image(), asNew(QPoint(4, 1), false)) << "the normal view again";
        // The next position expects (4, 1) to be empty at its start.
        engine->RemoveStackCounter(4, 1, engine->stacks(4, 1).head);
    }
}

// Changes made while the drawing is held leave the picture until the hold ends or the panel is painted,
// whichever comes first; then it is the one panel drawn once with the last of them gives.
TEST_F(HexInfoTest, HeldDrawingsShowTheirLastChangeAtTheReleaseOrAtAPaint) {
    auto panel = MakePanel(HexInfo::Left, 3);
    Place(*engine, KitInfantry0, 4, 1);
    Place(*engine, KitInfantry0, 4, 1);
    // Draws the final state without any hold. The held panel has to end at exactly this picture,
    // with no trace of the steps between.
    auto asNew = [&](int x, int y, bool selected) {
        auto fresh = MakePanel(HexInfo::Left, 3);
        fresh->SetHex(x, y);
        fresh->SelectAll(selected);
        return fresh->Image();
    };
    struct Case {
        const char* name;
        bool paint;
    };
    // The same changes are brought out in two ways: by ending the hold, or by a paint while it
    // still lasts.
    for (const Case c : {Case{"released", false}, Case{"painted", true}}) {
        SCOPED_TRACE(c.name);
        panel->SetHex(2, 2);
        // A copy of the pixels, so that no later drawing of the panel can reach the picture it is
        // compared with.
        const QImage before = panel->Image().copy();
        panel->HoldDrawing();
        panel->SetHex(4, 1);
        panel->SelectAll(true);
        EXPECT_EQ(panel->Image(), before) << "held";
        // Only the drawing waits. The selection already answers with both counters while the
        // picture still shows (2, 2), so callers need not end the hold to read it.
        EXPECT_EQ(panel->SelectedIndices(), (std::vector<int>{0, 1})) << "the selection is not held";
        if (c.paint)
            panel->grab();
        else
            panel->ReleaseDrawing();
        EXPECT_EQ(panel->Image(), asNew(4, 1, true));
        EXPECT_EQ(panel->ShownIndices(), (std::vector<int>{0, 1}));
        // Ends the hold that is still open after a paint. In the released case the hold is already
        // over, and this further call must change nothing.
        panel->ReleaseDrawing();
        panel->SelectAll(false);
        EXPECT_EQ(panel->Image(), asNew(4, 1, false)) << "drawn at once again";
    }
    // Two counters were placed, so two are removed; the head is read anew each time, as the first
    // removal replaces it.
    engine->RemoveStackCounter(4, 1, engine->stacks(4, 1).head);
    engine->RemoveStackCounter(4, 1, engine->stacks(4, 1).head);
}

// The third factor is left out when it is 0. If the first is 0 as well, the second goes too and a
// lone "0" remains, but a third factor brings all of them back: 0, 3, 2 gives "0/3/2".
TEST(HexInfoFactors, FormatFactors) {
    EXPECT_EQ(HexInfo::FormatFactors(12, 3, 1), "12/3/1");
    EXPECT_EQ(HexInfo::FormatFactors(12, 3, 0), "12/3");
    EXPECT_EQ(HexInfo::FormatFactors(0, 3, 0), "0");
    EXPECT_EQ(HexInfo::FormatFactors(0, 3, 2), "0/3/2");
}

TEST(HexInfoPictureNames, SpecialCharactersAndUnsafeKeys) {
    // Characters that a file name cannot carry are replaced: a double quote by "in", a star by a
    // plus, both slashes by a dash. A colon cuts the name off, with the blanks before it. An
    // apostrophe before a year becomes 19, as in '41, but inside a word such as "Don't" it stays.
    const std::pair<const char*, const char*> cases[] = {
        {"Gun 7.5\" How", "N/Units/Gun 7.5in How.bmp"}, {"Tank '41", "N/Units/Tank 1941.bmp"},
        {"Rocket*2", "N/Units/Rocket+2.bmp"},           {"AT/AA Gun", "N/Units/AT-AA Gun.bmp"},
        {"AT\\AA Gun", "N/Units/AT-AA Gun.bmp"},        {"Rifles : 1st Plt", "N/Units/Rifles.bmp"},
        {"Rifles:Guard", "N/Units/Rifles.bmp"},         {"Don't", "N/Units/Don't.bmp"},
    };
    for (const auto& [equipment, path] : cases)
        EXPECT_STREQ(HexInfo::PicturePath("N", equipment).c_str(), path) << equipment;
    // A key may hold a folder, blanks and brackets. Parts that climb upwards and control
    // characters such as a tab are refused.
    EXPECT_TRUE(HexInfo::IsSafePictureKey("GE/Pz IV (3)"));
    EXPECT_FALSE(HexInfo::IsSafePictureKey("GE/../../etc"));
    EXPECT_FALSE(HexInfo::IsSafePictureKey("GE/Pz\tIV"));
}

TEST_F(HexInfoTest, UnitPictureFollowsTheShortenedNamesAndMissingOnesAreListed) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // This home is empty but for the one picture made below, so every other name is sure to be
    // missing.
    qx::SetGameHomeDirectory(home.path().toStdString());
    UnitItem& tank = *KitUnitItem(*engine, KitArmour0);
    const std::string keyword = NationKeyword(tank.nation);
    ASSERT_TRUE(QDir(home.path()).mkpath(QString::fromStdString(keyword + "/Units")));
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(
        QString::fromStdString(home.path().toStdString() + "/" + keyword + "/Units/Pz IV.bmp"), "BMP"));

    HexInfo panel(engine.get(), nullptr);
    // There is no file of this full name. The picture is found as "Pz IV.bmp", after the leading
    // "GE " and the trailing " (3)" are dropped.
    tank.second = "GE Pz IV (3)";
    panel.LoadNationBitmap(tank);
    EXPECT_STREQ(panel.MissingPictures().c_str(), "");

    UnitItem& infantry = *KitUnitItem(*engine, KitInfantry0);
    infantry.second = "GE Pz V (3)";
    panel.LoadNationBitmap(infantry);
    // Loaded twice on purpose: a missing picture is listed once, however often it is asked for.
    panel.LoadNationBitmap(infantry);
    // The list shows the nation's folder and the name in full, in quotes, not the shortened name
    // that was tried last.
    const std::string infantryKey = "\"" + std::string(NationKeyword(infantry.nation)) + "/GE Pz V (3)\"";
    EXPECT_EQ(panel.MissingPictures().c_str(), infantryKey);

    UnitItem& fighter = *KitUnitItem(*engine, KitFighter0);
    fighter.second = "Nowhere";
    panel.LoadNationBitmap(fighter);
    // The fighter has no picture either, but it is not added: the list is the same as before.
    EXPECT_EQ(panel.MissingPictures().c_str(), infantryKey);

    // A name that climbs out of the folders is never looked up; it counts as missing.
    infantry.second = "../../Pz IV";
    panel.LoadNationBitmap(infantry);
    EXPECT_NE(std::string(panel.MissingPictures().c_str()).find("/../../Pz IV\""), std::string::npos);

    // Forty different missing names are more than the list takes. It has to stop growing and say
    // so.
    for (int i = 0; i < 40; ++i) {
        infantry.second = ("Missing unit number " + std::to_string(i)).c_str();
        panel.LoadNationBitmap(infantry);
    }
    const std::string list = panel.MissingPictures().c_str();
    // The closing note is 14 characters long with its line break, and it must be the very end of
    // the list.
    EXPECT_EQ(list.substr(list.size() - 14), "\nand others...");
    // First and last match are the same, so the note is added once and not again for each further
    // name.
    EXPECT_EQ(list.find("and others"), list.rfind("and others"));

    // Clearing the pictures forgets the missing names as well.
    panel.ClearPictures();
    EXPECT_STREQ(panel.MissingPictures().c_str(), "");
}

} // namespace
