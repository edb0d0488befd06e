// The price of one step and the refusals of the step checks.
#include "Misc.h"
#include "MoveSupport.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace move_test;
using D = DirectionSet;

// One row of the step table. The unit is placed at from, setup changes the engine or the counter,
// and the step to the neighbour in direction is then priced.
struct StepCase {
    const char* name;
    int unit;
    HexPair from;
    // One direction bit; D(x1, y1, x2, y2) works it out from two neighbouring hexes where the side
    // is not obvious.
    int direction;
    // Changes the engine before the step; the moving counter is the top of the source.
    std::function<void(Control&, Counter&, HexPair to)> setup;
    int cost;            // 0: refused
    const char* refusal; // the text of a refusal
    // The number of moving units told to MoveCost. Only the row for two units on a ferry changes
    // it.
    int count = 1;
};

// The test log shows a case by its name, not by its bytes.
void PrintTo(const StepCase& step, std::ostream* out) {
    *out << step.name;
}

// Stands in for rows without a setup. The test calls setup for every row, and calling an empty
// std::function throws.
void Nothing(Control&, Counter&, HexPair) {}

void Travel(Control&, Counter& c, HexPair) {
    c.flags |= CounterTravel;
}

// Sets the mud percentage to 200 for each mobility, so a cost that takes the ground condition
// doubles and one that ignores it stands out.
void Mud(Control& e) {
    e.condition = ConditionMud;
    for (int m = 0; m < Pdata::Mobilities; ++m)
        e.pdata.moveMod[ConditionMud][m] = 200;
}

// Puts a feature on a hexside as seen from both hexes: the bit is set on the near hex, then
// MirrorFeature carries it to the neighbour. Setting only one hex gives a one-way side, which the
// cliff row further down does on purpose.
void SideAt(Control& e, int x, int y, int direction, int feature) {
    // Each feature holds a mask of directions, so the bit is added and the hex's other sides stay
    // as they were.
    e.HexAt(x, y).features[feature] |= direction;
    e.MirrorFeature(x, y, direction);
}

// The start hexes on the fixture's map: open ground, a hex with a river on its Down side, and a
// hex with a primary road leaving to the Down Right.
const HexPair Open{3, 3};
const HexPair RiverBank{4, 1};
const HexPair RoadStart{2, 6};

