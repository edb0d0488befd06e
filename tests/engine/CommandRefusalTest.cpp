// The refusals of the engineer and unit commands in the order the checks run: one row per refusal,
// each on a fresh engine, where a row also breaks a later check to show which comes first.
#include "MoveSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace move_test;
using D = DirectionSet;

using Command = std::function<CharString(Control&, int x, int y, const int* positions, int count)>;

// An empty refusal means the command must accept the unit. The change runs after the unit is
// placed, so it can alter both the engine and the counter. A count of 0 stands for an empty
// selection; rows that leave it out select the one unit.
struct Row {
    const char* name;
    int unitId;
    std::function<void(Control&, Counter&)> change;
    const char* refusal;
    int count = 1;
};

// The tests list rows of one broken condition, or of two when the order of checks matters, and
// hand them to Check with a command wrapped to a common signature. The title era is set by a free
// function rather than on the engine, so a new engine does not reset it.
class CommandRefusalTest : public MoveFixture {
protected:
    void TearDown() override {
        // Some rows set the era to 2, which would otherwise carry over into whatever test runs
        // next.
        SetTitleEra(0);
        MoveFixture::TearDown();
    }

    // Each row: a fresh engine in side 0's Movement phase, the row's unit alone at (x, y), the row's
    // change, then the command on that unit.
    void Check(const std::vector<Row>& rows, int x, int y, const Command& command,
               const std::function<void(Control&)>& ground = nullptr) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            // The previous row may have changed the era, so it is put back before the new engine
            // and kit are built.
            SetTitleEra(0);
            engine = std::make_unique<Control>();
            BuildKit(*engine);
            UseKitMoveCosts(engine->pdata);
            UseNeutralAssaultGround(*engine);
            // The ground is prepared before the unit is placed and before the row's change, so a
            // row can undo it. The row without a ferry, for example, removes the ferry that the
            // ground step put there.
            if (ground)
                ground(*engine);
            Counter& counter = Place(*engine, row.unitId, x, y);
            row.change(*engine, counter);
            // Positions count from 1, and the row's unit is the only one in its hex. With a count
            // of 0 the same array is passed but no entry of it is selected.
            const int positions[1] = {1};
            EXPECT_STREQ(command(*engine, x, y, positions, row.count), row.refusal);
        }
    }
};

// The option is added with an or, so options that a row has already switched on stay in force.
void InAssault(Control& e) {
    e.optionFlags |= OptionManualDefensiveFire;
    e.phase = AssaultPhase;
}

// Most tests use this as their phase outside Movement. Rows that call it after setting another
// option keep that option, since only one option bit is added.
void InDefensiveFire(Control& e) {
    e.optionFlags |= OptionManualDefensiveFire;
    e.phase = DefensiveFirePhase;
}

// Used where the kit unit, the count or the untouched position alone decides the result.
void Nothing(Control&, Counter&) {}

