// Whether units may fire: the order of the unit checks, the hex fire limit, ranges, targets and the
// fire command, which must not turn the units.
#include "EngineKit.h"
#include "UnitItem.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace engine_test;

// Puts a small engine into a known state, asks whether a shot is allowed and compares the refusal
// text word for word. The tests climb from one unit's readiness (CanFire), through one unit
// against a target or a hex (CanAttackUnit, CanTargetHex, CanFireIntoHex), to a selection of units
// (CanGroupFire, FireCmd). The tests share the engine and its refusalText, which has to be cleared
// before a reporting call if an empty text is to mean "allowed". The table tests rebuild the
// engine for each row, so that one row's changes cannot reach the next, and a row may therefore
// alter units and options freely.
class CheckFireTest : public EngineFixture {
protected:
    // The base fixture goes first, then the engine is built, so a test body can place counters at
    // once.
    void SetUp() override {
        EngineFixture::SetUp();
        Fresh();
    }

    // A new kit engine in phased play, side 0 in its Offensive Fire phase.
    void Fresh() {
        // The new engine replaces the previous one. A Counter reference obtained before this call
        // must not be used after it, which is why the table tests call Place only after Fresh.
        engine = std::make_unique<Control>();
        BuildKit(*engine);
        // A plain assignment, so every other option is off. Tests that need one more add it with
        // |=, and the unphased rows set the whole field to 0.
        engine->optionFlags = OptionManualDefensiveFire;
        engine->phase = OffensiveFirePhase;
        engine->side = 0;
    }

    // The verdict of CanFire with reporting; "" when allowed.
    std::string Verdict(const Counter& counter) {
        // Cleared first, so that the text returned can only come from this call.
        engine->refusalText = "";
        const bool allowed = engine->CanFire(counter, true);
        // The boolean and the text have to agree: allowed exactly when no reason was left. EXPECT
        // rather than ASSERT lets the text still be returned for the caller's own comparison.
        EXPECT_EQ(allowed, std::string(engine->refusalText).empty());
        return std::string(engine->refusalText);
    }
};

// One row for CanFire: the unit to place, the change that makes it fail, and the exact refusal,
// with an empty text meaning that it may fire.
struct CanFireCase {
    const char* name;
    int unit;
    // Runs after the unit has been placed and before the later faults are added. Units that are
    // refused for what they are still need an empty lambda, because calling an empty std::function
    // throws.
    std::function<void(Control&, Counter&)> setup;
    const char* text;
    // Also broken and laying mines, the last two checks: the earlier check must still be the one named.
    bool withLaterFaults = true;
};