// Most rows change one thing against a plain step, so the expected cost can be read as a sum: 2
// for clear ground plus whatever the change adds. A refused step expects 0 together with the exact
// text.
const StepCase Cases[] = {
    {"clear", KitInfantry0, Open, D::Up, Nothing, 2, ""},
    {"forest", KitInfantry0, {5, 4}, D::Down, Nothing, 4, ""},
    {"mud doubles the cross-country cost", KitArmour0, Open, D::Up,
     [](Control& e, Counter& c, HexPair) {
         // The clear cost of 2 at 200 percent gives 4.
         Mud(e);
         c.flags |= CounterTravel;
     },
     4, ""},
    {"a primary road ignores the mud", KitArmour0, RoadStart, D::DownRight,
     [](Control& e, Counter& c, HexPair) {
         // The same mud is in force here, yet the primary road keeps its cost of 1 because its
         // price is not scaled by the ground condition.
         Mud(e);
         c.flags |= CounterTravel;
     },
     1, ""},
    {"a secondary road takes the mud", KitArmour0, Open, D::Up,
     [](Control& e, Counter& c, HexPair) {
         Mud(e);
         // A secondary road costs 1 before the mud and 2 after it, still cheaper than the 4 of
         // going across country.
         SideAt(e, 3, 3, D::Up, FeatureSecondary);
         c.flags |= CounterTravel;
     },
     2, ""},
    {"roads only in travel mode", KitArmour0, RoadStart, D::DownRight, Nothing, 2, ""},
    {"river", KitInfantry0, RiverBank, D::Down, Nothing, 0, "Unit cannot cross river hexside"},
    {"ferry costs twenty allowances", KitInfantry0, RiverBank, D::Down,
     [](Control& e, Counter& c, HexPair) {
         c.flags |= CounterTravel;
         // The price is 480 points, far more than the unit has. Such a step relies on the rule
         // that a first step is always possible, which AllowanceRules tests with a cost of 40.
         e.SetFerry(4, 1, D::Down);
     },
     20 * 24, ""},
    {"ferry used this turn", KitInfantry0, RiverBank, D::Down,
     [](Control& e, Counter& c, HexPair) {
         c.flags |= CounterTravel;
         e.SetFerry(4, 1, D::Down);
         // The ferry stays where it is; the used mark alone turns the price of the row above into
         // a refusal.
         e.SetFerryUsed(4, 1, D::Down);
     },
     0, "Ferry has already been used this turn"},
    {"ferry takes one unit", KitInfantry0, RiverBank, D::Down,
     [](Control& e, Counter& c, HexPair) {
         c.flags |= CounterTravel;
         // Only one counter stands in the hex. The refusal comes from the count of 2 at the end of
         // the row.
         e.SetFerry(4, 1, D::Down);
     },
     0, "Only one unit can use Ferry per turn", 2},
    {"bridge outside travel mode", KitInfantry0, RiverBank, D::Down,
     [](Control& e, Counter&, HexPair) { SideAt(e, 4, 1, D::Down, FeatureHvyBridge); }, 0,
     "Unit must be in Travel Mode to use bridge or ford"},
    {"heavy bridge is a primary road in travel mode", KitInfantry0, RiverBank, D::Down,
     [](Control& e, Counter& c, HexPair) {
         // The river below the bridge would refuse the step. In travel mode the bridge lifts that
         // and gives the price of a primary road.
         SideAt(e, 4, 1, D::Down, FeatureHvyBridge);
         c.flags |= CounterTravel;
     },
     1, ""},
    {"light bridge cannot carry tanks", KitArmour0, RiverBank, D::Down,
     [](Control& e, Counter& c, HexPair) {
         // The same crossing with a weaker bridge: the kind of unit decides here, and travel mode
         // does not help.
         SideAt(e, 4, 1, D::Down, FeatureLtBridge);
         c.flags |= CounterTravel;
     },
     0, "Bridge cannot support unit"},
    {"ford", KitInfantry0, RiverBank, D::Down,
     [](Control& e, Counter& c, HexPair) {
         SideAt(e, 4, 1, D::Down, FeatureFord);
         c.flags |= CounterTravel;
     },
     1, ""},
    {"stream", KitInfantry0, Open, D::Up,
     [](Control& e, Counter&, HexPair) { SideAt(e, 3, 3, D::Up, FeatureStream); }, 4, ""},
    {"cliff", KitInfantry0, Open, D::Up,
     [](Control& e, Counter&, HexPair) { SideAt(e, 3, 3, D::Up, FeatureCliff); }, 0,
     "Unit is blocked by hexside"},
    {"a climber pays its allowance for a cliff", KitInfantry0, Open, D::Up,
     [](Control& e, Counter& c, HexPair) {
         SideAt(e, 3, 3, D::Up, FeatureCliff);
         // With this bit set on the unit, the cliff that refused the row above gets a price: 2 for
         // the ground and 24 for the cliff, 26 in all.
         c.unit->flags |= 0x10000;
     },
     2 + 24, ""},
    {"anti-tank ditch", KitInfantry0, Open, D::Up,
     [](Control& e, Counter&, HexPair) { e.SetTankDitch(3, 3, D::Up); }, 0,
     "Unit cannot cross Anti-Tank Ditch"},
    {"climbing", KitInfantry0, Open, D::Up,
     [](Control& e, Counter&, HexPair to) {
         // A hex's level is an index into the table of elevations. Level 1 is put 100 above level
         // 0 whatever level 0 holds, and the rise adds 10 points to the 2 of the ground.
         e.elevations[1] = e.elevations[0] + 100;
         e.HexAt(to.x, to.y).level = 1;
     },
     2 + 10, ""},
    {"impassable", KitInfantry0, Open, D::Up,
     [](Control& e, Counter&, HexPair to) { e.SetHexFlag(to.x, to.y, HexImpassable); }, 0,
     "Cannot move into Impassable hex"},
    {"known obstacles cost the allowance", KitInfantry0, Open, D::Up,
     [](Control& e, Counter&, HexPair to) { e.SetHexFlag(to.x, to.y, HexObstacles); }, 24, ""},
    {"breached obstacles add a quarter", KitInfantry0, Open, D::Up,
     [](Control& e, Counter&, HexPair to) { e.SetHexFlag(to.x, to.y, HexObstacles | HexBreach); }, 2 + 6, ""},
    {"rubble triples", KitInfantry0, Open, D::Up,
     [](Control& e, Counter&, HexPair to) { e.SetHexFlag(to.x, to.y, HexRubble); }, 6, ""},
    {"contamination adds half", KitInfantry0, Open, D::Up,
     [](Control& e, Counter&, HexPair to) { e.SetHexFlag(to.x, to.y, HexPersistentChemical); }, 2 + 12, ""},
    {"congestion", KitInfantry0, Open, D::Up,
     [](Control& e, Counter&, HexPair to) { e.SetHexFlag(to.x, to.y, HexCongestion); }, 24, ""},
    {"a mine clearer pays to clear known mines", KitEngineer0, Open, D::Up,
     [](Control& e, Counter& c, HexPair to) {
         c.unit->flags |= UnitMineClear;
         e.SetHexFlag(to.x, to.y, HexMines2);
         // The mines have to be spotted to count as known, and clearing them then adds 8 to the
         // clear cost.
         e.spotted[0](to.x, to.y) = 1;
     },
     2 + 8, ""},
    {"a helicopter flies over water for 4", KitHelicopter0, {7, 3}, D(7, 3, 8, 3), Travel, 4, ""},
    {"a landed helicopter", KitHelicopter0, Open, D::Up, Nothing, 0,
     "Helicopters must be in Travel Mode to move"},
    {"rail", KitArmour0, Open, D::Up,
     [](Control& e, Counter& c, HexPair) {
         SideAt(e, 3, 3, D::Up, FeatureRail);
         // Rail movement needs both the line on the hexside and the counter's rail mode. The next
         // row drops the line and is refused.
         c.flags |= CounterRail | CounterTravel;
     },
     1, ""},
    {"rail mode off the line", KitArmour0, Open, D::Up,
     [](Control&, Counter& c, HexPair) { c.flags |= CounterRail; }, 0,
     "Valid rail line does not exist in selected direction"},
    {"rail cut", KitArmour0, Open, D::Up,
     [](Control& e, Counter& c, HexPair to) {
         SideAt(e, 3, 3, D::Up, FeatureRail);
         // The cut lies in the destination hex. The rail on the hexside is intact, so this reaches
         // the damage check and not the one for a missing line.
         e.SetHexFlag(to.x, to.y, HexRailCut);
         c.flags |= CounterRail;
     },
     0, "Rail line has been damaged"},
    {"fixed", KitInfantry0, Open, D::Up, [](Control&, Counter& c, HexPair) { c.flags |= CounterFixed; }, 0,
     "Fixed unit cannot move"},
    {"plotted artillery", KitArtillery0, Open, D::Up,
     [](Control&, Counter& c, HexPair) { c.flags |= CounterPlotted | CounterTravel; }, 0,
     "Artillery with plotted firing orders cannot move"},
    {"towed gun outside travel mode", KitAntiTank1, Open, D::Up,
     [](Control& e, Counter&, HexPair) { e.side = 1; }, 0, "Unit must be in Travel Mode to move"},
    {"a broken unit does not close on a spotted enemy", KitInfantry0, Open, D::Up,
     [](Control& e, Counter& c, HexPair) {
         c.flags |= CounterBroken;
         // The enemy stands three hexes up the column and the step brings the unit to two, so it
         // closes in without becoming adjacent. The enemy has to be marked spotted for the rule to
         // apply.
         Place(e, KitInfantry1, 3, 0);
         e.spotted[0](3, 0) = 1;
     },
     0, "Broken units cannot move closer to enemy units"},
    {"a disrupted unit closing on a spotted enemy pays three times in the WWI era", KitInfantry0, Open, D::Up,
     [](Control& e, Counter& c, HexPair) {
         SetTitleEra(2);
         // The same approach as the broken unit's, but disruption in this era raises the price
         // instead of refusing: three times 2 is 6.
         c.flags |= CounterDisrupted;
         Place(e, KitInfantry1, 3, 0);
         e.spotted[0](3, 0) = 1;
     },
     3 * 2, ""},
    {"a one-way cliff on the destination's side", KitInfantry0, Open, D::Up,
     [](Control& e, Counter&, HexPair to) { e.HexAt(to.x, to.y).features[FeatureCliff] |= D::Down; }, 0,
     "Unit is blocked by hexside"},
    {"ZOC multiplier between spotted enemy zones", KitInfantry0, Open, D::Up,
     [](Control& e, Counter&, HexPair) {
         HexPair enemy;
         // The neighbour at Up Right touches both the start hex and the hex at Up, so one enemy
         // puts both ends of the step in its zone.
         e.Adjacent(D::UpRight, 3, 3, enemy.x, enemy.y);
         Place(e, KitInfantry1, enemy.x, enemy.y);
         e.spotted[0](enemy.x, enemy.y) = 1;
         // The multiplier works on the whole step: 2 times 3 is 6.
         e.pdata.zocMultiplier = 3;
     },
     6, ""},
    {"an unspotted zone costs nothing extra", KitInfantry0, Open, D::Up,
     [](Control& e, Counter&, HexPair) {
         HexPair enemy;
         e.Adjacent(D::UpRight, 3, 3, enemy.x, enemy.y);
         // The same enemy as above but never marked spotted, so the cost stays at 2. A price of 6
         // would tell the player about a unit not yet seen.
         Place(e, KitInfantry1, enemy.x, enemy.y);
         e.pdata.zocMultiplier = 3;
     },
     2, ""},
    {"stacking in a friendly hex", KitInfantry0, Open, D::Up,
     [](Control& e, Counter&, HexPair to) {
         // The 600 points moving in meet 300 already there, and their 900 is over the limit of
         // 700.
         e.pdata.maxStacking = 700;
         Place(e, KitArmour0, to.x, to.y);
     },
     0, "Movement exceeds maximum stacking limitation"},
    // 600 men and 30 vehicles counted ten to one: 900 points fill a limit of exactly 900.
    {"a stack of exactly the limit", KitInfantry0, Open, D::Up,
     [](Control& e, Counter&, HexPair to) {
         e.pdata.maxStacking = 900;
         Place(e, KitArmour0, to.x, to.y);
     },
     2, ""},
    {"one point over the limit", KitInfantry0, Open, D::Up,
     [](Control& e, Counter&, HexPair to) {
         e.pdata.maxStacking = 899;
         Place(e, KitArmour0, to.x, to.y);
     },
     0, "Movement exceeds maximum stacking limitation"},
    {"an empty hex is never over-stacked here", KitInfantry0, Open, D::Up,
     [](Control& e, Counter&, HexPair) { e.pdata.maxStacking = 100; }, 2, ""},
    {"no speed", KitInfantry0, Open, D::Up,
     [](Control&, Counter& c, HexPair) {
         // Both the zero speed and the fixed flag would stop the unit. The expected text shows
         // that speed is tested first.
         c.unit->speed = 0;
         c.flags |= CounterFixed;
     },
     0, "Unit is not capable of movement"},
    {"an engineer at bridge work", KitEngineer0, Open, D::Up,
     [](Control&, Counter& c, HexPair) { c.flags |= CounterPlotted; }, 0,
     "Units building or maintaining bridge cannot move away from bridge"},
    {"a laid bridge holds its builder", KitEngineer0, Open, D::Up,
     [](Control&, Counter& c, HexPair) {
         c.flags |= CounterHasBridge;
         // The bridge faces Down and the step goes Up, so the builder would be leaving it. The row
         // below keeps the facing given by Place and may move.
         c.facing = D::Down;
     },
     0, "Units building or maintaining bridge cannot move away from bridge"},
    {"a builder may cross its own bridge", KitEngineer0, Open, D::Up,
     [](Control&, Counter& c, HexPair) { c.flags |= CounterHasBridge; }, 2, ""},
    {"heavy artillery on rails", KitArtillery0, Open, D::Up,
     [](Control&, Counter& c, HexPair) {
         // Changing the type and mobility makes the placed gun one that moves by rail alone;
         // without CounterRail it is refused even on clear ground.
         c.unit->type = TypeHART;
         c.unit->mobility = MobilityRL;
     },
     0, "Unit must be in Rail Mode to move"},
    {"rail stacking in the destination", KitArmour0, Open, D::Up,
     [](Control& e, Counter& c, HexPair to) {
         SideAt(e, 3, 3, D::Up, FeatureRail);
         c.flags |= CounterRail | CounterTravel;
         Place(e, KitEngineer0, to.x, to.y).flags |= CounterRail | CounterTravel;
         // The limit is worked out after the engineer is placed, so that its points are counted,
         // and comes to one less than the two counters need together.
         e.pdata.maxRoad = e.HexRailPoints(to.x, to.y) + Count::StackingPoints(c) - 1;
     },
     0, "Stacking in destination hex exceeds rail capacity"},
    {"rail stacking up to the road limit", KitArmour0, Open, D::Up,
     [](Control& e, Counter& c, HexPair to) {
         SideAt(e, 3, 3, D::Up, FeatureRail);
         c.flags |= CounterRail | CounterTravel;
         Place(e, KitEngineer0, to.x, to.y).flags |= CounterRail | CounterTravel;
         // One point more than in the row above, and the step is allowed: a hex may be filled to
         // exactly the limit.
         e.pdata.maxRoad = e.HexRailPoints(to.x, to.y) + Count::StackingPoints(c);
     },
     1, ""},
    {"combined units on a ferry", KitInfantry0, RiverBank, D::Down,
     [](Control& e, Counter& c, HexPair) {
         c.flags |= CounterTravel | CounterCombined;
         // The counter carries an attached unit as well as the flag. The count stays 1, so the
         // refusal is for being combined and not for moving two counters.
         ListAppend(c.attached, KitUnitItem(e, KitEngineer0));
         e.SetFerry(4, 1, D::Down);
     },
     0, "Combined units cannot use Ferry"},
    {"a warship beside the coast", KitArmour0, {8, 3}, D::Down,
     [](Control&, Counter& c, HexPair) {
         // Place puts an ordinary armour counter on the water hex, and only afterwards is its unit
         // turned into a ship.
         c.unit->type = TypeDES;
         c.unit->mobility = MobilityNAV;
     },
     0, "Ships cannot move adjacent to ground hexes"},
    {"out of ground it cannot stand on", KitInfantry0, {8, 3}, D(8, 3, 7, 3), Nothing, 0,
     "Unit cannot move from terrain"},
    {"into ground it cannot enter", KitInfantry0, {7, 3}, D(7, 3, 8, 3), Nothing, 0,
     "Unit is blocked by terrain"},
    {"a ditch is a wall in the WWI era", KitInfantry0, Open, D::Up,
     [](Control& e, Counter&, HexPair) {
         // In this era the hexside that refused as an anti-tank ditch still refuses, but the text
         // calls it a wall.
         SetTitleEra(2);
         e.SetTankDitch(3, 3, D::Up);
     },
     0, "Unit cannot cross Wall"},
};