// The rows walk through the hex, the ground, the kind of unit, its state and then the bunker
// rules. In a trench the next work is a bunker, so the last group starts from HexTrench and needs
// a bunkerProb above 0 and an engineer that does not lay bridges.
TEST_F(CommandRefusalTest, DiggingIn) {
    // Gives the supply unit and the headquarters a second fault, which shows that their own
    // refusals come before the one for demolition units.
    const auto demolition = [](Control&, Counter& c) { c.unit->flags |= UnitDemolition; };
    const std::vector<Row> rows = {
        {"outside the Movement phase", KitInfantry0,
         [](Control& e, Counter&) {
             InDefensiveFire(e);
             // Frozen ground would be refused too, so the reply shows that the phase is tested
             // first.
             e.condition = ConditionFrozen;
         },
         "Unit can only change Digging-In in Movement Phase"},
        {"nothing selected", KitInfantry0, Nothing, "No units have been selected to change Digging-In", 0},
        {"other side", KitInfantry1, Nothing, "Cannot change Digging-In of units from other side"},
        {"fort", KitInfantry0,
         [](Control& e, Counter&) {
             e.SetHexFlag(3, 3, HexFort);
             // The fort is reported although the ground is frozen, so fortifications are tested
             // before the weather.
             e.condition = ConditionFrozen;
         },
         "Cannot initiate Digging-In in hex with fortifications"},
        {"pillbox", KitInfantry0, [](Control& e, Counter&) { e.SetHexFlag(3, 3, HexPillbox); },
         "Cannot initiate Digging-In in hex with fortifications"},
        {"bunker", KitInfantry0, [](Control& e, Counter&) { e.SetHexFlag(3, 3, HexBunker); },
         "Cannot initiate Digging-In in hex with fortifications"},
        {"vacated bunker, frozen ground", KitInfantry0,
         [](Control& e, Counter& c) {
             // HexVacated lifts the bar that a bunker otherwise sets, so the checks go on to the
             // frozen ground. The naval mobility would be refused as a ship, but only after that.
             e.SetHexFlag(3, 3, HexBunker | HexVacated);
             e.condition = ConditionFrozen;
             c.unit->mobility = MobilityNAV;
         },
         "Cannot initiate Digging-In under Frozen Conditions"},
        {"ship", KitInfantry0,
         [](Control&, Counter& c) {
             c.unit->mobility = MobilityNAV;
             // The unit is both a ship and a supply unit, and the ship refusal wins.
             c.unit->type = TypeSUP;
         },
         "Ships cannot initiate Digging-In"},
        {"supply unit", KitSupply0, demolition, "Supply Units cannot initiate Digging-In"},
        {"headquarters", KitDivHQ0, demolition, "Head-Quarters cannot initiate Digging-In"},
        {"demolition unit", KitInfantry0,
         [](Control&, Counter& c) {
             c.unit->flags |= UnitDemolition;
             // The plotted flag alone would give the bridge work refusal, which comes after the
             // one for demolition units. The next row pairs it with travel mode to place that
             // check in turn.
             c.flags |= CounterPlotted;
         },
         "Demolition Units cannot initiate Digging-In"},
        {"bridge work", KitInfantry0, [](Control&, Counter& c) { c.flags |= CounterPlotted | CounterTravel; },
         "Units making bridge cannot initiate Digging-In"},
        {"travel mode", KitInfantry0,
         [](Control&, Counter& c) { c.flags |= CounterTravel | CounterDisrupted; },
         "Units in Travel or Rail Mode cannot initiate Digging-In"},
        {"rail mode", KitInfantry0, [](Control&, Counter& c) { c.flags |= CounterRail; },
         "Units in Travel or Rail Mode cannot initiate Digging-In"},
        {"disrupted", KitInfantry0,
         [](Control&, Counter& c) {
             c.flags |= CounterDisrupted;
             // The unit has also moved, yet its disruption is reported first.
             c.moved = 1;
         },
         "Units which are Disrupted or Broken cannot initiate Digging-In"},
        {"broken", KitInfantry0, [](Control&, Counter& c) { c.flags |= CounterBroken; },
         "Units which are Disrupted or Broken cannot initiate Digging-In"},
        {"moved", KitInfantry0,
         [](Control& e, Counter& c) {
             c.moved = 1;
             // Mines would be refused as well, so this places the check for movement ahead of the
             // one for mines.
             e.SetHexFlag(3, 3, HexMines1);
         },
         "Units which have moved or fired cannot initiate Digging-In"},
        {"mines", KitInfantry0,
         [](Control& e, Counter&) {
             // The trench with a bunkerProb of 0 would lead to the refusal about bunkers, so mines
             // and obstacles must be tested before the bunker rules.
             e.SetHexFlag(3, 3, HexMines3 | HexTrench);
             e.pdata.bunkerProb = 0.0;
         },
         "Cannot initiate Diggging-In in hex with mines or obstacles"},
        {"obstacles", KitInfantry0, [](Control& e, Counter&) { e.SetHexFlag(3, 3, HexObstacles); },
         "Cannot initiate Diggging-In in hex with mines or obstacles"},
        {"bunker not allowed", KitEngineer0,
         [](Control& e, Counter&) {
             e.SetHexFlag(3, 3, HexTrench);
             // An engineer is used so that only the scenario's zero probability can stop the
             // bunker.
             e.pdata.bunkerProb = 0.0;
         },
         "Bunkers cannot be made in this scenario"},
        {"bunker by infantry", KitInfantry0,
         [](Control& e, Counter&) {
             e.SetHexFlag(3, 3, HexTrench);
             e.pdata.bunkerProb = 0.5;
         },
         "Only non-bridge engineers can build bunkers"},
        {"bunker by a bridge layer", KitEngineer0,
         [](Control& e, Counter& c) {
             e.SetHexFlag(3, 3, HexTrench);
             e.pdata.bunkerProb = 0.5;
             // The unit starts as the kit engineer that may build a bunker in the next row; the
             // bridge flag together with tracked mobility is what bars it here.
             c.unit->mobility = MobilityTRK;
             c.unit->flags |= UnitBridgeEngineer;
         },
         "Only non-bridge engineers can build bunkers"},
        {"bunker by an engineer", KitEngineer0,
         [](Control& e, Counter&) {
             e.SetHexFlag(3, 3, HexTrench);
             e.pdata.bunkerProb = 0.5;
         },
         ""},
        {"already digging in stops", KitInfantry0,
         [](Control& e, Counter& c) {
             // A unit that is already digging in is being told to stop, so the frozen ground that
             // prevents a start does not matter.
             c.flags |= CounterDiggingIn;
             e.condition = ConditionFrozen;
         },
         ""},
        {"good", KitInfantry0, Nothing, ""},
    };
    Check(rows, 3, 3, [](Control& e, int x, int y, const int* p, int n) { return e.DigInCmd(x, y, p, n); });
}

