// Assault planning, odds and resolution: the commitment checks in their order, the totals the odds
// rest on (combined arms, facing, 64-bit sums), loss spreading, retreat with demolition, capture,
// advance and night disruption.
#include "Misc.h"
#include "MoveSupport.h"

#include <functional>
#include <string>

namespace {

using namespace move_test;

// Side 0 attacks the German hex (5, 3) from (5, 4), its Down neighbour; Clear terrain everywhere but
// where the kit says otherwise.
class AssaultFixture : public MoveFixture {
protected:
    // The base set-up has to run first, because the next call dereferences the engine it leaves
    // behind. ClearHexMessage runs before and after a test, so a text set by one test is not
    // carried into the next.
    void SetUp() override {
        MoveFixture::SetUp();
        UseNeutralAssaultGround(*engine);
        ClearHexMessage(true);
    }
    void TearDown() override {
        ClearHexMessage(true);
        MoveFixture::TearDown();
    }

    // Commits the top units of (x, y) against the planned defending hex.
    CharString Commit(int x, int y, std::initializer_list<int> positions) {
        // Positions count from 1, so {1} names one unit and {1, 2} two of the same stack. The
        // vector supplies the pointer and the length that both engine calls take.
        std::vector<int> list(positions);
        bool refused = false;
        CharString text = engine->AddAttacking(x, y, list.data(), static_cast<int>(list.size()), refused);
        // A refusal by AddAttacking ends the commitment here, so AddAttack sees only lists that
        // passed the first call. The caller gets the text of whichever call refused, and an empty
        // text when the units were accepted.
        if (refused)
            return text;
        return engine->AddAttack(x, y, list.data(), static_cast<int>(list.size()), refused);
    }