class StepCostTest : public MoveFixture, public ::testing::WithParamInterface<StepCase> {};

// Runs one row. The order matters: the counter must exist before setup can change it, and the
// points are counted only once setup is done.
TEST_P(StepCostTest, CostOrRefusal) {
    const StepCase& step = GetParam();
    Counter& counter = Place(*engine, step.unit, step.from.x, step.from.y);
    const HexPair to = Next(step.from.x, step.from.y, step.direction);
    step.setup(*engine, counter, to);
    int first[1] = {1};
    // MoveCost is handed the selection's stacking points by its caller. Setup may have changed the
    // counter's flags or unit, so points counted earlier could be out of date.
    const int points = engine->SelectedPoints(step.from.x, step.from.y, first, 1);
    const int railPoints = engine->SelectedRailPoints(step.from.x, step.from.y, first, 1);
    // A step that is allowed must leave this text empty, so anything left from the lines above has
    // to be cleared first.
    engine->refusalText = "";
    const int cost =
        engine->MoveCost(counter, step.from.x, step.from.y, to.x, to.y, step.count, points, railPoints);
    EXPECT_EQ(cost, step.cost);
    EXPECT_STREQ(engine->refusalText, step.refusal);
}

// GoogleTest accepts only letters, digits and underscores in these names, so "anti-tank ditch"
// becomes "anti_tank_ditch". Names must also be unique after the change: two rows that differ only
// in punctuation would clash.
std::string CaseName(const ::testing::TestParamInfo<StepCase>& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Steps, StepCostTest, ::testing::ValuesIn(Cases), CaseName);