// The selection and the side are tested before the phase here, unlike for digging in. The infantry
// row gets an empty reply even on frozen ground, so the ground check applies to engineers; an
// empty reply there means only that nothing was refused, not that mines are laid.
TEST_F(CommandRefusalTest, LayingMines) {
    const std::vector<Row> rows = {
        {"nothing selected", KitEngineer0, [](Control& e, Counter&) { InDefensiveFire(e); },
         "No units have been selected for Laying Mines", 0},
        {"other side before the phase", KitInfantry1, [](Control& e, Counter&) { InDefensiveFire(e); },
         "Cannot change units from other side"},
        {"outside the Movement phase", KitEngineer0,
         [](Control& e, Counter&) {
             InDefensiveFire(e);
             // This era forbids mines by itself, as the next row shows, so the phase must be
             // tested before the era.
             SetTitleEra(2);
         },
         "Unit can only change Laying Mines in Movement Phase"},
        {"first world war", KitEngineer0, [](Control&, Counter&) { SetTitleEra(2); },
         "Mine laying not allowed"},
        {"frozen ground", KitEngineer0,
         [](Control& e, Counter&) {
             e.condition = ConditionFrozen;
             // The mines in the hex would be refused too, which puts the frozen ground ahead of
             // the existing minefield.
             e.SetHexFlag(3, 3, HexMines1);
         },
         "Cannot initiate Laying Mines under Frozen Conditions"},
        {"existing minefield", KitEngineer0,
         [](Control& e, Counter& c) {
             // Obstacles alone count as an existing minefield for this command. The moved unit
             // shows that the hex is tested before the unit's own movement.
             e.SetHexFlag(3, 3, HexObstacles);
             c.moved = 1;
         },
         "Cannot lay mines in existing minefield"},
        {"moved", KitEngineer0,
         [](Control&, Counter& c) {
             c.moved = 1;
             // Tracked mobility with the bridge flag makes a bridge layer, which has its own
             // refusal later; having moved is reported first.
             c.unit->mobility = MobilityTRK;
             c.unit->flags |= UnitBridgeEngineer;
         },
         "Units which have moved or fired cannot initiate Laying Mines"},
        {"bridge layer", KitEngineer0,
         [](Control&, Counter& c) {
             c.unit->mobility = MobilityTRK;
             c.unit->flags |= UnitBridgeEngineer;
         },
         "Bridge laying units cannot lay mines"},
        {"bridge layer that clears mines", KitEngineer0,
         [](Control&, Counter& c) {
             c.unit->mobility = MobilityTRK;
             // The mine clearing flag lifts the bar on bridge layers, so the same unit as in the
             // row above is accepted.
             c.unit->flags |= UnitBridgeEngineer | UnitMineClear;
         },
         ""},
        {"not an engineer", KitInfantry0, [](Control& e, Counter&) { e.condition = ConditionFrozen; }, ""},
        {"good", KitEngineer0, Nothing, ""},
    };
    Check(rows, 3, 3,
          [](Control& e, int x, int y, const int* p, int n) { return e.LayMinesCmd(x, y, p, n); });
}

// The kit engineer does not have this flag, so rows that must get past the check for bridge
// engineers call this first.
void Engineer(Control&, Counter& c) {
    c.unit->flags |= UnitBridgeEngineer;
}