    static constexpr int DX = 5;
    static constexpr int DY = 3;
};

// One row of the commitment table. The change is applied to a freshly placed attacker before the
// assault is planned, and the refusal is the exact text expected, empty when the unit is to be
// accepted.
struct CommitCase {
    const char* name;
    std::function<void(Counter&)> change;
    const char* refusal;
};

// The order is proved by rows with two faults at once: Rail with Fixed must report Rail, Fixed
// with Disrupted must report Fixed, Disrupted with Broken must report Disrupted. The rows from
// "broken" onwards carry one fault and so pin the text alone. Reordering the engine's checks
// changes which message such a double fault gives.
TEST_F(AssaultFixture, CommitmentChecksInTheirOrder) {
    const CommitCase cases[] = {
        {"good", [](Counter&) {}, ""},
        // A disrupted HQ reports the HQ, the first check
        {"hq first",
         [](Counter& c) {
             c.unit->type = TypeHQ;
             c.flags |= CounterDisrupted;
         },
         "HQ units cannot assault"},
        {"supply", [](Counter& c) { c.unit->type = TypeSUP; }, "Supply units cannot assault"},
        {"flying helicopter before no assault value",
         [](Counter& c) {
             // With an assault value of 0 this unit would also earn "Unit is not capable of
             // assaulting", so getting the helicopter text shows that the flying check comes
             // earlier.
             c.unit->mobility = MobilityHEL;
             c.flags |= CounterTravel;
             c.unit->assault = 0;
         },
         "Flying helicopters cannot assault"},
        {"no assault value", [](Counter& c) { c.unit->assault = 0; }, "Unit is not capable of assaulting"},
        {"towed gun before fixed",
         [](Counter& c) {
             // The assault value stays as it was, so this refusal comes from the artillery type
             // together with MobilityMOT, although the text is the same as for a unit without an
             // assault value. The Fixed flag would give another text if it were tested sooner.
             c.unit->type = TypeART;
             c.unit->mobility = MobilityMOT;
             c.flags |= CounterFixed;
         },
         "Unit is not capable of assaulting"},
        {"rail before fixed", [](Counter& c) { c.flags |= CounterRail | CounterFixed; },
         "Units in Rail Mode cannot assault"},
        {"fixed", [](Counter& c) { c.flags |= CounterFixed | CounterDisrupted; },
         "Fixed unit cannot assault"},
        {"disrupted", [](Counter& c) { c.flags |= CounterDisrupted | CounterBroken; },
         "Cannot assault with Disrupted units"},
        {"broken", [](Counter& c) { c.flags |= CounterBroken; }, "Cannot assault with Broken units"},
        {"digging in", [](Counter& c) { c.flags |= CounterDiggingIn; }, "Unit Digging-In cannot assault"},
        {"plotted", [](Counter& c) { c.flags |= CounterPlotted; }, "Plotted artillery cannot assault"},
        {"bridge", [](Counter& c) { c.flags |= CounterHasBridge; },
         "Units building or maintaining bridge cannot assault"},
        {"clearing", [](Counter& c) { c.flags |= CounterLayingMines; },
         "Units clearing or laying mines cannot assault"},
        {"deploying", [](Counter& c) { c.flags |= CounterDeploying; },
         "Units deploying from Travel Mode cannot assault"},
        {"fatigue", [](Counter& c) { c.fatigue = Counter::MaxFatigue; },
         "Units at Maximum Fatigue cannot assault"},
        {"movement", [](Counter& c) { c.moved = 1000; },
         "Unit does not have enough Movement Points to assault"},
    };
    for (const CommitCase& test : cases) {
        SCOPED_TRACE(test.name);
        engine->AssaultReset();
        // Both hexes are emptied so that position 1 is the counter placed for this row, without
        // the flags, fatigue or spent movement of the last one.
        engine->EliminateHexCounters(DX, DY);
        engine->EliminateHexCounters(DX, DY + 1);
        Place(*engine, KitInfantry1, DX, DY);
        Counter& attacker = Place(*engine, KitInfantry0, DX, DY + 1);
        UnitItem& unit = *attacker.unit;
        // Flags, fatigue and movement belong to the counter and go with it, but type, mobility and
        // assault value sit in the kit's unit data, which outlives the counter. They are saved
        // here and put back after the check, or the HQ row would turn the following attackers into
        // HQs too.
        const int type = unit.type;
        const int mobility = unit.mobility;
        const int assault = unit.assault;
        test.change(attacker);
        ASSERT_STREQ(engine->SetDefend(DX, DY), "");
        // An EXPECT, not an ASSERT, so a wrong text still lets the unit data be restored and the
        // remaining rows run.
        EXPECT_STREQ(Commit(DX, DY + 1, {1}), test.refusal);
        unit.type = type;
        unit.mobility = mobility;
        unit.assault = assault;
    }
}

// The checks of a unit against the defending hex, after its own: naval defenders, the move in, a
// ferry, what the unit did this turn, then the hex's side.
TEST_F(AssaultFixture, HexCommitmentChecksInTheirOrder) {
    // The change takes the engine as well as both counters, because some rows alter the hex, the
    // phase or the options and not a unit.
    struct Row {
        const char* name;
        std::function<void(Control&, Counter& attacker, Counter& defender)> change;
        const char* refusal;
    };
    // Puts the engine into phased play. The option alone is not enough: with it set, an assault
    // may be planned only in the Assault Phase, so the phase has to go with it.
    const auto phased = [](Control& e) {
        e.optionFlags |= OptionManualDefensiveFire;
        e.phase = AssaultPhase;
    };
    const Row rows[] = {
        {"naval defender", [](Control&, Counter&, Counter& d) { d.unit->mobility = MobilityNAV; },
         "Land units cannot assault naval units"},
        {"no way into the hex", [](Control& e, Counter&, Counter&) { e.SetHexFlag(DX, DY, HexImpassable); },
         "Units cannot make move into defending hex: Cannot move into Impassable hex"},
        {"moved and fired in phased play",
         [phased](Control& e, Counter& a, Counter&) {
             // All three acts are marked. The text about moving, firing and assaulting must win
             // over the one about having already assaulted, which the last flag alone would give.
             phased(e);
             a.moved = 1;
             a.flags |= CounterFired | CounterAssaulted;
         },
         "Units cannot move, fire, and assault in one turn"},
        {"fired without moving in phased play",
         [phased](Control& e, Counter& a, Counter&) {
             // The movement spent is left alone, so firing by itself does not bar the assault in
             // phased play.
             phased(e);
             a.flags |= CounterFired;
         },
         ""},
        {"assaulted already in phased play",
         [phased](Control& e, Counter& a, Counter&) {
             // The same flag is accepted in the next row, where the option is not set, so an
             // earlier assault counts against a unit in phased play but not outside it.
             phased(e);
             a.flags |= CounterAssaulted;
         },
         "Cannot assault with units that have already assaulted"},
        {"assaulted already in unphased play",
         [](Control&, Counter& a, Counter&) { a.flags |= CounterAssaulted; }, ""},
        {"other side's hex", [](Control&, Counter& a, Counter&) { a.flags |= CounterCaptured; },
         "Cannot assault using units from other side"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Rows change hex flags, options, the phase and kit unit data, so a new engine per row
        // replaces undoing them one by one. The kit, the move costs and the neutral ground must
        // then be applied again, before counters are placed.
        engine = std::make_unique<Control>();
        BuildKit(*engine);
        UseKitMoveCosts(engine->pdata);
        UseNeutralAssaultGround(*engine);
        Counter& defender = Place(*engine, KitInfantry1, DX, DY);
        Counter& attacker = Place(*engine, KitInfantry0, DX, DY + 1);
        ASSERT_STREQ(engine->SetDefend(DX, DY), "");
        // The change comes after SetDefend has accepted the hex, so the refusal can only come from
        // the commitment. Setting the phase earlier, for instance, would mix the planning checks
        // into this test.
        row.change(*engine, attacker, defender);
        EXPECT_STREQ(Commit(DX, DY + 1, {1}), row.refusal);
    }
}

// Only one unit may assault across a ferry.
TEST_F(AssaultFixture, OneUnitAcrossAFerry) {
    Place(*engine, KitInfantry1, DX, DY);
    Place(*engine, KitInfantry0, DX, DY + 1);
    Place(*engine, KitEngineer0, DX, DY + 1);
    // The ferry lies on the Up side of the attackers' hex, the side that faces the defender.
    engine->SetFerry(DX, DY + 1, DirectionSet::Up);
    ASSERT_STREQ(engine->SetDefend(DX, DY), "");
    EXPECT_STREQ(Commit(DX, DY + 1, {1}), "");
    // The refused second unit does not spoil the plan: the first one stays committed and
    // GoodAssault still finds nothing wrong.
    EXPECT_STREQ(Commit(DX, DY + 1, {2}), "Assaults across a ferry can only be conducted by a single unit");
    EXPECT_STREQ(engine->GoodAssault(), "");
}

// No defending hex: every planning operation says so.
TEST_F(AssaultFixture, NothingPlannedWithoutADefendingHex) {
    Place(*engine, KitInfantry0, DX, DY + 1);
    // AddAttack is called directly, not through Commit, so that its own refusal is seen and the
    // refused flag can be checked along with the text.
    const int first[1] = {1};
    bool refused = false;
    EXPECT_STREQ(engine->AddAttack(DX, DY + 1, first, 1, refused), "No defending hex has been specified");
    EXPECT_TRUE(refused);
    EXPECT_STREQ(engine->AssaultOdds(), "No defending hex has been specified");
    EXPECT_STREQ(engine->GoodAssault(), "No defending hex has been specified");
    // The numeric odds have no text to carry a refusal, so 0 stands for no plan. An overrun gives
    // -1 instead, which keeps the two cases apart.
    EXPECT_EQ(engine->AssaultOddsI(), 0.0);
}

// Cancelling the planned assault puts every total back to its starting value and lifts the commitment
// marks of the units around the defending hex, leaving their retreat mark alone.
TEST_F(AssaultFixture, AssaultResetPutsEveryMemberBack) {
    engine->EliminateHexCounters(DX, DY);
    engine->EliminateHexCounters(DX, DY + 1);
    Place(*engine, KitInfantry1, DX, DY);
    Counter& attacker = Place(*engine, KitInfantry0, DX, DY + 1);
    ASSERT_STREQ(engine->SetDefend(DX, DY), "");
    ASSERT_STREQ(Commit(DX, DY + 1, {1}), "");
    // Commit marks the unit as committed. These two marks are added by hand, so that the reset has
    // one more to lift and one it must leave.
    attacker.workFlags |= WorkAsIfTravel | WorkRetreatTravel;
    Assault& a = *engine;
    // The value 7 differs from each starting value expected below (0, 100 or -100), so a member
    // that the reset forgets shows up as 7.
    a.defenderCount = a.attackerCount = a.attackerStacking = a.defenderStrength = a.attackerStrength = 7;
    a.defenderAssault = a.defenderDefence = a.attackTotal = a.attackerDefence = a.hardAttackerWeight = 7;
    a.defendModifier = a.terrainModifier = a.hexsideModifier = a.unitModifier = a.combinedArmsPenalty = 7;
    // The flags get the opposite of their starting values for the same reason: this one starts as
    // true, the two below start as false.
    a.allAttackersTravel = false;
    a.combinedOrgPenalty = a.hasDemolitionUnits = true;
    // Which unit the pointer names does not matter here, only that it is not null before the
    // reset.
    a.firstCommand = attacker.unit;

    a.AssaultReset();
    struct Row {
        const char* member;
        int64_t value;
        int64_t expected;
    };
    // The table copies the members when it is built, so it must stay below the AssaultReset call,
    // or it would compare the values assigned by hand. Two starting values are not zero: the
    // defend modifier begins at -100 and the unit modifier at 100, so clearing the members to zero
    // would be wrong.
    const Row rows[] = {
        {"defending hex x", a.defendX, -1},
        {"defending hex y", a.defendY, -1},
        {"defender count", a.defenderCount, 0},
        {"defender assault total", a.defenderAssault, 0},
        {"defender defence total", a.defenderDefence, 0},
        {"defender strength", a.defenderStrength, 0},
        {"defend modifier", a.defendModifier, -100},
        {"attacker count", a.attackerCount, 0},
        {"attacker stacking total", a.attackerStacking, 0},
        {"attack total", a.attackTotal, 0},
        {"attacker defence total", a.attackerDefence, 0},
        {"hard attacker weight", a.hardAttackerWeight, 0},
        {"attacker strength", a.attackerStrength, 0},
        {"terrain modifier", a.terrainModifier, 0},
        {"hexside modifier", a.hexsideModifier, 0},
        {"unit modifier", a.unitModifier, 100},
        {"all attackers in travel mode", a.allAttackersTravel, 1},
        {"combined arms penalty", a.combinedArmsPenalty, 0},
        {"combined organisation penalty", a.combinedOrgPenalty, 0},
        {"has demolition units", a.hasDemolitionUnits, 0},
        {"first command", a.firstCommand != nullptr, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.value, row.expected) << row.member;
    // The mask picks out the three marks of interest. Equality with the retreat mark requires that
    // one to survive and the other two to be gone, while further work flags are ignored.
    EXPECT_EQ(attacker.workFlags & (WorkAssaultCommitted | WorkAsIfTravel | WorkRetreatTravel),
              WorkRetreatTravel);
}

// Across the kit's river from (4, 1) to (4, 2): the refusal to step into the defending hex names why.
TEST_F(AssaultFixture, ACrossingRefusalNamesTheMoveChecksReason) {
    // The expected refusal is a fixed prefix followed by the reason of the move check, so a
    // reworded move refusal changes these texts as well.
    struct Row {
        const char* name;
        int feature; // -1: no crossing on the hexside
        bool travel;
        const char* refusal;
    };
    const Row rows[] = {
        {"no crossing", -1, false,
         "Units cannot make move into defending hex: Unit cannot cross river hexside"},
        {"bridge outside travel mode", FeatureHvyBridge, false,
         "Units cannot make move into defending hex: Unit must be in Travel Mode to use bridge or ford"},
        {"ford outside travel mode", FeatureFord, false,
         "Units cannot make move into defending hex: Unit must be in Travel Mode to use bridge or ford"},
        {"bridge in travel mode", FeatureHvyBridge, true, ""},
        {"ford in travel mode", FeatureFord, true, ""},
    };
    const HexPair bank{4, 1};
    const HexPair across = Next(bank.x, bank.y, DirectionSet::Down);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine->AssaultReset();
        engine->EliminateHexCounters(bank.x, bank.y);
        engine->EliminateHexCounters(across.x, across.y);
        // The hexes outlive the counters of a row. Both sides of the river are cleared of bridge
        // and ford, or the crossing of one row would still be there in the next and give it
        // another reason.
        engine->HexAt(bank.x, bank.y).features[FeatureHvyBridge] = 0;
        engine->HexAt(bank.x, bank.y).features[FeatureFord] = 0;
        engine->HexAt(across.x, across.y).features[FeatureHvyBridge] = 0;
        engine->HexAt(across.x, across.y).features[FeatureFord] = 0;
        // The value -1 must not reach Side, as it is no valid feature index. Skipping the call
        // leaves the bare river, which is the "no crossing" case.
        if (row.feature >= 0)
            Side(bank.x, bank.y, DirectionSet::Down, row.feature);
        Place(*engine, KitInfantry1, across.x, across.y);
        Counter& attacker = Place(*engine, KitInfantry0, bank.x, bank.y);
        if (row.travel)
            attacker.flags |= CounterTravel;
        ASSERT_STREQ(engine->SetDefend(across.x, across.y), "");
        EXPECT_STREQ(Commit(bank.x, bank.y, {1}), row.refusal);
    }
}

TEST_F(AssaultFixture, HexChecks) {
    Place(*engine, KitInfantry1, DX, DY);
    // This unit stands two hexes below the target. It is there to be refused as non-adjacent,
    // while the one placed next is a proper attacker.
    Place(*engine, KitInfantry0, DX, DY + 2);
    Place(*engine, KitInfantry0, DX, DY + 1);
    // The options are assigned outright and the phase is not yet the Assault Phase, so the phase
    // refusal appears even though the hex holds enemy units. The checks after it need the phase
    // put right first.
    engine->optionFlags = OptionManualDefensiveFire;
    EXPECT_STREQ(engine->SetDefend(DX, DY), "Can only initiate assault in Assault Phase");
    engine->phase = AssaultPhase;
    EXPECT_STREQ(engine->SetDefend(2, 2), "No units in target hex");
    EXPECT_STREQ(engine->SetDefend(DX, DY + 1), "Cannot assault against own units");
    ASSERT_STREQ(engine->SetDefend(DX, DY), "");
    EXPECT_STREQ(Commit(DX, DY + 2, {1}), "Cannot assault from non-adjacent hex");
    bool refused = false;
    // No units listed: refused even with units of the hex already committed
    EXPECT_STREQ(Commit(DX, DY + 1, {1}), "");
    EXPECT_STREQ(engine->AddAttack(DX, DY + 1, nullptr, 0, refused), "No attacking units have been selected");
    EXPECT_TRUE(refused);
    // A unit may be committed once. The duplicate is refused and not counted twice in the stacking
    // total that the limit below is taken from.
    EXPECT_STREQ(Commit(DX, DY + 1, {1}), "Unit is already commited to assault");
    // The stacking total accumulates over accepted units; a force of exactly the limit is accepted.
    engine->pdata.maxStacking = engine->attackerStacking;
    // The limit now equals what is already committed, so the third unit exceeds it. Raising the
    // limit by exactly that unit's stacking points lets it in. The second try also shows that a
    // refused unit keeps no commitment mark, since it would otherwise be called already committed.
    const HexPair beside = Next(DX, DY, DirectionSet::DownRight);
    Counter& third = Place(*engine, KitInfantry0, beside.x, beside.y);
    EXPECT_STREQ(Commit(beside.x, beside.y, {1}), "Total attacking force exceeds stacking limitations");
    engine->pdata.maxStacking = engine->attackerStacking + Count::StackingPoints(third);
    EXPECT_STREQ(Commit(beside.x, beside.y, {1}), "");
}

TEST_F(AssaultFixture, OddsTextsAndNumbers) {
    EXPECT_STREQ(engine->AssaultOdds(), "No defending hex has been specified");
    EXPECT_EQ(engine->AssaultOddsI(), 0);
    Counter& defender = Place(*engine, KitInfantry1, DX, DY);
    Place(*engine, KitInfantry0, DX, DY + 1);
    ASSERT_STREQ(engine->SetDefend(DX, DY), "");
    ASSERT_STREQ(Commit(DX, DY + 1, {1}), "");
    engine->AssaultCalc();
    // The first figure weighs the attack against the defence, the second weighs the defender's
    // assault against the attackers. Multiplying before dividing keeps the precision of whole
    // numbers: 50 * 30 / 400 gives 3, while 50 / 400 * 30 would give 0.
    const int64_t a = engine->defenderStrength * engine->attackTotal / engine->defenderDefence;
    const int64_t b = engine->defenderAssault * engine->attackerStrength / engine->attackerDefence;
    const std::string text(engine->AssaultOdds());
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The rest of the text is left open because further notes, such as a combined arms
    // penalty, may follow the odds.
    EXPECT_EQ(text.rfind("Attacking at " + std::to_string(a) + " to " + std::to_string(b), 0), 0u) << text;
    EXPECT_GT(engine->AssaultOddsI(), 0);
    // The attacker defence total is one more than the committed weights
    const Counter& attacker = *engine->TopCounter(DX, DY + 1);
    // The extra one keeps the divisor of the second odds figure from being 0 when the committed
    // weights add up to nothing.
    EXPECT_EQ(engine->attackerDefence,
              1 + int64_t(engine->CombatStrength(attacker)) * engine->DefenseValue(attacker, DX, DY + 1));

    // Fire emptied the hex in this phase: still a defending hex, and an overrun
    engine->EliminateCounter(DX, DY, defender);
    // An empty hex is normally refused with "No units in target hex". This flag makes it count as
    // a defending hex, and the plan is then made anew because the old one was built on a unit that
    // no longer exists.
    engine->SetHexFlag(DX, DY, HexEmptiedByFire);
    engine->AssaultReset();
    ASSERT_STREQ(engine->SetDefend(DX, DY), "");
    ASSERT_STREQ(Commit(DX, DY + 1, {1}), "");
    EXPECT_STREQ(engine->AssaultOdds(), "Assault Overrun");
    // With nobody left to fight there is no ratio, so -1 marks the overrun. Code reading this
    // number has to treat it as a marker and not as very poor odds.
    EXPECT_EQ(engine->AssaultOddsI(), -1);
}

TEST_F(AssaultFixture, OddsTextUnderFogOfWar) {
    // A separate engine is used, so the kit and the sides are set up here by hand and the
    // fixture's engine takes no part.
    FoggyEngine foggy;
    BuildKit(foggy);
    foggy.side = 0;
    foggy.fogSide = 1;
    Place(foggy, KitInfantry1, DX, DY);
    Place(foggy, KitInfantry0, DX, DY + 1);
    foggy.spotted[0](DX, DY) = 1; // the attacker has seen the defender: fog hides only unseen stacks
    ASSERT_STREQ(foggy.SetDefend(DX, DY), "");
    int one = 1;
    bool refused = false;
    foggy.AddAttacking(DX, DY + 1, &one, 1, refused);
    // Spotting the stack reveals that it is there but not what the fight will bring: the fog text
    // replaces the two figures.
    EXPECT_STREQ(foggy.AssaultOdds(), "Unknown assault odds (Fog Of War)");
}

// Sums of strength x value beyond 32 bits: the odds come out as the 64-bit arithmetic gives them.
TEST_F(AssaultFixture, LargeSumsDoNotOverflow) {
    Place(*engine, KitInfantry1, DX, DY);
    Counter& attacker = Place(*engine, KitInfantry0, DX, DY + 1);
    // A 32-bit signed sum ends at 2147483647, so with this assault value a combat strength of 430
    // is enough to pass it: 430 * 5000000 = 2150000000.
    attacker.unit->assault = 5000000;
    ASSERT_STREQ(engine->SetDefend(DX, DY), "");
    ASSERT_STREQ(Commit(DX, DY + 1, {1}), "");
    engine->AssaultCalc();
    const int64_t strength = engine->CombatStrength(attacker);
    EXPECT_EQ(engine->attackTotal, strength * 5000000);
    EXPECT_GT(engine->attackTotal, int64_t(INT32_MAX));
    const int64_t a = engine->defenderStrength * engine->attackTotal / engine->defenderDefence;
    EXPECT_GT(a, 0);
    // The space after the number makes the match cover the whole figure, so 12 is not taken for
    // the beginning of 123.
    EXPECT_TRUE(Contains(engine->AssaultOdds(), ("Attacking at " + std::to_string(a) + " ").c_str()));
    EXPECT_GT(engine->AssaultOddsI(), 0);
}

// Under the alternative rule each side's value mixes assault and hard attack by the hard share of the
// other side's weights. Weights of both signs (a strength below 0 from the file) leave that share without
// bound: the mixed value stops at the int limits and the totals at theirs instead of wrapping round.
TEST_F(AssaultFixture, TheAlternativeRulesMixedValuesStopAtTheLimits) {
    // 2^53 = 9007199254740992 is the size at which the totals are expected to stop. It lies far
    // inside the 64-bit range, so a result of exactly this size is a stop and not a wrapped sum.
    constexpr int64_t Held = int64_t{1} << 53;
    engine->optionFlags |= OptionAltAssault;
    // A hard counter and a soft one whose weights all but cancel: the hard share comes to hundreds.
    const auto lopsided = [&](int hardId, int softId, int x, int y) {
        Counter& hard = Place(*engine, hardId, x, y);
        Counter& soft = Place(*engine, softId, x, y);
        // A defence of 1 makes the soft counter's weight equal to its combat strength, which lets
        // the next lines choose that weight freely.
        soft.unit->defence = 1;
        const int64_t weight = int64_t{engine->CombatStrength(hard)} * engine->DefenseValue(hard, DX, DY);
        // Ten points of combat strength per point of strength turn this into nearly the negative
        // of the hard weight. With a hard weight of 5000 the soft strength is -499 and its weight
        // -4990, so the sum is 10 and the hard share 5000 / 10 = 500, where ordinary weights could
        // give 1 at most.
        soft.strength = static_cast<int>(-weight / 10 + 1);
        ASSERT_EQ(engine->CombatStrength(soft), soft.strength * 10);
        ASSERT_EQ(engine->DefenseValue(soft, DX, DY), 1);
    };
    // The two values lie at opposite ends of the int range. A hard share of 500 takes -499 parts
    // of the first and 500 of the second, about -2.1 * 10^12, so the mixed value has to stop at
    // INT_MIN. Multiplied by 10000000 or more points of strength, that is beyond -2^53.
    const auto extreme = [](Counter& counter, int strength) {
        counter.strength = strength;
        counter.unit->assault = INT_MAX;
        counter.unit->hardAttack = INT_MIN;
    };
    // The plan is written directly into the members, without SetDefend or Commit. AssaultCalc
    // needs just the defending hex and the commitment marks, which the blocks below set by hand.
    engine->defendX = DX;
    engine->defendY = DY;
    {
        SCOPED_TRACE("the attackers' weights of both signs");
        extreme(Place(*engine, KitInfantry1, DX, DY), 35758660);
        lopsided(KitArmour0, KitArtillery0, DX, DY + 1);
        // AssaultCalc finds the attackers by this mark, so both counters of the pair need it. With
        // one missing, the weights would no longer cancel and the hard share would be ordinary.
        for (ListNode<Counter>* node = engine->stacks(DX, DY + 1).head; node; node = node->next)
            node->value.workFlags |= WorkAssaultCommitted;
        engine->AssaultCalc();
        // The roles cross over: the hard share of the attackers decides the defender's value, so
        // the defender's assault total is the one that hits the limit.
        EXPECT_EQ(engine->defenderAssault, -Held);
    }
    // Both stacks are freed before the roles are swapped. References into them are dead from here
    // on, and the surrounding blocks keep those names from being used again.
    ListFreeAll(engine->stacks(DX, DY));
    ListFreeAll(engine->stacks(DX, DY + 1));
    {
        SCOPED_TRACE("the defenders' weights of both signs");
        lopsided(KitArmour1, KitAntiTank1, DX, DY);
        Counter& tanks = Place(*engine, KitArmour0, DX, DY + 1);
        extreme(tanks, 10000000);
        tanks.workFlags |= WorkAssaultCommitted;
        engine->AssaultCalc();
        // The mirrored case: the defenders' cancelling weights drive the attackers' value to the
        // same lower limit.
        EXPECT_EQ(engine->attackTotal, -Held);
    }
}

TEST_F(AssaultFixture, CombinedArmsPenalty) {
    engine->HexAt(5, 5).terrain = TerrainForest;
    Place(*engine, KitInfantry1, 5, 5); // 500 men on foot
    Counter& tanks = Place(*engine, KitArmour0, 5, 6);
    // Ten tanks at ten points make 100 vehicle points with no friendly foot beside them, while 500
    // defending men are more than enough to oppose them. A tenth of 100 is the penalty of 10.
    tanks.strength = 10; // 100 vehicle points
    ASSERT_STREQ(engine->SetDefend(5, 5), "");
    ASSERT_STREQ(Commit(5, 6, {1}), "");
    EXPECT_EQ(engine->CombinedArmsPenalty(5, 6), 10);
    engine->AssaultCalc();
    EXPECT_EQ(engine->combinedArmsPenalty, 10);
    EXPECT_TRUE(Contains(engine->AssaultOdds(), "Combined Arms Penalty for 10 vehicles"));

    // Foot units alone carry no penalty
    engine->AssaultReset();
    // The tanks still stand in (5, 6), but the reset took away their commitment. The penalty is
    // worked out from committed units of the hex asked about, so they do not count for the
    // infantry in (4, 5).
    Place(*engine, KitInfantry0, 4, 5);
    ASSERT_STREQ(engine->SetDefend(5, 5), "");
    ASSERT_STREQ(Commit(4, 5, {1}), "");
    EXPECT_EQ(engine->CombinedArmsPenalty(4, 5), 0);

    // Against a Clear hex there is none
    engine->AssaultReset();
    // The same tanks are committed against the same men, so the terrain is the one difference from
    // the first case.
    engine->HexAt(5, 5).terrain = TerrainClear;
    ASSERT_STREQ(engine->SetDefend(5, 5), "");
    ASSERT_STREQ(Commit(5, 6, {1}), "");
    engine->AssaultCalc();
    EXPECT_EQ(engine->combinedArmsPenalty, 0);
}

// The penalty is the tenth of the unsupported vehicle points, rounded up: what the defender's foot
// strength leaves over the supported vehicles, against what the hex's vehicles outnumber its foot.
TEST_F(AssaultFixture, CombinedArmsPenaltyRoundsUp) {
    struct Row {
        int defenderMen;
        int tanks; // ten vehicle points each
        int escortMen;
        int penalty;
    };
    // The penalty is a tenth, rounded up, of the smaller of two numbers: the vehicle points beyond
    // the friendly foot, and the defending men beyond the supported vehicles. For 50 men against
    // 10 tanks and 5 men these are 100 - 5 = 95 and 50 - 5 = 45, so 4.5 becomes 5. With 5 men
    // defending, nothing is left over and the penalty is 0.
    const Row rows[] = {
        {500, 10, 0, 10},  {37, 10, 0, 4}, {12, 10, 0, 2}, {500, 10, 5, 10}, // 95 vehicle points over foot
        {105, 10, 5, 10},  {50, 10, 5, 5}, {14, 10, 5, 1},                   // 14 - 5 supported = 9
        {500, 10, 100, 0}, {5, 10, 5, 0},  {500, 1, 3, 1},                   // 10 - 3 = 7
    };
    engine->HexAt(5, 5).terrain = TerrainForest;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.defenderMen << " men against " << row.tanks << " tanks and "
                                        << row.escortMen << " men");
        engine->AssaultReset();
        engine->EliminateHexCounters(5, 5);
        engine->EliminateHexCounters(5, 6);
        Place(*engine, KitInfantry1, 5, 5).strength = row.defenderMen;
        Place(*engine, KitArmour0, 5, 6).strength = row.tanks;
        // A row without escorts places no second counter, so the stack holds one unit and the list
        // passed to Commit has to be {1}. A position 2 would name a unit that is not there.
        if (row.escortMen > 0)
            Place(*engine, KitInfantry0, 5, 6).strength = row.escortMen;
        ASSERT_STREQ(engine->SetDefend(5, 5), "");
        ASSERT_STREQ(row.escortMen > 0 ? Commit(5, 6, {1, 2}) : Commit(5, 6, {1}), "");
        EXPECT_EQ(engine->CombinedArmsPenalty(5, 6), row.penalty);
    }
}