// The stack check refuses in its order; the per-unit check gives the allowance rules.
class StackCheckTest : public MoveFixture {
protected:
    // Runs the stack check on the first count positions and returns the refusal, empty when the
    // move is allowed. It also checks on each call that the returned bool and the text agree.
    std::string Check(int x1, int y1, int x2, int y2, int count) {
        int positions[2] = {1, 2};
        engine->refusalText = "";
        const bool allowed = engine->StackMoveCheck(x1, y1, x2, y2, positions, count);
        EXPECT_EQ(allowed, engine->refusalText.Length() == 0);
        return engine->refusalText.c_str();
    }
};

TEST_F(StackCheckTest, RefusalsInOrder) {
    Place(*engine, KitInfantry0, 3, 3);
    Place(*engine, KitArmour0, 3, 3);
    const HexPair up = Next(3, 3, D::Up);
    EXPECT_EQ(Check(3, 3, up.x, up.y, 0), "No units have been selected to move");
    // The stack belongs to side 0, so changing the side to move makes it foreign. It is set back
    // before the next check.
    engine->side = 1;
    EXPECT_EQ(Check(3, 3, up.x, up.y, 2), "Cannot move units from other side");
    engine->side = 0;
    // The target is two hexes up the same column.
    EXPECT_EQ(Check(3, 3, 3, 1, 2), "Cannot move units to non-adjacent hex");
    Place(*engine, KitInfantry1, up.x, up.y);
    EXPECT_EQ(Check(3, 3, up.x, up.y, 2), "Cannot move into hex containing enemy units");
    // Two enemy zones: the enemy at Up covers (3, 3) and its Up Right neighbour.
    const HexPair right = Next(3, 3, D::UpRight);
    engine->optionFlags |= OptionLockingZOC;
    // The lock applies although nothing here marks the enemy as spotted, unlike the zone
    // multiplier in the cost table.
    EXPECT_EQ(Check(3, 3, right.x, right.y, 2), "Cannot move units from enemy ZOC to enemy ZOC");
    engine->optionFlags &= ~OptionLockingZOC;
    EXPECT_EQ(Check(3, 3, right.x, right.y, 2), "");
    // Both counters together make 900 points and are refused, while the infantry alone makes 600
    // and passes.
    engine->pdata.maxStacking = 800;
    EXPECT_EQ(Check(3, 3, right.x, right.y, 2), "Movement exceeds maximum stacking limitation");
    EXPECT_EQ(Check(3, 3, right.x, right.y, 1), "");
}