// The engineer at (4, 1) faces the kit's river on its Down side.
TEST_F(CommandRefusalTest, BridgeOperations) {
    // The river is cleared in both hexes that share the side, so neither of them still shows it.
    // The engineer flag is set as well, leaving the place as the only fault unless a row adds
    // another.
    const auto noRiver = [](Control& e, Counter& c) {
        e.HexAt(4, 1).features[FeatureRiver] = 0;
        e.HexAt(4, 2).features[FeatureRiver] = 0;
        Engineer(e, c);
    };
    const std::vector<Row> rows = {
        {"other side", KitInfantry1, Nothing, "Cannot do bridge operations with units from other side"},
        {"unbuilding on the bridge", KitEngineer0,
         [](Control& e, Counter& c) {
             // The plotted and bridge flags would allow the work to be stopped, as in the next
             // row; the water under the unit is what prevents it.
             e.HexAt(4, 1).terrain = TerrainWater;
             c.flags |= CounterPlotted | CounterHasBridge;
         },
         "Cannot unbuild bridge while on bridge"},
        {"stopping the work", KitEngineer0,
         [](Control&, Counter& c) { c.flags |= CounterPlotted | CounterHasBridge | CounterDisrupted; }, ""},
        {"no bridge left", KitEngineer0,
         [noRiver](Control& e, Counter& c) {
             noRiver(e, c);
             // The river is gone too, so the lost bridge is reported ahead of the lack of a place
             // for one.
             c.flags2 |= CounterNoBridge;
         },
         "Unit does not have a bridge"},
        {"no place for a bridge", KitEngineer0,
         [noRiver](Control& e, Counter& c) {
             noRiver(e, c);
             // Takes back the flag that noRiver has just set. The unit then fails both checks, and
             // the place for the bridge is reported first.
             c.unit->flags &= ~UnitBridgeEngineer;
         },
         "No valid location for bridge exists from current hex"},
        {"not a bridge engineer", KitEngineer0, [](Control&, Counter& c) { c.flags |= CounterDisrupted; },
         "Only bridge engineers can build bridge"},
        {"disrupted", KitEngineer0,
         [](Control& e, Counter& c) {
             Engineer(e, c);
             // Travel mode is refused on its own in a later row, so disruption must be tested
             // before it.
             c.flags |= CounterDisrupted | CounterTravel;
         },
         "Disrupted or Broken units cannot build bridge"},
        {"broken", KitEngineer0,
         [](Control& e, Counter& c) {
             Engineer(e, c);
             c.flags |= CounterBroken;
         },
         "Disrupted or Broken units cannot build bridge"},
        {"travel mode", KitEngineer0,
         [](Control& e, Counter& c) {
             Engineer(e, c);
             c.flags |= CounterTravel;
             // With a movement fault added, the reply shows that travel mode is tested first.
             c.moved = 1;
         },
         "Units in Travel or Rail Mode cannot build bridge"},
        {"rail mode", KitEngineer0,
         [](Control& e, Counter& c) {
             Engineer(e, c);
             c.flags |= CounterRail;
         },
         "Units in Travel or Rail Mode cannot build bridge"},
        {"moved", KitEngineer0,
         [](Control& e, Counter& c) {
             Engineer(e, c);
             // A single point spent is enough to stop an engineer whose mobility was left as the
             // kit gives it; only the tracked layers below are accepted after moving.
             c.moved = 1;
         },
         "Unit does not have enough Movement Points to build Bridge"},
        {"tracked layer with a third left", KitEngineer0,
         [](Control& e, Counter& c) {
             Engineer(e, c);
             c.unit->mobility = MobilityTRK;
             // The allowance is read after the mobility is changed, so that it belongs to the
             // tracked unit. With an allowance of 10, a third is 3 in whole numbers, so moved
             // becomes 7 and exactly 3 points are left, which is enough.
             const int allowance = e.MovementAllowance(c);
             c.moved = allowance - allowance / 3;
         },
         ""},
        {"tracked layer with less than a third left", KitEngineer0,
         [](Control& e, Counter& c) {
             Engineer(e, c);
             c.unit->mobility = MobilityTRK;
             const int allowance = e.MovementAllowance(c);
             // One point more than in the row above: with an allowance of 10, moved is 8 and the 2
             // points left fall short of the required 3.
             c.moved = allowance - allowance / 3 + 1;
         },
         "Unit does not have enough Movement Points to build Bridge"},
        {"good", KitEngineer0, Engineer, ""},
    };
    Check(rows, 4, 1, [](Control& e, int x, int y, const int* p, int n) {
        // The direction must be the side with the river, or the accepted rows would have no place
        // for a bridge.
        return e.BridgeBuildCmd(x, y, p, n, D::Down);
    });
}

// The row on the water has no laid bridge, yet it gets the refusal about standing on the bridge,
// so the terrain is tested before the bridge flag.
TEST_F(CommandRefusalTest, AbandoningABridge) {
    const auto laid = [](Control&, Counter& c) { c.flags |= CounterHasBridge; };
    const std::vector<Row> rows = {
        {"outside the Movement phase", KitEngineer0, [](Control& e, Counter&) { InDefensiveFire(e); },
         "Bridge may only be abandoned in the Movement Phase"},
        {"nothing selected", KitEngineer0, Nothing, "No units have been selected to abandon bridge", 0},
        {"other side", KitInfantry1, Nothing, "Cannot abandon bridge of units from other side"},
        {"on the water", KitEngineer0, [](Control& e, Counter&) { e.HexAt(3, 3).terrain = TerrainWater; },
         "Cannot abandon bridge while on it"},
        {"no bridge laid", KitEngineer0, Nothing, "Unit does not have a built bridge to abandon"},
        {"pontoon", KitEngineer0,
         [laid](Control& e, Counter& c) {
             // Without a laid bridge the row would stop at the check before this one.
             laid(e, c);
             e.HexAt(3, 2).terrain = TerrainWater; // the Up neighbour, which the counter faces
         },
         "Cannot abandon pontoon bridge"},
        {"good", KitEngineer0, laid, ""},
    };
    Check(rows, 3, 3,
          [](Control& e, int x, int y, const int* p, int n) { return e.AbandonBridgeCmd(x, y, p, n); });
}