// The attack modifier's parts: the defending hex's terrain entry only when a vehicle attacks, the lowest
// hexside entry on the attackers' side as the ground condition shows it (never above 0; halved for
// climbers at an embankment or escarpment), and the lowest fire modifier among the attackers.
TEST_F(AssaultFixture, AttackModifierParts) {
    Pdata& p = engine->pdata;
    p.terrainCombatModifiers[TerrainForest] = -30;
    // Every feature gets its own entry, for example -16 for index 3, so the modifier found below
    // tells which feature the engine read. The entries are even, so halving one loses nothing.
    for (int f = 0; f < Pdata::Features; ++f)
        p.hexSideCombatModifiers[f] = -10 - 2 * f;
    p.hexSideCombatModifiers[FeatureDune] = 15; // a bonus never raises the modifier above 0
    // Every hexside may be crossed here: only its combat entry counts.
    for (int f = 0; f < Pdata::Features; ++f) {
        // In the move cost table the rows for hexside features follow those for terrains, hence
        // the offset by the number of terrains.
        for (int m = 0; m < Pdata::Mobilities; ++m)
            p.moveCost[Pdata::Terrains + f][m] = 2;
    }
    engine->HexAt(DX, DY).terrain = TerrainForest;
    struct Row {
        const char* name;
        int unit;
        int feature; // -1 none
        int condition;
        bool climber;
        int terrain;
        int hexside;
    };
    const int stream = -10 - 2 * FeatureStream;
    const int embank = -10 - 2 * FeatureEmbank;
    // The condition changes which entry is read and not just its size: a frozen stream counts for
    // nothing, while a frozen river takes the gully's entry. The two climber rows differ only in
    // the feature, so halving must depend on both the unit and the hexside.
    const Row rows[] = {
        {"foot, open side", KitInfantry0, -1, ConditionNormal, false, 0, 0},
        {"vehicle takes the terrain", KitArmour0, -1, ConditionNormal, false, -30, 0},
        {"stream", KitInfantry0, FeatureStream, ConditionNormal, false, 0, stream},
        {"frozen stream", KitInfantry0, FeatureStream, ConditionFrozen, false, 0, 0},
        {"frozen river is a gully", KitInfantry0, FeatureRiver, ConditionFrozen, false, 0,
         -10 - 2 * FeatureGully},
        {"trail in the snow", KitInfantry0, FeatureTrail, ConditionSnow, false, 0, 0},
        {"trail", KitInfantry0, FeatureTrail, ConditionNormal, false, 0, -10},
        {"dune bonus", KitInfantry0, FeatureDune, ConditionNormal, false, 0, 0},
        {"embankment", KitInfantry0, FeatureEmbank, ConditionNormal, false, 0, embank},
        {"climbers halve the embankment", KitInfantry0, FeatureEmbank, ConditionNormal, true, 0, embank / 2},
        {"climbers do not halve a stream", KitInfantry0, FeatureStream, ConditionNormal, true, 0, stream},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine->AssaultReset();
        engine->EliminateHexCounters(DX, DY);
        engine->EliminateHexCounters(DX, DY + 1);
        // The features of both hexes are wiped because the lowest entry counts: one left over from
        // an earlier row could hide the feature under test.
        for (int f = 0; f < Pdata::Features; ++f) {
            engine->HexAt(DX, DY).features[f] = 0;
            engine->HexAt(DX, DY + 1).features[f] = 0;
        }
        // The attackers' own side faces the defender: Up from below.
        if (row.feature == FeatureEmbank)
            engine->HexAt(DX, DY + 1).features[row.feature] = DirectionSet::Up;
        else if (row.feature >= 0)
            Side(DX, DY + 1, DirectionSet::Up, row.feature);
        engine->condition = row.condition;
        Place(*engine, KitInfantry1, DX, DY);
        Counter& attacker = Place(*engine, row.unit, DX, DY + 1);
        // Morale is fixed so that a fresh attacker has a fire modifier of 0, which is checked
        // below. The terrain and hexside parts are then seen on their own.
        attacker.unit->morale = 4;
        // The climber bit goes into the kit's unit data and would stay there after the counter is
        // eliminated, so the flags are saved and restored around the row.
        const uint32_t savedFlags = attacker.unit->flags;
        if (row.climber)
            attacker.unit->flags |= 0x10000;
        ASSERT_STREQ(engine->SetDefend(DX, DY), "");
        ASSERT_STREQ(Commit(DX, DY + 1, {1}), "");
        engine->AssaultCalc();
        EXPECT_EQ(engine->terrainModifier, row.terrain);
        EXPECT_EQ(engine->hexsideModifier, row.hexside);
        EXPECT_EQ(engine->unitModifier, 0);
        attacker.unit->flags = savedFlags;
    }
    // The lowest fire modifier among the attackers: a tired unit beside a fresh one.
    engine->AssaultReset();
    engine->condition = ConditionNormal;
    // The last row's attacker still stands below the target and serves as the fresh unit with
    // modifier 0. The tired one is in another hex, so the lowest value must be sought over all
    // committed hexes and not within a single stack: of 0 and -10 the result is -10.
    const HexPair beside = Next(DX, DY, DirectionSet::DownLeft);
    Counter& tired = Place(*engine, KitEngineer0, beside.x, beside.y);
    tired.fatigue = 150;
    tired.unit->morale = 4;
    ASSERT_STREQ(engine->SetDefend(DX, DY), "");
    ASSERT_STREQ(Commit(DX, DY + 1, {1}), "");
    ASSERT_STREQ(Commit(beside.x, beside.y, {1}), "");
    engine->AssaultCalc();
    EXPECT_EQ(engine->unitModifier, -10);
}