// The moving stack's own points against "Max Stacking", into an empty hex that never tests them: 600
// men count 600, 30 vehicles ten to one 300.
TEST_F(StackCheckTest, AStackOfExactlyTheLimitMovesAndOnePointMoreDoesNot) {
    struct Row {
        const char* name;
        int limit;
        int count;
        const char* refusal;
    };
    const Row rows[] = {
        {"infantry and armour at the limit", 900, 2, ""},
        {"infantry and armour a point over", 899, 2, "Movement exceeds maximum stacking limitation"},
        {"infantry alone at the limit", 600, 1, ""},
        {"infantry alone a point over", 599, 1, "Movement exceeds maximum stacking limitation"},
    };
    Place(*engine, KitInfantry0, 3, 3);
    Place(*engine, KitArmour0, 3, 3);
    const HexPair up = Next(3, 3, D::Up);
    // A counter in the destination would add its own points, and the rows would then test the
    // limit of that hex rather than the moving stack's.
    ASSERT_EQ(nullptr, engine->stacks(up.x, up.y).head);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one engine and differ in the limit and the count. This works because the
        // check only answers and leaves the stack where it is.
        engine->pdata.maxStacking = row.limit;
        EXPECT_EQ(Check(3, 3, up.x, up.y, row.count), row.refusal);
    }
}