// Units that fail a condition of their own are passed over, and the command refuses when none is
// left, which is why several rows share one reply. In the first world war era infantry are passed
// over while engineers still qualify.
TEST_F(CommandRefusalTest, DamagingAFerry) {
    // The partisan belongs to side 1, so its row also switches the engine to that side; otherwise
    // the refusal for the other side would come first.
    const std::vector<Row> rows = {
        {"outside the Movement phase", KitEngineer0, [](Control& e, Counter&) { InDefensiveFire(e); },
         "Units can only damage ferry in Movement Phase"},
        {"nothing selected", KitEngineer0, Nothing, "No units have been selected to damage ferry", 0},
        {"other side", KitInfantry1, Nothing, "Cannot damage ferry using units from other side"},
        {"no ferry", KitEngineer0, [](Control& e, Counter&) { e.SetFerry(3, 3, 0); },
         "Can only damage ferry in hex containing ferry"},
        {"partisans", KitPartisan1, [](Control& e, Counter&) { e.side = 1; },
         "No valid units have been selected to damage ferry"},
        {"broken", KitEngineer0, [](Control&, Counter& c) { c.flags |= CounterBroken; },
         "No valid units have been selected to damage ferry"},
        {"digging in", KitEngineer0, [](Control&, Counter& c) { c.flags |= CounterDiggingIn; },
         "No valid units have been selected to damage ferry"},
        {"no movement left", KitEngineer0, [](Control& e, Counter& c) { c.moved = e.MovementAllowance(c); },
         "No valid units have been selected to damage ferry"},
        {"infantry in the first world war", KitInfantry0, [](Control&, Counter&) { SetTitleEra(2); },
         "No valid units have been selected to damage ferry"},
        {"engineers in the first world war", KitEngineer0, [](Control&, Counter&) { SetTitleEra(2); }, ""},
        {"good", KitInfantry0, Nothing, ""},
    };
    // The ferry is put in the hex for each row before its change, so the row without a ferry
    // clears it again with direction 0.
    Check(
        rows, 3, 3,
        [](Control& e, int x, int y, const int* p, int n) { return e.DamageFerryCmd(x, y, p, n); },
        [](Control& e) { e.SetFerry(3, 3, D::Up); });
}

// The hex is tested before the units. A line that is cut counts as no valid line although the rail
// feature is still there, and a plotted unit is passed over, leaving no valid unit.
TEST_F(CommandRefusalTest, DamagingARailLine) {
    const std::vector<Row> rows = {
        {"outside the Movement phase", KitEngineer0, [](Control& e, Counter&) { InDefensiveFire(e); },
         "Units can only damage rail in Movement Phase"},
        {"nothing selected", KitEngineer0, Nothing, "No units have been selected to damage rail", 0},
        {"other side", KitInfantry1, Nothing, "Cannot damage rail using units from other side"},
        {"no rail", KitEngineer0,
         [](Control& e, Counter& c) {
             e.HexAt(3, 3).features[FeatureRail] = 0;
             // Rail mode is refused in a later row, so the reply shows that the line is looked for
             // first.
             c.flags |= CounterRail;
         },
         "Can only damage rail in hex containing valid rail line"},
        {"rail already cut", KitEngineer0, [](Control& e, Counter&) { e.SetHexFlag(3, 3, HexRailCut); },
         "Can only damage rail in hex containing valid rail line"},
        {"a unit in rail mode", KitEngineer0, [](Control&, Counter& c) { c.flags |= CounterRail; },
         "Cannot damage rail in hex with units in Rail Mode"},
        {"plotted", KitEngineer0, [](Control&, Counter& c) { c.flags |= CounterPlotted; },
         "No valid units have been selected to damage rail"},
        {"good", KitEngineer0, Nothing, ""},
    };
    // One rail side is enough for the hex to count as having a line.
    Check(
        rows, 3, 3, [](Control& e, int x, int y, const int* p, int n) { return e.DamageRailCmd(x, y, p, n); },
        [](Control& e) { e.HexAt(3, 3).features[FeatureRail] = D::Up; });
}