// The defender's loss is the attack ratio scaled by the attack modifier, whose parts each count: the
// loss range is pinned to one value so that the draw only rounds.
TEST_F(AssaultFixture, DefenderLossScalesWithTheAttackModifier) {
    Pdata& p = engine->pdata;
    // With low and high limits equal, the draw within the range has no effect. The 1000 lets the
    // ratio through unscaled, and the 0 for the attackers takes their loss out of the test.
    p.defenderLowValue = p.defenderHighValue = 1000;
    p.attackerLowValue = p.attackerHighValue = 0;
    p.terrainCombatModifiers[TerrainForest] = -30;
    p.hexSideCombatModifiers[FeatureStream] = -20;
    engine->advantage = 0;
    struct Row {
        const char* name;
        int unit;
        bool forest;
        bool stream;
        int fatigue;
        int modifier;
    };
    const Row rows[] = {
        {"foot on open ground", KitInfantry0, false, false, 0, 0},
        {"foot into forest", KitInfantry0, true, false, 0, 0},
        {"vehicles into forest", KitArmour0, true, false, 0, -30},
        {"across a stream", KitInfantry0, false, true, 0, -20},
        {"tired attackers", KitInfantry0, false, false, 150, -10},
        {"vehicles into forest across a stream", KitArmour0, true, true, 0, -50},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The old plan is dropped and both hexes emptied, and below that the terrain and the
        // stream are set in every row, also when absent, so that no row depends on the one before.
        engine->AssaultReset();
        engine->EliminateHexCounters(DX, DY);
        engine->EliminateHexCounters(DX, DY + 1);
        engine->HexAt(DX, DY).terrain = row.forest ? TerrainForest : TerrainClear;
        engine->HexAt(DX, DY + 1).features[FeatureStream] = 0;
        engine->HexAt(DX, DY).features[FeatureStream] = 0;
        if (row.stream)
            Side(DX, DY + 1, DirectionSet::Up, FeatureStream);
        Place(*engine, KitInfantry1, DX, DY);
        Counter& attacker = Place(*engine, row.unit, DX, DY + 1);
        attacker.fatigue = row.fatigue;
        attacker.unit->morale = 4;
        ASSERT_STREQ(engine->SetDefend(DX, DY), "");
        ASSERT_STREQ(Commit(DX, DY + 1, {1}), "");
        // The scripted draws are created inside the loop, so each row starts again from the first
        // number and the rows stay comparable.
        ScriptedRandom draws({0.5, 0.5, 0.5, 0.999});
        int defenderLoss = 0;
        int attackerLoss = 0;
        engine->AssaultResults(defenderLoss, attackerLoss);
        const int64_t ratio = engine->defenderStrength * engine->attackTotal / engine->defenderDefence;
        // The ratio must be large enough for the smallest modifier to show in whole numbers. At
        // 11, a modifier of -10 gives 990 / 100 = 9, clearly apart from 11, while at a ratio of 1
        // rounding would swamp the difference.
        ASSERT_GT(ratio, 10);
        // The parts add up before they scale the ratio: -30 for the forest and -20 for the stream
        // give -50, so a ratio of 40 becomes 20. Applying them one after the other would give 22.
        EXPECT_EQ(defenderLoss, static_cast<int>(ratio * (100 + row.modifier) / 100));
        EXPECT_EQ(attackerLoss, 0);
    }
}