// Rows that expect to pass must switch withLaterFaults off, or the added broken flag would refuse
// them. The "broken" row sets both flags itself and so fixes the order of the last two checks,
// while "laying mines" has to stand alone to be named.
const CanFireCase CanFireCases[] = {
    {"HQ", KitDivHQ0, [](Control&, Counter&) {}, "HQ units are not capable of firing"},
    {"landed helicopter", KitHelicopter0, [](Control&, Counter&) {},
     "Helicopters cannot fire while on ground"},
    {"side not to move", KitInfantry0, [](Control& e, Counter&) { e.side = 1; },
     "Cannot fire using units from other side"},
    {"rail mode", KitInfantry0, [](Control&, Counter& c) { c.flags |= CounterRail; },
     "Units in Rail Mode cannot fire"},
    {"no attack factors", KitInfantry0, [](Control&, Counter& c) { c.unit->softAttack = 0; },
     "Unit has no attack factors"},
    {"movement phase", KitInfantry0, [](Control& e, Counter&) { e.phase = MovementPhase; },
     "Can only fire during fire phases"},
    {"naval unit in defensive fire", KitInfantry0,
     [](Control& e, Counter& c) {
         // Only the phase and the unit change here. The side stays 0, and the naval refusal is
         // expected, not the one about the other side.
         e.phase = DefensiveFirePhase;
         c.unit->mobility = MobilityNAV;
     },
     "Naval units cannot fire during Defensive Fire Phase"},
    {"siege gun in defensive fire", KitInfantry0,
     [](Control& e, Counter& c) {
         e.phase = DefensiveFirePhase;
         c.unit->type = TypeSG;
     },
     "Siege Guns cannot fire during Defensive Fire Phase"},
    {"fired already", KitInfantry0, [](Control&, Counter& c) { c.flags |= CounterFired; },
     "Unit has already fired this phase"},
    {"no movement left (unphased)", KitInfantry0,
     [](Control& e, Counter& c) {
         // With no options the play is unphased. The unit carries the fired flag and belongs to
         // the side not to move, yet the refusal must be about movement.
         e.optionFlags = 0;
         e.side = 1;
         c.flags |= CounterFired;
         // Spending the full allowance leaves nothing to fire with. This line is what separates
         // the row from the last one in the table, where the same unit may fire again.
         c.moved = e.FullMovement(c);
     },
     "Unit does not have enough Movement Points to fire"},
    {"towed gun in travel mode", KitAntiTank1,
     [](Control& e, Counter& c) {
         // The gun belongs to side 1, so the side to move has to follow it; otherwise the side
         // check would be named before travel mode.
         e.side = 1;
         c.flags |= CounterTravel;
     },
     "Unit cannot fire while in Travel Mode"},
    {"engineer building a bridge", KitEngineer0, [](Control&, Counter& c) { c.flags |= CounterHasBridge; },
     "Units building or maintaining bridge cannot fire"},
    {"deploying", KitInfantry0, [](Control&, Counter& c) { c.flags |= CounterDeploying; },
     "Units deploying from Travel Mode cannot fire"},
    {"artillery low on ammunition", KitArtillery0, [](Control&, Counter& c) { c.flags |= CounterLowAmmo; },
     "Unit with insufficient ammunition cannot fire"},
    {"low ammunition under the option", KitInfantry0,
     [](Control& e, Counter& c) {
         // Infantry is stopped by low ammunition only under this option; a later row has the same
         // flag without the option and fires. The artillery row above needs no option to be
         // refused.
         e.optionFlags |= OptionLowAmmoPreventsFiring;
         c.flags |= CounterLowAmmo;
     },
     "Unit with insufficient ammunition cannot fire"},
    {"broken", KitInfantry0, [](Control&, Counter& c) { c.flags |= CounterBroken | CounterLayingMines; },
     "Broken units cannot fire", false},
    {"laying mines", KitInfantry0, [](Control&, Counter& c) { c.flags |= CounterLayingMines; },
     "Units clearing or laying minefields cannot fire", false},
    {"infantry low on ammunition fires", KitInfantry0,
     [](Control&, Counter& c) { c.flags |= CounterLowAmmo; }, "", false},
    {"unphased: the side not to move fires again", KitInfantry0,
     [](Control& e, Counter& c) {
         e.optionFlags = 0;
         e.side = 1;
         c.flags |= CounterFired;
     },
     "", false},
};

// Checks order as well as wording. A unit with several faults must be refused for the earliest, so
// moving a check behind the broken or minefield check in CanFire changes the text and fails the
// row.
TEST_F(CheckFireTest, CanFireNamesTheFirstFailingCheck) {
    for (const CanFireCase& row : CanFireCases) {
        SCOPED_TRACE(row.name);
        Fresh();
        Counter& counter = Place(*engine, row.unit, 3, 3);
        row.setup(*engine, counter);
        // Added after the row's own setup, and with |= so that flags set there, such as the fired
        // flag, survive.
        if (row.withLaterFaults)
            counter.flags |= CounterBroken | CounterLayingMines;
        EXPECT_EQ(Verdict(counter), row.text);
    }
}

// A headquarters is sure to be refused, so the text would change if the silent call reported.
// Starting from a non-empty text also catches a call that merely clears it.
TEST_F(CheckFireTest, SilentChecksLeaveTheRefusalTextAlone) {
    Counter& hq = Place(*engine, KitDivHQ0, 3, 3);
    engine->refusalText = "earlier";
    EXPECT_FALSE(engine->CanFire(hq, false));
    EXPECT_STREQ(engine->refusalText, "earlier");
}