// Entering travel mode is allowed in the Movement and Assault phases, but leaving it only in
// Movement. The flag already on the counter decides which way the change goes, so rows about
// leaving set it first. A supply unit is exempt from the rule that a unit needs some speed.
TEST_F(CommandRefusalTest, TravelMode) {
    const auto travel = [](Control&, Counter& c) { c.flags |= CounterTravel; };
    const std::vector<Row> rows = {
        {"defensive fire", KitInfantry0, [](Control& e, Counter&) { InDefensiveFire(e); },
         "Unit can only change Travel Mode in Movement or Assault Phase"},
        {"entering in the assault phase", KitInfantry0, [](Control& e, Counter&) { InAssault(e); }, ""},
        {"leaving in the assault phase", KitInfantry0,
         [travel](Control& e, Counter& c) {
             InAssault(e);
             travel(e, c);
             // The unit is also a ship, so the phase refusal for leaving comes before the one for
             // ships.
             c.unit->mobility = MobilityNAV;
         },
         "Unit can only change Travel Mode in Movement or Assault Phase"},
        {"nothing selected", KitInfantry0, Nothing, "No units have been selected to change Travel Mode", 0},
        {"other side", KitInfantry1, Nothing, "Cannot change Travel Mode of units from other side"},
        {"towed guns over the limit", KitArtillery0,
         [travel](Control& e, Counter& c) {
             travel(e, c);
             // The gun's stacking points exceed 1, so leaving travel mode breaks the limit. The
             // zero speed would be refused later and shows that the limit is tested first.
             e.pdata.maxTowedGuns = 1;
             c.unit->speed = 0;
         },
         "Change from Travel Mode exceeds Towed Gun Limitation"},
        {"towed guns within the limit", KitArtillery0,
         [travel](Control& e, Counter& c) {
             travel(e, c);
             // The limit is set to exactly this unit's points, which shows that reaching it is
             // allowed and only going over it is refused.
             e.pdata.maxTowedGuns = e.StackingPoints(c);
         },
         ""},
        {"ship", KitInfantry0,
         [](Control&, Counter& c) {
             c.unit->mobility = MobilityNAV;
             // Zero speed has a refusal of its own, so ships are sorted out before speed is looked
             // at.
             c.unit->speed = 0;
         },
         "Ships do not have a Travel Mode"},
        {"rail unit", KitArmour0,
         [](Control&, Counter& c) {
             c.unit->mobility = MobilityRL;
             // As with the ship, the kind of unit is reported although its speed is zero.
             c.unit->speed = 0;
         },
         "Rail units do not have a Travel Mode"},
        {"no speed", KitInfantry0, [](Control&, Counter& c) { c.unit->speed = 0; },
         "Units with no movement factor cannot change Travel Mode"},
        {"supply unit without speed", KitSupply0, [](Control&, Counter& c) { c.unit->speed = 0; }, ""},
        {"towed gun without movement left", KitArtillery0,
         [](Control& e, Counter& c) {
             // The whole allowance is spent, leaving nothing for the change. The rail flag on the
             // next line would be refused too, but later.
             c.moved = e.MovementAllowance(c);
             c.flags |= CounterRail;
         },
         "Movement allowance exceeded"},
        {"bridge work", KitEngineer0, [](Control&, Counter& c) { c.flags |= CounterPlotted | CounterRail; },
         "Units building bridge cannot change Travel Mode"},
        {"leaving on ground it cannot enter", KitInfantry0,
         [travel](Control& e, Counter& c) {
             travel(e, c);
             e.HexAt(3, 3).terrain = TerrainWater;
             // Rail mode is the last refusal in this table, and the unsuitable terrain is reported
             // ahead of it.
             c.flags |= CounterRail;
         },
         "Unit cannot deploy in current terrain"},
        {"amphibious under the amphibious rules", KitInfantry0,
         [travel](Control& e, Counter& c) {
             travel(e, c);
             e.HexAt(3, 3).terrain = TerrainWater;
             c.unit->flags |= UnitAmphibious;
             // Both the unit's flag and the option are needed to deploy on water; the next row
             // leaves out the option and is refused.
             e.optionFlags |= OptionAmphibious;
         },
         ""},
        {"amphibious without the amphibious rules", KitInfantry0,
         [travel](Control& e, Counter& c) {
             travel(e, c);
             e.HexAt(3, 3).terrain = TerrainWater;
             c.unit->flags |= UnitAmphibious;
         },
         "Unit cannot deploy in current terrain"},
        {"rail mode", KitInfantry0, [](Control&, Counter& c) { c.flags |= CounterRail; },
         "Unit in Rail Mode cannot change Travel Mode"},
        {"good", KitInfantry0, Nothing, ""},
    };
    Check(rows, 3, 3,
          [](Control& e, int x, int y, const int* p, int n) { return e.TravelModeCmd(x, y, p, n); });
}

// As with travel mode, the flag on the counter decides the direction of the change. Rows about
// leaving rail mode carry the rail flag together with the travel flag, and they skip the capacity
// check.
TEST_F(CommandRefusalTest, RailMode) {
    const std::vector<Row> rows = {
        {"outside the Movement phase", KitInfantry0, [](Control& e, Counter&) { InDefensiveFire(e); },
         "Unit can only change Rail Mode in Movement Phase"},
        {"nothing selected", KitInfantry0, Nothing, "No units have been selected to change Rail Mode", 0},
        {"other side", KitInfantry1, Nothing, "Cannot change Rail Mode of units from other side"},
        {"no rail line", KitInfantry0,
         [](Control& e, Counter&) {
             e.HexAt(3, 3).features[FeatureRail] = 0;
             // This limit is refused as overcrowding in the next row, so the rail line must be
             // tested before the stacking.
             e.pdata.maxStacking = 1;
         },
         "Can only change to Rail Mode in hex containing valid rail line"},
        {"crowded hex", KitInfantry0, [](Control& e, Counter&) { e.pdata.maxStacking = 1; },
         "Stacking exceeded in given hex preventing Rail Mode changes"},
        {"towed guns over the limit", KitArtillery0,
         [](Control& e, Counter& c) {
             c.flags |= CounterRail | CounterTravel;
             e.pdata.maxTowedGuns = 1;
             // The moved unit would exceed its allowance, but the towed gun limit is tested first.
             c.moved = 1;
         },
         "Change from Rail Mode exceeds Towed Gun Limitation"},
        {"armoured train", KitArmour0,
         [](Control&, Counter& c) {
             c.unit->mobility = MobilityRL;
             // Having moved is also a fault, so the reply places armoured trains ahead of the
             // movement check.
             c.moved = 1;
         },
         "Armored Trains cannot change Rail Mode"},
        {"moved", KitInfantry0,
         [](Control&, Counter& c) {
             c.moved = 1;
             // The unit is fixed as well, and its movement is reported first. The two rows after
             // this one chain on in the same way, from fixed to bridge work and from bridge work
             // to broken.
             c.flags |= CounterFixed;
         },
         "Movement allowance exceeded"},
        {"fixed", KitEngineer0, [](Control&, Counter& c) { c.flags |= CounterFixed | CounterPlotted; },
         "Fixed units cannot change Rail Mode"},
        {"bridge work", KitEngineer0, [](Control&, Counter& c) { c.flags |= CounterPlotted | CounterBroken; },
         "Units building bridge cannot change Rail Mode"},
        {"leaving on ground it cannot enter", KitInfantry0,
         [](Control& e, Counter& c) {
             c.flags |= CounterRail | CounterTravel;
             // The rail line is still in the hex, so the earlier check passes and only the water
             // stops the unit from leaving rail mode.
             e.HexAt(3, 3).terrain = TerrainWater;
         },
         "Unit cannot deploy in current terrain"},
        {"broken", KitInfantry0,
         [](Control& e, Counter& c) {
             c.flags |= CounterBroken;
             // With no capacity left the unit would be refused anyway, so a broken unit is turned
             // away before capacity is counted.
             e.pdata.railCapacity[0] = 0;
         },
         "Broken units cannot use Rail Mode"},
        {"no capacity", KitInfantry0, [](Control& e, Counter&) { e.pdata.railCapacity[0] = 0; },
         "Rail capacity exceeded"},
        {"capacity from a supply change", KitInfantry0,
         [](Control& e, Counter&) {
             e.pdata.railCapacity[0] = 0;
             // The capacity in pdata and the engine's own figure count together: 0 plus 1 leaves
             // room for this one unit, while the row above with only the 0 is refused.
             e.railCapacity[0] = 1;
         },
         ""},
        {"leaving frees a place", KitInfantry0,
         [](Control& e, Counter& c) {
             c.flags |= CounterRail | CounterTravel;
             // No capacity is needed to leave rail mode, so a capacity of 0 does not hold the unit
             // there.
             e.pdata.railCapacity[0] = 0;
         },
         ""},
        {"good", KitInfantry0, Nothing, ""},
    };
    // The ground gives the hex a rail line and side 0 a capacity of 1, just enough for the single
    // unit, so a row has only to remove what it tests.
    Check(
        rows, 3, 3, [](Control& e, int x, int y, const int* p, int n) { return e.RailModeCmd(x, y, p, n); },
        [](Control& e) {
            e.HexAt(3, 3).features[FeatureRail] = D::Up;
            e.pdata.railCapacity[0] = 1;
        });
}