// The attackers' morale shock grows as the defending hex's terrain shelters it (a bonus never below
// -99) and doubles at night.
TEST_F(AssaultFixture, AttackerMoraleShockByTerrainAndNight) {
    struct Row {
        int terrainModifier;
        int hour;
        double factor;
    };
    // The factors fit 200 / (100 + modifier), doubled at night: -50 gives 200 / 50 = 4 by day and
    // 8 by night, and 100 gives 200 / 200 = 1. A modifier of -150 is held at -99, which leaves a
    // divisor of 1 and a factor of 200 instead of a negative number.
    const Row rows[] = {
        {0, 10, 2.0}, {0, 22, 4.0}, {-50, 10, 4.0}, {-50, 22, 8.0}, {100, 10, 1.0}, {-150, 10, 200.0},
    };
    // The factor depends on the defending hex alone, so no units are placed and no assault is
    // planned.
    engine->defendX = DX;
    engine->defendY = DY;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.terrainModifier << " at " << row.hour << ":00");
        engine->pdata.terrainCombatModifiers[TerrainClear] = row.terrainModifier;
        engine->hour = row.hour;
        ASSERT_EQ(engine->IsDayTurn(), row.hour == 10);
        EXPECT_DOUBLE_EQ(engine->AttackerMoraleFactor(), row.factor);
    }
}