TEST_F(CheckFireTest, HexFireLimitIsThreeTimesMaxStacking) {
    // The limit becomes 3 * 1600 = 4800. A load of 4500 plus 300 more is exactly 4800 and still
    // allowed; 4501 plus 300 is 4801 and exceeds it.
    engine->pdata.maxStacking = 1600;
    engine->fireLoads(3, 3) = 4500;
    EXPECT_FALSE(engine->ExceedsHexFireLimit(300, 3, 3));
    engine->fireLoads(3, 3) = 4501;
    EXPECT_TRUE(engine->ExceedsHexFireLimit(300, 3, 3));

    // The same border again through the fire command: a unit of strength 300 adds the 300 used
    // above, and the load in the hex is still 4501 from the last check.
    Counter& infantry = Place(*engine, KitInfantry0, 3, 3);
    infantry.strength = 300;
    Place(*engine, KitInfantry1, 3, 2);
    // Units are selected by their number in the hex, counted from 1, and passed as an array with
    // its length.
    const int first = 1;
    EXPECT_STREQ(engine->FireCmd(3, 3, &first, 1, 3, 2, FireNormal),
                 "Fire from current hex exceeds Hex Fire Limitation");
    engine->fireLoads(3, 3) = 4500;
    EXPECT_STREQ(engine->FireCmd(3, 3, &first, 1, 3, 2, FireNormal), "");
}

// The first argument is the distance, the second the limit it breaks. Above the limit the text
// speaks of the maximum, below it of the minimum, and the number is the difference: 6 against 3
// gives 3 hexes. A difference of 1 takes the singular.
TEST_F(CheckFireTest, RangeTextCountsHexes) {
    EXPECT_STREQ(CheckFire::RangeText(4, 3), "Maximum range exceed by 1 hex");
    EXPECT_STREQ(CheckFire::RangeText(6, 3), "Maximum range exceed by 3 hexes");
    EXPECT_STREQ(CheckFire::RangeText(1, 2), "Range exceeds minimum range by 1 hex");
    EXPECT_STREQ(CheckFire::RangeText(0, 2), "Range exceeds minimum range by 2 hexes");
}

TEST_F(CheckFireTest, AttackNeedsTheRightValueAndRange) {
    // The units stand in one column, so the distance is the difference of the second coordinates:
    // from (3, 3) to (3, 0) is three hexes.
    const Counter& armour = Place(*engine, KitArmour0, 3, 3);
    const Counter& infantry = Place(*engine, KitInfantry0, 3, 2);
    const Counter& tank = Place(*engine, KitArmour1, 3, 0);
    const Counter& grenadiers = Place(*engine, KitInfantry1, 3, 1);
    // Drops the boolean and returns only the reason, since an empty text already tells that the
    // attack is allowed.
    auto verdict = [&](const Counter& firer, int x1, int y1, const Counter& target, int x2, int y2) {
        engine->refusalText = "";
        engine->CanAttackUnit(firer, x1, y1, target, x2, y2, true);
        return std::string(engine->refusalText);
    };
    EXPECT_EQ(verdict(armour, 3, 3, infantry, 3, 2), "Cannot fire on units from same side");
    EXPECT_EQ(verdict(infantry, 3, 2, tank, 3, 0), "Firing unit has no Hard attack value");
    EXPECT_EQ(verdict(armour, 3, 3, tank, 3, 0), "");
    EXPECT_EQ(verdict(infantry, 3, 2, grenadiers, 3, 1), "");
    // soft range 2 for the tanks: three hexes away is one too far
    Counter& far = Place(*engine, KitInfantry1, 3, 0);
    EXPECT_EQ(verdict(armour, 3, 3, far, 3, 0), "Maximum range exceed by 1 hex");
    // The const reference protects the counter but not the unit it points to, so the flag can be
    // set. The same shot at the tank passed above, which leaves the flag as the only cause of the
    // refusal.
    armour.unit->flags |= UnitNavalOnly;
    EXPECT_EQ(verdict(armour, 3, 3, tank, 3, 0), "Unit can only fire at naval targets");
}