TEST_F(StackCheckTest, AllowanceRules) {
    Counter& infantry = Place(*engine, KitInfantry0, 5, 4);
    // The price of 40 is above the whole allowance of 24. It passes with nothing moved and fails
    // once a single point is spent.
    engine->pdata.moveCost[TerrainForest][MobilityFT] = 40;
    EXPECT_EQ(Check(5, 4, 5, 5, 1), "") << "a first step is always possible";
    infantry.moved = 1;
    EXPECT_EQ(Check(5, 4, 5, 5, 1), "Movement allowance exceeded");

    const HexPair up = Next(5, 4, D::Up);
    infantry.flags2 |= CounterPatrolling;
    // The step needs 2 plus 12 for the patrol: 10 + 14 is exactly 24 and passes, 11 + 14 is 25 and
    // does not.
    infantry.moved = 10;
    EXPECT_EQ(Check(5, 4, up.x, up.y, 1), "") << "2 + half of 24 after 10";
    infantry.moved = 11;
    EXPECT_EQ(Check(5, 4, up.x, up.y, 1), "Movement allowance exceeded");

    infantry.flags2 = 0;
    // With nothing moved, the rule for a first step could apply again, so the refusal below shows
    // that saving costs overrides it.
    infantry.moved = 0;
    infantry.flags |= CounterSaveCosts;
    // The price of 20 is within the allowance of 24, but the 4 points left do not cover the firing
    // reserve.
    engine->pdata.moveCost[TerrainForest][MobilityFT] = 20;
    EXPECT_EQ(Check(5, 4, 5, 5, 1), "Movement allowance exceeded") << "saving costs keeps the firing reserve";

    engine->optionFlags |= OptionManualDefensiveFire;
    engine->phase = 1;
    EXPECT_EQ(Check(5, 4, up.x, up.y, 1), "Cannot move units unless in Movement Phase");
}