// Each state of a defending unit scales its part of the defender's assault total once.
TEST_F(AssaultFixture, DefenderStatesScaleItsAssault) {
    Counter& defender = Place(*engine, KitInfantry1, DX, DY);
    Place(*engine, KitInfantry0, DX, DY + 1);
    ASSERT_STREQ(engine->SetDefend(DX, DY), "");
    ASSERT_STREQ(Commit(DX, DY + 1, {1}), "");
    engine->AssaultCalc();
    const int64_t plain = engine->defenderAssault;
    // The expected values are halves, quarters and three quarters in whole numbers. Divisibility
    // by 4 makes them exact, so a failure is not a matter of rounding.
    ASSERT_EQ(plain % 4, 0);
    struct Row {
        const char* name;
        uint32_t flags;
        uint32_t flags2;
        int64_t expected;
    };
    // Two states multiply: Disrupted and low on ammunition give a half of a half, so 400 becomes
    // 100. A Fixed defender keeps its full value, although the same flag bars a unit from
    // attacking.
    const Row rows[] = {
        {"disrupted", CounterDisrupted, 0, plain / 2},
        {"broken", CounterBroken, 0, plain / 4},
        {"low on ammunition", CounterLowAmmo, 0, plain / 2},
        {"digging in", CounterDiggingIn, 0, plain / 2},
        {"laying mines", CounterLayingMines, 0, plain / 2},
        {"patrolling", 0, CounterPatrolling, plain * 3 / 4},
        {"disrupted and low on ammunition", CounterDisrupted | CounterLowAmmo, 0, plain / 4},
        {"plotted", CounterPlotted, 0, plain / 2},
        {"with a laid bridge", CounterHasBridge, 0, plain / 2},
        {"clearing", CounterClearing, 0, plain / 2},
        {"fixed", CounterFixed, 0, plain},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The flags are assigned, not added, so the state of the row before is gone. AssaultCalc
        // builds its totals anew on every call, which is why one plan serves all the rows.
        defender.flags = row.flags;
        defender.flags2 = row.flags2;
        engine->AssaultCalc();
        EXPECT_EQ(engine->defenderAssault, row.expected);
    }
}