// One unit at one unit: the side, then the attack value and the ranges of the kind of target, then
// the naval-only flag. The firer at (3, 6) has every attack 5 with ranges 1-4 unless the row says.
TEST_F(CheckFireTest, AttackOfOneUnitAtAnotherRowByRow) {
    // The target stands distance hexes up the column from the firer, so a distance of 4 puts it at
    // (3, 2). The change runs after the even default values are set and overrides just what the
    // row is about.
    struct Row {
        const char* name;
        int target;
        int distance;
        std::function<void(Control&, UnitItem& firer, Counter& target)> change;
        const char* text;
    };
    // Turns whatever target the row names into a helicopter in the air, so that the firer's
    // anti-air attack and ranges are used in place of the hard or soft ones.
    const auto flying = [](Counter& c) {
        c.unit->mobility = MobilityHEL;
        c.flags |= CounterTravel;
    };
    const Row rows[] = {
        {"same side", KitInfantry0, 1, [](Control&, UnitItem&, Counter&) {},
         "Cannot fire on units from same side"},
        {"own side in the WWI era with indirect fire", KitInfantry0, 1,
         [](Control&, UnitItem& f, Counter&) {
             SetTitleEra(2);
             f.flags |= UnitIndirectFire;
         },
         ""},
        {"own side in the WWI era with weapons of mass destruction", KitInfantry0, 1,
         [](Control&, UnitItem& f, Counter&) {
             SetTitleEra(2);
             f.flags |= UnitWMD;
         },
         ""},
        {"own side in the WWI era without", KitInfantry0, 1,
         [](Control&, UnitItem&, Counter&) { SetTitleEra(2); }, "Cannot fire on units from same side"},
        {"helicopter without anti-air", KitArmour1, 1,
         [flying](Control&, UnitItem& f, Counter& t) {
             // The hard and soft attacks stay at 5, so the refusal shows that they do not stand in
             // for a missing anti-air value.
             flying(t);
             f.aaAttack = 0;
         },
         "Firing unit has no AA value"},
        {"helicopter at anti-air range", KitArmour1, 4,
         [flying](Control&, UnitItem&, Counter& t) { flying(t); }, ""},
        {"helicopter beyond anti-air range", KitArmour1, 4,
         [flying](Control&, UnitItem& f, Counter& t) {
             flying(t);
             // The target is 4 hexes away and the anti-air range is now 3, hence 1 hex too far,
             // although the hard and soft ranges of 4 would reach.
             f.aaRange = 3;
         },
         "Maximum range exceed by 1 hex"},
        {"helicopter inside anti-air minimum range", KitArmour1, 1,
         [flying](Control&, UnitItem& f, Counter& t) {
             flying(t);
             f.aaMinRange = 2;
         },
         "Range exceeds minimum range by 1 hex"},
        {"hard target without hard attack", KitArmour1, 1,
         [](Control&, UnitItem& f, Counter&) {
             // The soft attack is left at 5 and must not help against a hard target.
             f.hardAttack = 0;
             f.aaAttack = 0;
         },
         "Firing unit has no Hard attack value"},
        {"hard target at hard range", KitArmour1, 4, [](Control&, UnitItem&, Counter&) {}, ""},
        {"hard target beyond hard range", KitArmour1, 4,
         [](Control&, UnitItem& f, Counter&) {
             // Hard range 2 at a distance of 4 gives 2 hexes too many. The longer anti-air range
             // would cover the distance, so the text proves which range was measured.
             f.hardRange = 2;
             f.aaRange = 5;
         },
         "Maximum range exceed by 2 hexes"},
        {"hard target inside hard minimum range", KitArmour1, 1,
         [](Control&, UnitItem& f, Counter&) { f.hardMinRange = 3; },
         "Range exceeds minimum range by 2 hexes"},
        {"infantry in a bunker is a hard target", KitInfantry1, 1,
         [](Control& e, UnitItem& f, Counter&) {
             // The bunker has to be in the target's hex: distance 1 from (3, 6) is (3, 5). The
             // soft attack remains, yet infantry there is judged by the hard value.
             e.SetHexFlag(3, 5, HexBunker);
             f.hardAttack = 0;
         },
         "Firing unit has no Hard attack value"},
        {"soft target without soft attack", KitInfantry1, 1,
         [](Control&, UnitItem& f, Counter&) {
             f.softAttack = 0;
             f.aaAttack = 0;
         },
         "Firing unit has no Soft attack value"},
        {"soft target at soft range", KitInfantry1, 4, [](Control&, UnitItem&, Counter&) {}, ""},
        {"soft target beyond soft range", KitInfantry1, 3,
         [](Control&, UnitItem& f, Counter&) {
             // Three hexes against a soft range of 2 is 1 too many, and the hard range of 5 must
             // not be used instead.
             f.softRange = 2;
             f.hardRange = 5;
         },
         "Maximum range exceed by 1 hex"},
        {"soft target inside soft minimum range", KitInfantry1, 1,
         [](Control&, UnitItem& f, Counter&) { f.softMinRange = 2; }, "Range exceeds minimum range by 1 hex"},
        {"naval only at land units", KitInfantry1, 1,
         [](Control&, UnitItem& f, Counter&) { f.flags |= UnitNavalOnly; },
         "Unit can only fire at naval targets"},
        {"naval only at a ship", KitInfantry1, 1,
         [](Control&, UnitItem& f, Counter& t) {
             f.flags |= UnitNavalOnly;
             t.unit->mobility = MobilityNAV;
         },
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        // The era is not part of the engine, so Fresh does not reset it. Without this line a WWI
        // row would carry over and let later rows fire at their own side.
        SetTitleEra(0);
        Counter& firer = Place(*engine, KitArmour0, 3, 6);
        UnitItem& unit = *firer.unit;
        // Equal values throughout mean that an unchanged row passes whichever attack and range
        // apply, so a refusal comes from the row's change or from the sides.
        unit.hardAttack = unit.softAttack = unit.aaAttack = 5;
        unit.hardRange = unit.softRange = unit.aaRange = 4;
        unit.hardMinRange = unit.softMinRange = unit.aaMinRange = 1;
        // Removes the kit unit's own flags; indirect fire or mass destruction weapons would alter
        // the own-side rows, and the naval-only flag the land targets.
        unit.flags = 0;
        Counter& target = Place(*engine, row.target, 3, 6 - row.distance);
        row.change(*engine, unit, target);
        engine->refusalText = "";
        const bool allowed = engine->CanAttackUnit(firer, 3, 6, target, 3, 6 - row.distance, true);
        EXPECT_STREQ(engine->refusalText, row.text);
        EXPECT_EQ(allowed, std::string(row.text).empty());
    }
}

// Nothing but the era changes between the two calls, so the era alone turns the refusal into
// permission.
TEST_F(CheckFireTest, FirstWorldWarArtilleryMayFireAtOwnSide) {
    const Counter& guns = Place(*engine, KitArtillery0, 3, 6);
    const Counter& infantry = Place(*engine, KitInfantry0, 3, 3);
    EXPECT_FALSE(engine->CanAttackUnit(guns, 3, 6, infantry, 3, 3, false));
    SetTitleEra(2);
    EXPECT_TRUE(engine->CanAttackUnit(guns, 3, 6, infantry, 3, 3, false));
}

TEST_F(CheckFireTest, TargetHexChecks) {
    Counter& armour = Place(*engine, KitArmour0, 3, 3);
    Place(*engine, KitInfantry1, 3, 2);
    // The direction matters here because the facing flag is set with it. The second coordinate
    // falls going up, so the target at (3, 2) is refused when facing Down and accepted when facing
    // Up.
    armour.flags |= CounterFacing;
    armour.facing = DirectionSet::Down;
    engine->refusalText = "";
    EXPECT_FALSE(engine->CanTargetHex(armour, 3, 3, 3, 2, true, FireNormal, true));
    EXPECT_STREQ(engine->refusalText, "Unit must be facing target to fire");
    armour.facing = DirectionSet::Up;
    EXPECT_TRUE(engine->CanTargetHex(armour, 3, 3, 3, 2, true, FireNormal, true));
    engine->refusalText = "";
    // Still facing Up, towards an empty hex, so the missing target is the only thing left to
    // refuse.
    EXPECT_FALSE(engine->CanTargetHex(armour, 3, 3, 3, 1, true, FireNormal, true));
    EXPECT_STREQ(engine->refusalText, "Unit has no valid targets in hex");
}

// One unit at a hex, in the order of the checks: facing, sight, setting up, the observer, then the
// hex. The guns at (1, 6) reach (1, 2) but not (1, 5); the map's optional rule lets them fire unobserved.
TEST_F(CheckFireTest, TargetHexChecksRowByRow) {
    // The target hex is (1, y2). Sight is handed to CanTargetHex as given, so a row can combine it
    // freely with visibility and the placing of units.
    struct Row {
        const char* name;
        int unit;
        int y2;
        bool sight;
        std::function<void(Control&, Counter&)> change;
        const char* text;
    };
    const auto setUp = [](Counter& c) { c.flags |= CounterSetUp; };
    // The last rows use (1, 5), one hex from the guns and too near for them. Empty, it is refused
    // as out of range; with enemy infantry in it the hex passes, because range is then left to the
    // check of each unit.
    const Row rows[] = {
        {"facing away", KitArtillery0, 2, false,
         [setUp](Control&, Counter& c) {
             // Setting up without sight is added to the wrong facing, and the facing must still be
             // the reason given.
             c.flags |= CounterFacing;
             c.facing = DirectionSet::Down;
             setUp(c);
         },
         "Unit must be facing target to fire"},
        {"facing the target", KitArtillery0, 2, true,
         [](Control&, Counter& c) {
             c.flags |= CounterFacing;
             c.facing = DirectionSet::Up;
         },
         ""},
        {"setting up in the WWI era", KitArtillery0, 2, true,
         [setUp](Control&, Counter& c) {
             // In this era sight does not help a unit that is setting up; outside it, the row
             // "setting up with sight" passes.
             SetTitleEra(2);
             setUp(c);
         },
         "Unit Setting Up cannot fire"},
        {"engineers with boats in the WWI era", KitArtillery0, 2, true,
         [setUp](Control&, Counter& c) {
             SetTitleEra(2);
             setUp(c);
             // The hex is empty, and direct fire at an empty hex is refused further down, so the
             // indirect flag is set along with the new type.
             c.unit->type = TypeENG;
             c.unit->flags |= UnitIndirectFire;
         },
         ""},
        {"setting up without sight", KitArtillery0, 2, false,
         [setUp](Control& e, Counter& c) {
             setUp(c);
             // Takes away only the map rule, which the loop has switched on for each row, and
             // keeps the other options.
             e.optionFlags &= ~OptionIndirectFireByMap;
         },
         "Artillery unit Setting Up cannot fire indirect"},
        {"setting up with sight", KitArtillery0, 2, true, [setUp](Control&, Counter& c) { setUp(c); }, ""},
        {"no observer", KitArtillery0, 2, true,
         [](Control& e, Counter&) {
             // With visibility 1 the guns, the only unit placed, cannot observe a hex 4 away.
             // Sight is passed as true and still does not replace an observer.
             e.optionFlags &= ~OptionIndirectFireByMap;
             e.visibility = 1;
         },
         "Target cannot be spotted by subordinate unit"},
        {"by the map for the side not to move", KitArtillery0, 2, true,
         [](Control& e, Counter&) {
             // The map rule remains on but serves only the side to move, so with side 1 moving the
             // guns need an observer again.
             e.side = 1;
             e.visibility = 1;
         },
         "Target cannot be spotted by subordinate unit"},
        {"by the map in the WWI era", KitArtillery0, 2, true,
         [](Control& e, Counter&) {
             // The same state as "no observer" except for the era, which lifts the need for one.
             e.optionFlags &= ~OptionIndirectFireByMap;
             e.visibility = 1;
             SetTitleEra(2);
         },
         ""},
        {"out of range", KitArtillery0, 5, true, [](Control&, Counter&) {}, "Target hex is out of range"},
        {"forces in the hex are for each unit to judge", KitArtillery0, 5, true,
         [](Control& e, Counter&) { Place(e, KitInfantry1, 1, 5); }, ""},
        {"direct fire at an empty hex", KitInfantry0, 5, true, [](Control&, Counter&) {},
         "Unit has no valid targets in hex"},
        {"direct fire at forces", KitInfantry0, 5, true,
         [](Control& e, Counter&) { Place(e, KitInfantry1, 1, 5); }, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        SetTitleEra(0);
        // Has to follow Fresh, which assigns the options anew, and come before the row's change,
        // which may remove the rule again.
        engine->optionFlags |= OptionIndirectFireByMap;
        Counter& counter = Place(*engine, row.unit, 1, 6);
        row.change(*engine, counter);
        engine->refusalText = "";
        const bool allowed = engine->CanTargetHex(counter, 1, 6, 1, row.y2, row.sight, FireNormal, true);
        EXPECT_STREQ(engine->refusalText, row.text);
        EXPECT_EQ(allowed, std::string(row.text).empty());
    }
}

// Passes without sight, since the map rule is on. The hex 4 away is within reach, while the one
// next to the guns is refused for its range even though both are empty.
TEST_F(CheckFireTest, IndirectFireAtAnEmptyHexInRangePasses) {
    engine->optionFlags |= OptionIndirectFireByMap;
    const Counter& guns = Place(*engine, KitArtillery0, 1, 6);
    EXPECT_TRUE(engine->CanFireIntoHex(guns, 1, 6, 1, 2, false, FireNormal, true));
    engine->refusalText = "";
    EXPECT_FALSE(engine->CanFireIntoHex(guns, 1, 6, 1, 5, false, FireNormal, true));
    EXPECT_STREQ(engine->refusalText, "Target hex is out of range");
}

TEST_F(CheckFireTest, AlternateFireTargets) {
    const Counter& guns = Place(*engine, KitArtillery0, 4, 6);
    auto verdict = [&](int x, int y, int kind) {
        engine->refusalText = "";
        engine->CanFireIntoHex(guns, 4, 6, x, y, true, kind, true);
        return std::string(engine->refusalText);
    };
    EXPECT_EQ(verdict(8, 3, FirePersistentChemical), "Cannot use alternate fire at Water hexes");
    Place(*engine, KitInfantry1, 4, 2);
    engine->SetHexFlag(4, 2, HexTrench);
    EXPECT_EQ(verdict(4, 2, FireArtilleryMines), "");
    // Marks the hex as spotted by side 0, the firing side. Until then the trench does not count
    // and the mines are accepted, so a refusal depends on what that side has seen.
    engine->spotted[0](4, 2) = 1;
    EXPECT_EQ(verdict(4, 2, FireArtilleryMines), "Artillery Mines have no effect against Fortifications");
}

TEST_F(CheckFireTest, FireCommandChecksWithoutTurning) {
    Counter& infantry = Place(*engine, KitInfantry0, 3, 3);
    Place(*engine, KitInfantry1, 3, 4);
    // The target at (3, 4) lies the other way. The facing flag is not set, so the command is
    // accepted, and the facing must afterwards be unchanged.
    infantry.facing = DirectionSet::Up;
    const int first = 1;
    EXPECT_STREQ(engine->FireCmd(3, 3, &first, 1, 3, 4, FireNormal), "");
    EXPECT_EQ(infantry.facing, DirectionSet::Up);
    // The length decides, not the pointer: a valid array with a count of 0 is an empty selection.
    EXPECT_STREQ(engine->FireCmd(3, 3, &first, 0, 3, 4, FireNormal), "No units have been selected to fire");
    engine->side = 1;
    EXPECT_STREQ(engine->FireCmd(3, 3, &first, 1, 3, 4, FireNormal),
                 "Cannot fire using units from other side");
}

TEST_F(CheckFireTest, GroupFireSkipsHeadquarters) {
    Place(*engine, KitDivHQ0, 3, 3);
    Place(*engine, KitInfantry0, 3, 3);
    Place(*engine, KitInfantry1, 3, 2);
    // The numbers follow the order of placing, so 1 is the headquarters and 2 the infantry. Alone
    // the headquarters leaves nobody to fire; beside a valid unit it does not spoil the group.
    const int hqOnly[] = {1};
    const int both[] = {1, 2};
    EXPECT_FALSE(engine->CanGroupFire(3, 3, hqOnly, 1, 3, 2, FireNormal, true));
    EXPECT_STREQ(engine->refusalText, "No valid units have been selected to fire");
    EXPECT_TRUE(engine->CanGroupFire(3, 3, both, 2, 3, 2, FireNormal, true));
}

TEST_F(CheckFireTest, WeaponUseNeedsOneQualifiedUnit) {
    Place(*engine, KitInfantry0, 3, 3);
    Counter& guns = Place(*engine, KitArtillery0, 3, 3);
    const int both[] = {1, 2};
    // Limits are held per side, and index 0 is the side of these units. The infantry in the
    // selection does not stand in the way of the guns.
    engine->artilleryMineLimit[0] = 1;
    EXPECT_TRUE(engine->CanUseWeapon(3, 3, both, 2, FireArtilleryMines));
    EXPECT_FALSE(engine->CanUseWeapon(3, 3, both, 2, FireNuclear));
    // The flag alone is not enough. With the limit at -1 the weapon stays refused, and only a
    // limit of 2 together with the flag allows it.
    guns.unit->flags |= UnitWMD;
    engine->nuclearLimit[0] = -1; // withheld
    EXPECT_FALSE(engine->CanUseWeapon(3, 3, both, 2, FireNuclear));
    engine->nuclearLimit[0] = 2;
    EXPECT_TRUE(engine->CanUseWeapon(3, 3, both, 2, FireNuclear));
}

TEST_F(CheckFireTest, TargetChoice) {
    Place(*engine, KitInfantry0, 3, 3);
    Place(*engine, KitArtillery0, 3, 3);
    Place(*engine, KitInfantry1, 3, 2);
    const int infantry[] = {1};
    const int guns[] = {2};
    EXPECT_FALSE(engine->CanChooseTarget(3, 3, infantry, 1, 3, 2, FireNormal));
    // A second enemy unit in the hex is what makes a choice possible; with one there was nothing
    // to choose between. Chemical fire offers no choice even now.
    Place(*engine, KitArmour1, 3, 2);
    EXPECT_TRUE(engine->CanChooseTarget(3, 3, infantry, 1, 3, 2, FireNormal));
    EXPECT_FALSE(engine->CanChooseTarget(3, 3, infantry, 1, 3, 2, FirePersistentChemical));
    EXPECT_TRUE(engine->CanChooseTarget(3, 3, guns, 1, 3, 2, FireNormal));
    // The option takes the choice away from the guns, though the hex still holds two targets.
    engine->optionFlags |= OptionAltIndirectFire;
    EXPECT_FALSE(engine->CanChooseTarget(3, 3, guns, 1, 3, 2, FireNormal));
    // Asks about a single counter instead of a selection. TopCounter is dereferenced without a
    // test, which relies on the units placed at (3, 3).
    EXPECT_TRUE(engine->NeedsTargetChoice(*engine->TopCounter(3, 3), 3, 2));
}

} // namespace