// Starting a patrol needs a unit that has not moved at all, while stopping one is allowed until
// more than half the allowance is spent.
TEST_F(CommandRefusalTest, Patrolling) {
    const std::vector<Row> rows = {
        {"outside the Movement phase", KitInfantry0, [](Control& e, Counter&) { InDefensiveFire(e); },
         "Can only change Patrol status in Movement Phase"},
        {"nothing selected", KitInfantry0, Nothing, "No units have been selected to change Patrolling", 0},
        {"other side", KitInfantry1, Nothing, "Cannot change Patrol status of units from other side"},
        {"stopping at half the allowance", KitInfantry0,
         [](Control& e, Counter& c) {
             c.flags2 |= CounterPatrolling;
             // Whole number division rounds the half down: with an allowance of 7, a unit that has
             // spent 3 may stop, and in the next row one that has spent 4 may not.
             c.moved = e.MovementAllowance(c) / 2;
         },
         ""},
        {"stopping beyond half the allowance", KitInfantry0,
         [](Control& e, Counter& c) {
             c.flags2 |= CounterPatrolling;
             c.moved = e.MovementAllowance(c) / 2 + 1;
         },
         "Unit does not have enough Movement Points to change Patrol status"},
        {"not able to patrol", KitInfantry0,
         [](Control&, Counter& c) {
             c.flags |= CounterBroken;
             // Having moved would stop the start too, so the unit's ability to patrol is tested
             // first.
             c.moved = 1;
         },
         "Unit is not capable of Patrolling"},
        {"starting after a move", KitInfantry0, [](Control&, Counter& c) { c.moved = 1; },
         "Unit does not have enough Movement Points to change Patrol status"},
        {"good", KitInfantry0, Nothing, ""},
    };
    Check(rows, 3, 3, [](Control& e, int x, int y, const int* p, int n) { return e.PatrolCmd(x, y, p, n); });
}