// The attacker's own state scales what it brings: a quarter when low on ammunition, three quarters
// on patrol, half in a storm.
TEST_F(AssaultFixture, AttackerStatesScaleItsAssault) {
    Place(*engine, KitInfantry1, DX, DY);
    Counter& attacker = Place(*engine, KitInfantry0, DX, DY + 1);
    ASSERT_STREQ(engine->SetDefend(DX, DY), "");
    ASSERT_STREQ(Commit(DX, DY + 1, {1}), "");
    engine->AssaultCalc();
    const int64_t plain = engine->attackTotal;
    // The smallest share below is an eighth, so a total divisible by 16 keeps the divisions exact.
    ASSERT_EQ(plain % 16, 0);
    struct Row {
        const char* name;
        uint32_t flags;
        uint32_t flags2;
        bool storm;
        int64_t expected;
    };
    // Low ammunition costs an attacker more than a defender: a quarter is left instead of a half.
    // The storm multiplies on top of it, so 1600 becomes 400 and then 200. Low fuel takes nothing
    // away.
    const Row rows[] = {
        {"low on ammunition", CounterLowAmmo, 0, false, plain / 4},
        {"patrolling", 0, CounterPatrolling, false, plain * 3 / 4},
        {"storm", 0, 0, true, plain / 2},
        {"low on ammunition in a storm", CounterLowAmmo, 0, true, plain / 8},
        {"low on fuel", CounterLowFuel, 0, false, plain},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Overwriting these flags does not undo the commitment, because that mark is kept in
        // workFlags.
        attacker.flags = row.flags;
        attacker.flags2 = row.flags2;
        // The ground flags are written for every row, so the storm does not last into the low fuel
        // row.
        engine->groundFlags = row.storm ? uint32_t{GroundStorm} : 0u;
        engine->AssaultCalc();
        EXPECT_EQ(engine->attackTotal, row.expected);
    }
}

TEST_F(AssaultFixture, FacingDefenderAttackedFromTheRear) {
    Counter& defender = Place(*engine, KitInfantry1, DX, DY);
    // The direction counts only together with this flag. Facing Up turns the defender away from
    // the attackers, who stand in the hex below.
    defender.flags |= CounterFacing;
    defender.facing = DirectionSet::Up;
    Place(*engine, KitInfantry0, DX, DY + 1); // below: the rear
    ASSERT_STREQ(engine->SetDefend(DX, DY), "");
    ASSERT_STREQ(Commit(DX, DY + 1, {1}), "");
    engine->AssaultCalc();
    // Only the defender's ability to hurt the attackers disappears. Its strength and defence still
    // enter the attack ratio, so the attackers do not get an overrun.
    EXPECT_EQ(engine->defenderAssault, 0);
    EXPECT_GT(engine->defenderStrength, 0);
    EXPECT_GT(engine->defenderDefence, 1);
    // Seen from the front it defends
    defender.facing = DirectionSet::Down;
    // The facing is read again on each calculation, so turning the unit needs no new plan.
    engine->AssaultCalc();
    EXPECT_GT(engine->defenderAssault, 0);
}

// The second of two defending units takes what the first left of the loss.
TEST_F(AssaultFixture, DefenderLossIsSplitWhole) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        engine->AssaultReset();
        engine->EliminateHexCounters(DX, DY);
        Place(*engine, KitInfantry1, DX, DY);
        Place(*engine, KitInfantry1, DX, DY);
        ASSERT_STREQ(engine->SetDefend(DX, DY), "");
        // DefendLoss spreads the loss over the defenders using figures worked out here, so the
        // calculation has to come first. No attacker is needed for it.
        engine->AssaultCalc();
        SetRandomSeed(seed);
        // A new tally per seed, as losses are added up in it by class. The split between the two
        // units may vary with the seed, but their sum must be the full 10.
        FireTally buffer;
        engine->DefendLoss(10, buffer);
        EXPECT_EQ(buffer.losses[ClassMen], 10);
    }
}

// A men unit losing part of a small strength may be lost whole; equipment never is, and a unit that
// loses nothing keeps its strength.
TEST_F(AssaultFixture, RemnantRule) {
    int wiped = 0;
    int kept = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        engine->AssaultReset();
        engine->EliminateHexCounters(DX, DY);
        Counter& men = Place(*engine, KitInfantry1, DX, DY);
        men.strength = 3;
        Counter& guns = Place(*engine, KitAntiTank1, DX, DY);
        guns.strength = 3;
        ASSERT_STREQ(engine->SetDefend(DX, DY), "");
        engine->AssaultCalc();
        // The generator is seeded after the calculation and right before the loss, so each seed
        // fixes the draws of DefendLoss itself.
        SetRandomSeed(seed);
        FireTally buffer;
        // The first (men) takes at most 1 of the loss; the guns lose a tenth of what is left
        engine->DefendLoss(1, buffer);
        // The loss is read from the tally and not from the counter, because a men unit that was
        // wiped out is gone and its reference with it. Of 3 men the loss is 0, 1, or 3 when the
        // remnant goes too; 2 cannot occur.
        const int menLoss = buffer.losses[ClassMen];
        EXPECT_TRUE(menLoss == 0 || menLoss == 1 || menLoss == 3) << menLoss;
        (menLoss == 3 ? wiped : kept) += menLoss > 0 ? 1 : 0;
        // The guns have the same small strength but lose at most the single point, never all 3.
        EXPECT_LE(buffer.losses[ClassGuns], 1);
    }
    // Both outcomes must turn up within the 40 seeds. Without this, a rule that wiped every unit
    // or none would also pass.
    EXPECT_GT(wiped, 0);
    EXPECT_GT(kept, 0);
}

TEST_F(AssaultFixture, NoLossNoRemnantWipe) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        engine->AssaultReset();
        engine->EliminateHexCounters(DX, DY);
        Counter& men = Place(*engine, KitInfantry1, DX, DY);
        men.strength = 3;
        ASSERT_STREQ(engine->SetDefend(DX, DY), "");
        engine->AssaultCalc();
        SetRandomSeed(seed);
        FireTally buffer;
        engine->DefendLoss(0, buffer);
        EXPECT_EQ(buffer.losses[ClassMen], 0);
        // The unit is looked up again after the loss and checked for null before its strength is
        // read, so that a wrongful wipe fails the test and does not crash it.
        ASSERT_NE(engine->TopCounter(DX, DY), nullptr);
        EXPECT_EQ(engine->TopCounter(DX, DY)->strength, 3);
    }
}

// The first attempt sets the bridge off and fails; the second, without towed guns, moves the units;
// the refusal text is empty again while the demolition text stays.
TEST_F(AssaultFixture, RetreatTriesTwiceAfterADemolition) {
    // The defenders are side 1, and the wired value of 100 goes with the scripted draw of 0.5 to
    // make the demolition happen.
    engine->pdata.wiredBridgeSide = 1;
    engine->pdata.bigBridgeWiredValue = 100;
    engine->SetHexFlag(DX, DY, HexBridgeWired);
    Place(*engine, KitInfantry1, DX, DY);
    Place(*engine, KitInfantry0, DX, DY + 1);
    ASSERT_STREQ(engine->SetDefend(DX, DY), "");
    ASSERT_STREQ(Commit(DX, DY + 1, {1}), "");
    ScriptedRandom draws({0.5});
    FireTally buffer;
    // Both attempts take place inside this one call. The caller sees an emptied hex and a bridge
    // that went from wired to damaged, without having to ask again.
    engine->DefendRetreat(buffer);
    EXPECT_EQ(engine->TopCounter(DX, DY), nullptr);
    EXPECT_TRUE(engine->HexFlag(DX, DY, HexBridgeDamaged));
    EXPECT_FALSE(engine->HexFlag(DX, DY, HexBridgeWired));
    // The refusal of the failed first attempt must not linger, since a caller would take it for a
    // failed retreat. The demolition text and place are kept apart from it, so they can still be
    // reported.
    EXPECT_STREQ(engine->refusalText, "");
    EXPECT_EQ(qx::_demodesc, "Demolition Triggered");
    EXPECT_EQ(qx::_demolition.x, DX);
}