TEST_F(StackCheckTest, FightingNeedsEnterableGround) {
    Counter& armour = Place(*engine, KitArmour0, 3, 3);
    EXPECT_TRUE(engine->CanFightIn(armour, 3, 3));
    // The hex asked about need not be the one the counter stands in.
    EXPECT_FALSE(engine->CanFightIn(armour, 8, 3)) << "water";
    armour.flags |= CounterTravel;
    EXPECT_FALSE(engine->CanFightIn(armour, 3, 3));
    Counter& helicopter = Place(*engine, KitHelicopter0, 4, 4);
    helicopter.flags |= CounterTravel;
    // Travel mode has the opposite effect on a helicopter: it may fight, and even over water,
    // while the armour lost the ability in its own hex.
    EXPECT_TRUE(engine->CanFightIn(helicopter, 8, 3));
}

// The road term of a step by the hexside it crosses, each row of the cost table distinct and the ground's
// percentage at 200, so that a bridge priced by the wrong road, a scaled primary road or a forgotten
// stream shows.
TEST_F(StackCheckTest, RoadCostByHexsideFeature) {
    Pdata& p = engine->pdata;
    const int column = MobilityFT;
    // The rows for hexside features follow the terrain rows in the cost table, hence the offset.
    const auto set = [&](int feature, int value) { p.moveCost[Pdata::Terrains + feature][column] = value; };
    set(FeatureTrail, 7);
    set(FeatureSecondary, 5);
    set(FeaturePrimary, 3);
    set(FeatureRail, 4);
    set(FeatureStream, 11);
    set(FeatureFord, 13);
    for (int condition = 0; condition < Pdata::Conditions; ++condition)
        p.moveMod[condition][column] = 200;
    struct Row {
        const char* name;
        std::vector<int> features;
        bool travel;
        int condition;
        int cost;
    };
    // The percentage applies to the road term alone: a secondary road of 5 becomes 10, while the
    // stream's 11 and the ford's 13 are added as they stand. A heavy bridge takes the primary
    // road's 3 but is scaled to 6, whereas the road itself stays at 3.
    const Row rows[] = {
        {"light bridge: trail, scaled", {FeatureLtBridge}, true, ConditionNormal, 14},
        {"medium bridge: secondary, scaled", {FeatureMedBridge}, true, ConditionNormal, 10},
        {"heavy bridge: primary, scaled", {FeatureHvyBridge}, true, ConditionNormal, 6},
        {"trail, scaled", {FeatureTrail}, true, ConditionNormal, 14},
        {"secondary, scaled", {FeatureSecondary}, true, ConditionNormal, 10},
        {"primary, unscaled", {FeaturePrimary}, true, ConditionNormal, 3},
        {"rail, scaled", {FeatureRail}, true, ConditionNormal, 8},
        {"no road", {}, true, ConditionNormal, 0},
        {"road across an unbridged stream pays the stream",
         {FeatureSecondary, FeatureStream},
         true,
         ConditionNormal,
         10 + 11},
        {"a usable bridge spares the stream", {FeatureHvyBridge, FeatureStream}, true, ConditionNormal, 6},
        {"out of travel mode the bridge is no crossing",
         {FeatureHvyBridge, FeatureStream},
         false,
         ConditionNormal,
         6 + 11},
        {"ford adds its row", {FeatureFord}, true, ConditionNormal, 13},
        {"snow hides the trail", {FeatureTrail}, true, ConditionSnow, 0},
        {"frost hides the stream", {FeatureSecondary, FeatureStream}, true, ConditionFrozen, 10},
    };
    Counter& infantry = Place(*engine, KitInfantry0, 3, 3);
    const HexPair up = Next(3, 3, D::Up);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // SideAt writes to both hexes, so both are cleared; otherwise features of the previous row
        // would be priced again.
        for (int f = 0; f < Pdata::Features; ++f) {
            engine->HexAt(3, 3).features[f] = 0;
            engine->HexAt(up.x, up.y).features[f] = 0;
        }
        for (int feature : row.features)
            SideAt(*engine, 3, 3, D::Up, feature);
        engine->condition = row.condition;
        // The flags are replaced as a whole, so travel mode from one row does not carry over into
        // the next.
        infantry.flags = row.travel ? uint32_t{CounterTravel} : 0u;
        EXPECT_EQ(engine->RoadCost(infantry, 3, 3, up.x, up.y), row.cost);
    }
    // A ford entry of 0 takes the stream's.
    set(FeatureFord, 0);
    // The last row left the ground frozen, and frost removes the stream's cost that is expected
    // below.
    engine->condition = ConditionNormal;
    for (int f = 0; f < Pdata::Features; ++f)
        engine->HexAt(3, 3).features[f] = 0;
    SideAt(*engine, 3, 3, D::Up, FeatureFord);
    EXPECT_EQ(engine->RoadCost(infantry, 3, 3, up.x, up.y), 11);
}

} // namespace