TEST_F(CommandRefusalTest, ReconSpotting) {
    // Most rows switch the optional rule on so that they reach the check they are about. An
    // unmanned aircraft needs neither the rule nor a recon unit: the infantry with that flag is
    // accepted with the option off.
    const auto rule = [](Control& e, Counter&) { e.optionFlags |= OptionReconSpotting; };
    const std::vector<Row> rows = {
        {"outside the Movement phase", KitHelicopter0,
         [rule](Control& e, Counter& c) {
             rule(e, c);
             // The rule is on and the unit can spot, which leaves the phase as the only fault.
             InDefensiveFire(e);
         },
         "Can only perform Recon Spotting in Movement Phase"},
        {"nothing selected", KitHelicopter0, rule, "No units have been selected to perform Recon Spotting",
         0},
        {"other side", KitInfantry1, rule, "Cannot perform Recon Spotting using units from other side"},
        {"rule off", KitHelicopter0, Nothing, "Optional Rule Recon Spotting not enabled"},
        {"rule off, an unmanned aircraft", KitInfantry0,
         [](Control&, Counter& c) { c.unit->flags |= UnitUAV; }, ""},
        {"not a recon unit", KitInfantry0,
         [rule](Control& e, Counter& c) {
             rule(e, c);
             // No movement is left either, so the kind of unit is tested before its movement
             // points.
             c.moved = e.MovementAllowance(c);
         },
         "Selected unit is not a Recon unit"},
        {"no movement left", KitHelicopter0,
         [rule](Control& e, Counter& c) {
             rule(e, c);
             c.moved = e.MovementAllowance(c);
         },
         "Unit does not have enough Movement Points to perform Recon Spotting"},
        {"good", KitHelicopter0, rule, ""},
    };
    Check(rows, 3, 3, [](Control& e, int x, int y, const int* p, int n) {
        // The hexes found are dropped, since only the reply is compared here.
        HexPositions found;
        return e.ReconSpotCmd(x, y, p, n, found);
    });
}

// Being plotted stops an engineer from turning but not artillery, because for the engineer it
// means bridge work. The engineer row also shows facing, which is refused on its own further down,
// so bridge work is tested first.
TEST_F(CommandRefusalTest, Turning) {
    const std::vector<Row> rows = {
        {"nothing selected", KitEngineer0, Nothing, "No units have been selected to change facing", 0},
        {"other side", KitInfantry1, Nothing, "Cannot change facing of units from other side"},
        {"engineer at bridge work", KitEngineer0,
         [](Control&, Counter& c) { c.flags |= CounterPlotted | CounterFacing; },
         "Units building or maintaining bridge cannot turn"},
        {"engineer with a laid bridge", KitEngineer0,
         [](Control&, Counter& c) { c.flags |= CounterHasBridge; },
         "Units building or maintaining bridge cannot turn"},
        {"plotted artillery", KitArtillery0, [](Control&, Counter& c) { c.flags |= CounterPlotted; }, ""},
        {"facing shown", KitInfantry0, [](Control&, Counter& c) { c.flags |= CounterFacing; },
         "Units with facing cannot turn"},
        {"good", KitInfantry0, Nothing, ""},
    };
    Check(rows, 3, 3,
          [](Control& e, int x, int y, const int* p, int n) { return e.TurnClockwiseCmd(x, y, p, n); });
    // Both directions must give the same replies. The rows can be used again because Check applies
    // their changes to a new engine and kit each time.
    Check(rows, 3, 3, [](Control& e, int x, int y, const int* p, int n) {
        return e.TurnCounterclockwiseCmd(x, y, p, n);
    });
}

// The stack commands that test only the selection and the side.
TEST_F(CommandRefusalTest, StackCommands) {
    // Holds a command and its two replies. An empty noneSelected means that the command accepts an
    // empty selection without complaint, as to top, to bottom, save costs and on foot do.
    struct StackRow {
        const char* name;
        Command command;
        const char* noneSelected;
        const char* otherSide;
    };
    const StackRow rows[] = {
        {"forward",
         [](Control& e, int x, int y, const int* p, int n) { return e.MoveForwardCmd(x, y, p, n); },
         "No units have been selected to move forward", "Cannot move units from other side forward"},
        {"backward",
         [](Control& e, int x, int y, const int* p, int n) { return e.MoveBackwardCmd(x, y, p, n); },
         "No units have been selected to move backward", "Cannot move units from other side backward"},
        {"combine",
         [](Control& e, int x, int y, const int* p, int n) { return e.CombineCmd(x, y, p, n, false); },
         "No units have been selected to Combine/Breakdown",
         "Cannot Combine/Breakdown units from other side"},
        {"to top", [](Control& e, int x, int y, const int* p, int n) { return e.ToTopCmd(x, y, p, n); }, "",
         "Cannot change units from other side"},
        {"to bottom", [](Control& e, int x, int y, const int* p, int n) { return e.ToBottomCmd(x, y, p, n); },
         "", "Cannot change units from other side"},
        {"save costs",
         [](Control& e, int x, int y, const int* p, int n) { return e.SaveCostsCmd(x, y, p, n); }, "",
         "Cannot change units from other side"},
        {"on foot", [](Control& e, int x, int y, const int* p, int n) { return e.OnFootCmd(x, y, p, n); }, "",
         "Cannot change on-foot mode of units from other side"},
    };
    for (const StackRow& row : rows) {
        // Check adds the name of the inner row to this trace, so a failure shows both the command
        // and the condition.
        SCOPED_TRACE(row.name);
        Check({{"nothing selected", KitInfantry0, Nothing, row.noneSelected, 0},
               {"other side", KitInfantry1, Nothing, row.otherSide}},
              3, 3, row.command);
    }
    // Combining also depends on the size of the unit, so a selected infantry unit of the right
    // side is still refused.
    Check({{"not a company", KitInfantry0, Nothing, "Units cannot be combined"}}, 3, 3,
          [](Control& e, int x, int y, const int* p, int n) { return e.CombineCmd(x, y, p, n, false); });
}

} // namespace