// A retreat never enters a minefield of any density, unless every retreating unit flies over it.
TEST_F(AssaultFixture, RetreatsKeepOutOfMinefieldsUnlessFlying) {
    const HexPair away = Next(DX, DY, DirectionSet::UpLeft); // out of the attacker's zone
    Place(*engine, KitInfantry0, DX, DY + 1);
    const std::vector<int> list{1};
    for (const int mines : {0, int{HexMines1}, int{HexMines2}, int{HexMines3}}) {
        // All densities are cleared first, so that a hex carries one of them at a time. The first
        // pass sets no mines and shows that the hex is open to foot units otherwise.
        engine->ClearHexFlag(away.x, away.y, HexAnyMines);
        engine->SetHexFlag(away.x, away.y, mines);
        for (const bool flying : {false, true}) {
            SCOPED_TRACE(testing::Message() << mines << (flying ? " flying" : " on foot"));
            engine->AssaultReset();
            engine->EliminateHexCounters(DX, DY);
            if (flying) {
                Counter& helicopter = Place(*engine, KitHelicopter0, DX, DY);
                helicopter.flags |= CounterCaptured | CounterTravel; // the other side's, in the air
            } else {
                Place(*engine, KitInfantry1, DX, DY);
            }
            // The helicopter comes from side 0's kit and defends only because the captured flag
            // turns its side. This assertion makes sure that both kinds of defender belong to side
            // 1.
            ASSERT_EQ(engine->OccupyingSide(DX, DY), 1);
            ASSERT_STREQ(engine->SetDefend(DX, DY), "");
            EXPECT_EQ(engine->RetreatHexAllowed(away.x, away.y, list, false, true), flying || mines == 0);
        }
    }
}

// A hex left with only supply units is taken: they change sides at half strength.
TEST_F(AssaultFixture, SuppliesAreCaptured) {
    Counter& trucks = Place(*engine, KitSupply0, DX, DY);
    trucks.flags |= CounterCaptured; // German for the test: captured once already
    ASSERT_EQ(engine->OccupyingSide(DX, DY), 1);
    Place(*engine, KitInfantry0, DX, DY + 1);
    ASSERT_STREQ(engine->SetDefend(DX, DY), "");
    ASSERT_STREQ(Commit(DX, DY + 1, {1}), "");
    SetRandomSeed(7);
    const std::string report(engine->AssaultResolve());
    EXPECT_NE(report.find("Defender defeated\n"), std::string::npos) << report;
    EXPECT_EQ(engine->OccupyingSide(DX, DY), 0);
    // Two counters share the hex: the captured trucks and the infantry that advanced. The
    // attackers' old hex is therefore empty.
    EXPECT_EQ(engine->StackCount(DX, DY), 2);
    // The trucks are found by their unit and not by position, as the advancing infantry has joined
    // the stack.
    EXPECT_EQ(engine->FindCounter(DX, DY, KitSupply0)->strength, 5);
    EXPECT_EQ(engine->StackCount(DX, DY + 1), 0);
    EXPECT_EQ(engine->defendX, -1); // the planned assault is over
}

TEST_F(AssaultFixture, ImmobileDefenderIsCapturedWhole) {
    Counter& defender = Place(*engine, KitInfantry1, DX, DY);
    // A speed of 0 leaves the defender unable to retreat, so on defeat it is captured. Its hex
    // then passes to side 0.
    defender.unit->speed = 0;
    defender.flags |= CounterDisrupted;
    Place(*engine, KitInfantry0, DX, DY + 1);
    ASSERT_STREQ(engine->SetDefend(DX, DY), "");
    ASSERT_STREQ(Commit(DX, DY + 1, {1}), "");
    SetRandomSeed(3);
    const std::string report(engine->AssaultResolve());
    EXPECT_NE(report.find("Defenders have "), std::string::npos) << report;
    EXPECT_NE(report.find(" captured\n"), std::string::npos) << report;
    EXPECT_EQ(engine->OccupyingSide(DX, DY), 0);
}

TEST_F(AssaultFixture, FirstWorldWarNightDisruptsTheAttackers) {
    SetTitleEra(2);
    engine->hour = 22;
    ASSERT_FALSE(engine->IsDayTurn());
    Place(*engine, KitInfantry1, DX, DY);
    Place(*engine, KitInfantry1, DX, DY);
    Counter& attacker = Place(*engine, KitInfantry0, DX, DY + 1);
    attacker.strength = 500;
    ASSERT_STREQ(engine->SetDefend(DX, DY), "");
    ASSERT_STREQ(Commit(DX, DY + 1, {1}), "");
    // With all four limits at 0 neither side loses strength, so the failed assault and the
    // Disrupted flag cannot be put down to losses. They are set before AssaultResolve, which makes
    // use of them.
    engine->pdata.defenderLowValue = 0;
    engine->pdata.defenderHighValue = 0;
    engine->pdata.attackerLowValue = 0;
    engine->pdata.attackerHighValue = 0;
    SetRandomSeed(11);
    const std::string report(engine->AssaultResolve());
    ASSERT_NE(report.find("Attacker fails to take hex\n"), std::string::npos) << report;
    // The attacker is looked up again because resolving an assault can remove or move units, so
    // the earlier reference may no longer be valid.
    const Counter* left = engine->TopCounter(DX, DY + 1);
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->flags & CounterDisrupted);
    // A failed assault also ends the commitment. Were the mark to stay, the unit would be refused
    // as already committed in its next assault.
    EXPECT_EQ(left->workFlags & WorkAssaultCommitted, 0u);
}

TEST_F(AssaultFixture, TestModeGivesTheShortText) {
    engine->testMode = true;
    Place(*engine, KitInfantry1, DX, DY);
    Place(*engine, KitInfantry0, DX, DY + 1);
    // Test mode shortens the result but not the refusals: without a plan the usual text comes
    // back.
    EXPECT_STREQ(engine->AssaultResolve(), "No defending hex has been specified");
    ASSERT_STREQ(engine->SetDefend(DX, DY), "");
    ASSERT_STREQ(Commit(DX, DY + 1, {1}), "");
    SetRandomSeed(5);
    const std::string text(engine->AssaultResolve());
    // The short form is recognised by its slash and by the absence of the loss lines of the full
    // report.
    EXPECT_NE(text.find('/'), std::string::npos) << text;
    EXPECT_EQ(text.find("Loss of"), std::string::npos) << text;
}

// A clearing demolition unit without an assault value takes no attrition instead of dividing by zero.
TEST_F(AssaultFixture, DemolitionAttritionWithoutAssaultValue) {
    Place(*engine, KitInfantry1, DX, DY);
    Counter& pioneers = Place(*engine, KitSingleUse1, DX, DY + 1);
    pioneers.unit->flags |= UnitDemolition;
    // The mark and the defending hex are set by hand because the normal way is closed: Commit
    // refuses a unit with an assault value of 0 as not capable of assaulting.
    pioneers.workFlags |= WorkAssaultCommitted;
    pioneers.unit->assault = 0;
    engine->defendX = DX;
    engine->defendY = DY;
    engine->DemolitionAttrition(DX, DY + 1);
    EXPECT_EQ(pioneers.strength, 40);
    pioneers.unit->assault = 6;
    engine->DemolitionAttrition(DX, DY + 1);
    // The division drops the fraction: 32 / 6 gives 5, and 40 - 5 = 35. A higher assault value
    // therefore means a smaller loss, and 0 must be caught before dividing.
    EXPECT_EQ(pioneers.strength, 35); // 32 / 6
}

} // namespace
