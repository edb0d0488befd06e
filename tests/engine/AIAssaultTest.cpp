// The A/I's assault step: which neighbours join a planned assault, the odds it needs, the passes
// over the map, and the carrying out with its cancellations and the trip fire that meets the
// attackers first.
#include "AIDriver.h"
#include "Misc.h"
#include "MoveSupport.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace move_test;

// Side 0 plans assaults on the German hex (5, 3); Clear terrain without combat modifiers, day, no
// optional rules; every fresh generator seeded in turn.
class AIAssaultFixture : public MoveFixture {
protected:
    // The base set-up comes first, as it provides the engine. FirstScan then readies the scan of
    // the map that the two assault passes go through.
    void SetUp() override {
        MoveFixture::SetUp();
        UseNeutralAssaultGround(*engine);
        // Fresh generators get the seeds 7, 8, 9 and so on. The lambda refers to this fixture, so
        // it must be withdrawn before the fixture is destroyed.
        qx::SetFreshSeedSource([this] { return seed_++; });
        engine->FirstScan();
    }
    void TearDown() override {
        qx::SetFreshSeedSource(nullptr);
        // Some tests change the era, which is global; resetting it here also covers a test that an
        // ASSERT ends early.
        SetTitleEra(0);
        MoveFixture::TearDown();
    }

    // A German infantry counter of the strength, seen by side 0.
    Counter& Defender(int x, int y, int strength) {
        // The counter returned is the one in the hex's stack, so a test can change its strength or
        // flags later and the engine sees it. It stays usable only until that counter is
        // eliminated or taken out of the stack.
        Counter& counter = Place(*engine, KitInfantry1, x, y);
        counter.strength = strength;
        engine->spotted[0](x, y) = 1;
        return counter;
    }

    // The neighbour of the defended hex in the given direction, that is, a place to attack from.
    HexPair At(int direction) const { return Next(DX, DY, direction); }

    // True only if all the given marks are set; with two marks combined, one alone is not enough.
    bool Marked(const Counter& counter, uint32_t marks) const { return (counter.workFlags & marks) == marks; }

    static constexpr int DX = 5;
    static constexpr int DY = 3;
    uint32_t seed_ = 7;
};

TEST_F(AIAssaultFixture, UnitsHoldingTheirGroundAddNothing) {
    Defender(DX, DY, 50);
    const HexPair below = At(DirectionSet::Down);
    const HexPair right = At(DirectionSet::DownRight);
    Counter& holding = Place(*engine, KitInfantry0, below.x, below.y);
    holding.workFlags |= XHasAIHoldOrder;
    // Planning is expected to draw nothing, so the script is empty.
    ScriptedRandom none;
    EXPECT_FALSE(engine->PlanAssault(DX, DY)) << "no unit committed: never proposed";
    EXPECT_FALSE(Marked(holding, WorkAssaultCommitted));

    // The second unit has no hold order and makes the assault possible, but the holding one must
    // still stay out of it: two neighbours, one attacker counted.
    Counter& joining = Place(*engine, KitInfantry0, right.x, right.y);
    ASSERT_TRUE(engine->PlanAssault(DX, DY));
    EXPECT_FALSE(Marked(holding, WorkAssaultCommitted));
    EXPECT_TRUE(Marked(joining, WorkAssaultCommitted));
    EXPECT_EQ(1, engine->attackerCount);
    const std::string message(engine->assaultMessage);
    // The search is limited to position 0, so the message has to begin with this text.
    EXPECT_EQ(0u, message.rfind("Assault" + AtHexText(DX, DY), 0)) << message;
    EXPECT_TRUE(Contains(engine->assaultMessage,
                         ("\n    " + std::string(engine->ReportUnitText(joining, right.x, right.y))).c_str()))
        << message;
    EXPECT_TRUE(Contains(engine->assaultMessage, "\nAssault Odds: [")) << message;
}

TEST_F(AIAssaultFixture, RiversObjectivesFortificationsAndTerrainDecideWhereFromTheAttackGoes) {
    const HexPair a = At(DirectionSet::Down);
    struct Case {
        const char* name;
        bool river;
        bool objectiveDefended;
        bool objectiveAttacking;
        int fortifiedAttacking;
        int fortifiedDefended;
        // The rows use 0 for no special mode, 1 for the attack and 2 for the defence; of the last
        // two, the attack lets a unit leave its fortification.
        int mode;
        int terrainAttacking; // combat modifier of the attacking hex's terrain
        int terrainDefended;
        bool allowed;
    };
    // Each refusal has a row beside it that lifts it. A river bars the attack unless the target is
    // an objective. Leaving cover of 20 for ground of 0 is refused, but it is allowed against a
    // target with -10 or with a fort: the target's modifier need not be as large as the
    // attacker's.
    const Case cases[] = {
        {"open ground", false, false, false, 0, 0, 0, 0, 0, true},
        {"across a river", true, false, false, 0, 0, 0, 0, 0, false},
        {"across a river at an objective", true, true, true, 0, 0, 0, 0, 0, true},
        {"out of an objective at an objective", false, true, true, 0, 0, 0, 0, 0, true},
        {"out of an objective", false, false, true, 0, 0, 0, 0, 0, false},
        {"out of a fort", false, false, false, HexFort, 0, 0, 0, 0, false},
        {"out of a bunker on the attack", false, false, false, HexBunker, 0, 1, 0, 0, true},
        {"out of a trench on the defence", false, false, false, HexTrench, 0, 2, 0, 0, false},
        {"out of a fort at a pillbox", false, false, false, HexFort, HexPillbox, 0, 0, 0, true},
        {"out of cover into the open", false, false, false, 0, 0, 0, 20, 0, false},
        {"out of cover into cover", false, false, false, 0, 0, 0, 20, -10, true},
        {"out of cover at a fort", false, false, false, 0, HexFort, 0, 20, 0, true},
        {"out of the open into cover", false, false, false, 0, 0, 0, 0, 20, true},
    };
    for (const Case& c : cases) {
        // Every row starts from two blank hexes. The features are mirrored afterwards so that the
        // river of an earlier row does not live on in the neighbour's record of the shared side,
        // and the fortification flags, kept apart from the hex, are cleared on their own.
        engine->HexAt(a.x, a.y) = Hex();
        engine->HexAt(DX, DY) = Hex();
        engine->MirrorAllFeatures();
        engine->ClearHexFlag(a.x, a.y, HexAnyFortification);
        engine->ClearHexFlag(DX, DY, HexAnyFortification);
        if (c.river)
            Side(a.x, a.y, DirectionSet::Up, FeatureRiver);
        engine->objectives(DX, DY).type = c.objectiveDefended ? ObjectiveNormal : ObjectiveNone;
        engine->objectives(a.x, a.y).type = c.objectiveAttacking ? ObjectiveExit : ObjectiveNone;
        engine->SetHexFlag(a.x, a.y, c.fortifiedAttacking);
        engine->SetHexFlag(DX, DY, c.fortifiedDefended);
        engine->assaultMode = c.mode;
        // The two hexes get different terrains because the modifiers are kept per terrain; with
        // the same one, the second assignment below would overwrite the first.
        engine->HexAt(a.x, a.y).terrain = TerrainForest;
        engine->HexAt(DX, DY).terrain = TerrainTown;
        engine->pdata.terrainCombatModifiers[TerrainForest] = c.terrainAttacking;
        engine->pdata.terrainCombatModifiers[TerrainTown] = c.terrainDefended;
        EXPECT_EQ(c.allowed, engine->CanAttackFrom(a.x, a.y, DX, DY)) << c.name;
    }
}

TEST_F(AIAssaultFixture, AnEnemyAcrossARiverIsAssaultedOnlyAtAnObjective) {
    Defender(DX, DY, 5);
    const HexPair below = At(DirectionSet::Down);
    // The side carries both a river and a ford, so infantry could cross; what stops the first plan
    // is the rule about rivers, which the objective set below lifts.
    Side(below.x, below.y, DirectionSet::Up, FeatureRiver);
    Side(below.x, below.y, DirectionSet::Up, FeatureFord);
    Counter& attacker = Place(*engine, KitInfantry0, below.x, below.y);
    EXPECT_FALSE(engine->PlanAssault(DX, DY));
    EXPECT_FALSE(Marked(attacker, WorkAssaultCommitted));
    engine->objectives(DX, DY).type = ObjectiveNormal;
    EXPECT_TRUE(engine->PlanAssault(DX, DY)) << engine->assaultMessage;
    EXPECT_TRUE(Marked(attacker, WorkAssaultCommitted));
}

TEST_F(AIAssaultFixture, TheOddsNeededFollowTheLossRangesAndLandingsAcceptAQuarter) {
    Defender(DX, DY, 50);
    // OddsGood and BeachNearby take no hex and go by the planned one, so a plan must stand before
    // they are asked.
    ASSERT_STREQ(engine->SetDefend(DX, DY), "");
    struct Case {
        double odds;
        bool beach;
        bool accepted;
    };
    // Without a beach 2.0 is just enough and 1.9 is not. Next to a beach a quarter of that will
    // do, 2.0 / 4 = 0.5, so 0.5 passes and 0.4 fails. Odds of -1 stand for a defence of nothing
    // and pass, while 0 fails in both settings.
    const Case cases[] = {
        {1.9, false, false}, {2.0, false, true}, {-1, false, true}, {0, false, false}, {0.5, false, false},
        {0.5, true, true},   {0.4, true, false}, {0, true, false},  {1.9, true, true},
    };
    const HexPair shore = At(DirectionSet::UpLeft);
    for (const Case& c : cases) {
        engine->HexAt(shore.x, shore.y).terrain = c.beach ? TerrainBeach : TerrainClear;
        // OddsGood adds its line to the message, so clearing it in each round leaves just the line
        // of the last row, 1.9, for the comparison below.
        engine->assaultMessage = "";
        EXPECT_EQ(c.accepted, engine->OddsGood(c.odds)) << c.odds << " " << c.beach;
        EXPECT_EQ(c.beach, engine->BeachNearby());
    }
    char line[64];
    std::snprintf(line, sizeof line, "\nAssault Odds: [%.2lf]", 1.9);
    EXPECT_STREQ(engine->assaultMessage, line);
    engine->HexAt(shore.x, shore.y).terrain = TerrainClear;

    // Other ranges: the mean attacker loss over the mean defender loss, halves in whole numbers.
    Pdata& p = engine->pdata;
    // In whole numbers (41 + 200) / 2 = 120 and (31 + 50) / 2 = 40, so the odds needed are 120 /
    // 40 = 3.0. Without dropping the halves it would be 120.5 / 40.5, or about 2.98, and 2.9 would
    // still fail, but the exact comparison with 3.0 would not hold.
    p.attackerLowValue = 41;
    p.attackerHighValue = 200; // 120
    p.defenderLowValue = 31;
    p.defenderHighValue = 50; // 40
    EXPECT_DOUBLE_EQ(3.0, engine->OddsThreshold());
    EXPECT_FALSE(engine->OddsGood(2.9));
    EXPECT_TRUE(engine->OddsGood(3.0));
    EXPECT_EQ(std::string::npos, ErrorLog().find("[WARNING")) << ErrorLog();
}

TEST_F(AIAssaultFixture, DefenderLossRangesAveragingZeroNeedOddsOfTwoWithAWarning) {
    Pdata& p = engine->pdata;
    // In whole numbers (0 + 1) / 2 is 0, which cannot serve as a divisor; the threshold falls back
    // to 2.0.
    p.defenderLowValue = 0;
    p.defenderHighValue = 1;
    EXPECT_DOUBLE_EQ(2.0, engine->OddsThreshold());
    // Asked a second time on purpose: the value must stay the same and the warning must not be
    // repeated.
    EXPECT_DOUBLE_EQ(2.0, engine->OddsThreshold());
    EXPECT_FALSE(engine->OddsGood(1.9));
    EXPECT_TRUE(engine->OddsGood(2.0));
    const std::string log = ErrorLog();
    EXPECT_NE(std::string::npos, log.find("[WARNING")) << log;
    EXPECT_NE(std::string::npos, log.find("\"Defender Low Value\" + \"Defender High Value\"")) << log;
    // The first and the last find agree only if the text occurs once.
    EXPECT_EQ(log.find("[WARNING"), log.rfind("[WARNING")) << "warned once";
}

TEST_F(AIAssaultFixture, AtNightInTheFirstWorldWarOnlyObjectivesOfKindsZeroAndTwoAreAssaulted) {
    Defender(DX, DY, 50);
    ASSERT_STREQ(engine->SetDefend(DX, DY), "");
    SetTitleEra(2);
    // The restriction needs both the era set above and a night hour; the end of the test takes
    // each of them away in turn.
    engine->hour = 22;
    ASSERT_FALSE(engine->IsDayTurn());
    const std::pair<int, bool> kinds[] = {{ObjectiveNone, false},
                                          {ObjectiveNormal, true},
                                          {ObjectiveExit, false},
                                          {ObjectiveSurrender, true},
                                          {ObjectiveExitNation, false}};
    for (const auto& [kind, accepted] : kinds) {
        engine->objectives(DX, DY).type = kind;
        // Odds of 5.0 are well above what is needed, and -1 passes otherwise without any
        // comparison, so a refusal here can come only from the kind of objective.
        EXPECT_EQ(accepted, engine->OddsGood(5.0)) << kind;
        EXPECT_EQ(accepted, engine->OddsGood(-1)) << kind;
    }
    // This kind was refused at night, so the change of hour is what lets the assault through.
    engine->objectives(DX, DY).type = ObjectiveNone;
    engine->hour = 10;
    EXPECT_TRUE(engine->OddsGood(5.0)) << "by day";
    SetTitleEra(0);
    engine->hour = 22;
    EXPECT_TRUE(engine->OddsGood(5.0)) << "at night in a later war";
}

TEST_F(AIAssaultFixture, ADefenceOfNothingIsAlwaysAttacked) {
    Defender(DX, DY, 500);
    // With an assault value of 0 the defenders add nothing, however strong the stack of 500 is.
    KitUnitItem(*engine, KitInfantry1)->assault = 0;
    const HexPair below = At(DirectionSet::Down);
    Counter& attacker = Place(*engine, KitInfantry0, below.x, below.y);
    attacker.strength = 1;
    Pdata& p = engine->pdata;
    // The odds needed become 1000 / 1 = 1000, out of reach for an attacker of strength 1. The plan
    // can succeed only because -1 is treated as a sign and not compared as a number.
    p.attackerLowValue = p.attackerHighValue = 1000;
    p.defenderLowValue = p.defenderHighValue = 1;
    ASSERT_TRUE(engine->PlanAssault(DX, DY));
    EXPECT_EQ(-1, engine->AssaultOddsI());
    EXPECT_TRUE(Contains(engine->assaultMessage, "\nAssault Odds: [-1.00]")) << engine->assaultMessage;
}

TEST_F(AIAssaultFixture, AUnitThatJoinsOnlyInTravelModeIsRestoredAtPlanningAndSwitchedAtExecution) {
    Defender(DX, DY, 20);
    // The river would bar the attack otherwise; see the rule tested by
    // AnEnemyAcrossARiverIsAssaultedOnlyAtAnObjective.
    engine->objectives(DX, DY).type = ObjectiveNormal;
    const HexPair below = At(DirectionSet::Down);
    Side(below.x, below.y, DirectionSet::Up, FeatureRiver);
    Side(below.x, below.y, DirectionSet::Up, FeatureFord);
    Counter& tanks = Place(*engine, KitArmour0, below.x, below.y);
    tanks.moved = 4;
    // The unit is remembered rather than the counter, because the assault can move the counter to
    // another hex and the reference may no longer hold.
    const UnitItem* unit = tanks.unit;
    // CanAttack goes by the planned hex, so a plan is set for this one question and reset straight
    // after, which lets the pass below start without one.
    ASSERT_STREQ(engine->SetDefend(DX, DY), "");
    ASSERT_FALSE(engine->CanAttack(below.x, below.y, tanks)) << "a ford wants travel mode";
    engine->AssaultReset();

    HexPair defending;
    {
        ScriptedRandom none;
        ASSERT_GT(engine->AssaultAISecondPass(defending).Length(), 0);
    }
    // Planning tries the unit in travel mode and then puts it back; the second mark records that
    // it takes part only in that mode, so that the execution knows to switch it.
    EXPECT_TRUE(Marked(tanks, WorkAssaultCommitted | WorkAsIfTravel));
    EXPECT_FALSE(tanks.flags & CounterTravel) << "the proposal leaves it as it was";
    EXPECT_EQ(4, tanks.moved);

    // The assault itself draws at random, and a fixed seed makes the result repeatable. The empty
    // script above had to go out of scope first.
    SetRandomSeed(5);
    defending = HexPair{};
    const CharString report = engine->AssaultOK(defending);
    EXPECT_EQ(DX, defending.x);
    EXPECT_EQ(DY, defending.y);
    EXPECT_TRUE(Contains(report, "Loss of ")) << report;
    const Counter* after = nullptr;
    // After the assault the unit may stand in its old hex or have advanced into the defended one,
    // so both stacks are searched.
    for (const HexPair h : {below, HexPair{DX, DY}}) {
        for (const ListNode<Counter>* node = engine->stacks(h.x, h.y).head; node; node = node->next)
            if (node->value.unit == unit)
                after = &node->value;
    }
    ASSERT_NE(nullptr, after);
    // Now the switch to travel mode is real, and the marks that stood for it are gone.
    EXPECT_TRUE(after->flags & CounterTravel);
    EXPECT_EQ(0u, after->workFlags & (WorkAsIfTravel | WorkAssaultCommitted));
}

TEST_F(AIAssaultFixture, MarksLeftFromBeforeNeverJoinAPlan) {
    Defender(DX, DY, 50);
    const HexPair below = At(DirectionSet::Down);
    const HexPair right = At(DirectionSet::DownRight);
    Side(right.x, right.y, DirectionSet::UpLeft, FeatureRiver);
    Counter& acrossTheRiver = Place(*engine, KitInfantry0, right.x, right.y);
    // Marks as an earlier plan could have left them, on a unit that the river keeps from
    // attacking; if they were trusted, the plan would have an attacker.
    acrossTheRiver.workFlags |= WorkAssaultCommitted | WorkAsIfTravel;
    ASSERT_EQ(-1, engine->defendX);
    EXPECT_FALSE(engine->PlanAssault(DX, DY)) << "the river hex may not attack: nobody commits";
    EXPECT_FALSE(acrossTheRiver.workFlags & (WorkAssaultCommitted | WorkAsIfTravel));

    // Marks of a candidate that was not proposed stay out of the next one.
    Counter& attacker = Place(*engine, KitInfantry0, below.x, below.y);
    // Raises the odds needed beyond reach: the attacker commits, the odds fail, and its mark
    // remains although nothing is proposed.
    engine->pdata.attackerLowValue = engine->pdata.attackerHighValue = 10000;
    EXPECT_FALSE(engine->PlanAssault(DX, DY));
    EXPECT_TRUE(Marked(attacker, WorkAssaultCommitted));
    // The stale mark is put back because the plan before has cleared it; the next plan must clear
    // it again and count one attacker, not two.
    acrossTheRiver.workFlags |= WorkAssaultCommitted;
    engine->pdata.attackerLowValue = 40;
    engine->pdata.attackerHighValue = 200;
    EXPECT_TRUE(engine->PlanAssault(DX, DY));
    EXPECT_EQ(1, engine->attackerCount);
    EXPECT_FALSE(acrossTheRiver.workFlags & WorkAssaultCommitted);
}

TEST_F(AIAssaultFixture, TheFirstPassTakesOnlyImpairedStacks) {
    Counter& sound = Defender(DX, DY, 50);
    Counter& shaken = Defender(2, 3, 50);
    shaken.flags |= CounterDisrupted;
    // Each target gets one attacker beside it, so the two differ only in the state of their
    // defenders.
    for (const HexPair h : {At(DirectionSet::Down), Next(2, 3, DirectionSet::Down)})
        Place(*engine, KitInfantry0, h.x, h.y);
    HexPair defending;
    ASSERT_GT(engine->AssaultAIFirstPass(defending).Length(), 0);
    EXPECT_EQ(2, defending.x);
    EXPECT_EQ(3, defending.y);
    EXPECT_EQ(2, engine->defendX);
    // The impairment moves from one stack to the other, so that exactly one of them qualifies;
    // being isolated counts just as being disrupted does.
    shaken.flags &= ~CounterDisrupted;
    sound.flags |= CounterIsolated;
    ASSERT_GT(engine->AssaultAIFirstPass(defending).Length(), 0);
    EXPECT_EQ(DX, defending.x);
    sound.flags &= ~CounterIsolated;
    EXPECT_EQ(0, engine->AssaultAIFirstPass(defending).Length());
    // An unsuccessful first pass does not reset the plan, unlike the second. The second pass
    // therefore has to cope with one left standing, as the next line shows.
    EXPECT_GE(engine->defendX, 0) << "the first pass leaves the plan";
    ASSERT_GT(engine->AssaultAISecondPass(defending).Length(), 0);
}

TEST_F(AIAssaultFixture, AnAssaultCalledOffIsNotProposedAgainInTheStage) {
    Defender(DX, DY, 50);
    Defender(2, 3, 50);
    Counter& farAttacker = Place(*engine, KitInfantry0, 2, 4);
    // With its one neighbour holding, the hex (2,3) cannot be assaulted, which leaves a single
    // possible target and makes the empty result below conclusive.
    farAttacker.workFlags |= XHasAIHoldOrder;
    const HexPair below = At(DirectionSet::Down);
    Place(*engine, KitInfantry0, below.x, below.y);
    HexPair defending;
    ASSERT_GT(engine->AssaultAISecondPass(defending).Length(), 0);
    ASSERT_EQ(DX, defending.x);
    // The defender grew stronger since the proposal.
    engine->TopCounter(DX, DY)->strength = 500;
    const CharString report = engine->AssaultOK(defending);
    EXPECT_TRUE(Contains(report, "\nAssault cancelled")) << report;
    const std::string text(report);
    // The first and the last find differ only if the odds appear at least twice.
    EXPECT_NE(text.find("Assault Odds"), text.rfind("Assault Odds"))
        << "the odds of the proposal and the new ones";
    EXPECT_EQ(-1, engine->defendX);
    // The old strength makes the assault as good as when it was first proposed, so only its having
    // been called off can keep it back.
    engine->TopCounter(DX, DY)->strength = 50;
    // This empty pass also ends the stage, which is why the same call succeeds right after it.
    EXPECT_EQ(0, engine->AssaultAISecondPass(defending).Length()) << "called off in this stage";
    // The next stage may propose it again.
    ASSERT_GT(engine->AssaultAISecondPass(defending).Length(), 0);
    EXPECT_EQ(DX, defending.x);
}

TEST_F(AIAssaultFixture, AnAssaultOnAHexNoLongerHeldByTheEnemyIsCancelled) {
    Counter& defender = Defender(DX, DY, 50);
    const HexPair below = At(DirectionSet::Down);
    Place(*engine, KitInfantry0, below.x, below.y);
    HexPair defending;
    ASSERT_GT(engine->AssaultAISecondPass(defending).Length(), 0);
    // The plan still stands while its target vanishes; AssaultOK has to look at the hex again
    // before it fights.
    engine->EliminateCounter(DX, DY, defender);
    // The whole text is compared: unlike an assault that fails on its new odds, this one reports
    // no odds at all.
    EXPECT_STREQ(engine->AssaultOK(defending), "Assault cancelled");
    EXPECT_EQ(DX, defending.x);
    EXPECT_EQ(-1, engine->defendX);

    // Nor is a plan that something else has reset.
    Defender(DX, DY, 50);
    EXPECT_EQ(0, engine->AssaultAISecondPass(defending).Length()) << "called off in this stage";
    ASSERT_GT(engine->AssaultAISecondPass(defending).Length(), 0) << "a new stage";
    // The defender is there and the attacker ready, so the missing plan alone is the reason for
    // the cancellation.
    engine->AssaultReset();
    EXPECT_STREQ(engine->AssaultOK(defending), "Assault cancelled");
}

TEST_F(AIAssaultFixture, TheSecondPassEndsByCancellingThePlan) {
    Defender(DX, DY, 500);
    const HexPair below = At(DirectionSet::Down);
    Counter& attacker = Place(*engine, KitInfantry0, below.x, below.y);
    // A strength of 1 against 500 gives odds far below what is needed, so a candidate is tried,
    // marked and turned down.
    attacker.strength = 1;
    // No hex has these coordinates; finding them unchanged shows that a pass without a proposal
    // does not write its result.
    HexPair defending{-5, -5};
    EXPECT_EQ(0, engine->AssaultAISecondPass(defending).Length());
    EXPECT_EQ(-5, defending.x);
    EXPECT_EQ(-1, engine->defendX);
    // The second pass clears the marks of its failed candidate at the end, where a single plan
    // that fails on its odds leaves them.
    EXPECT_FALSE(attacker.workFlags & WorkAssaultCommitted);
    EXPECT_GE(engine->scanCursor.x, 0) << "a fresh scan is ready";
}

TEST_F(AIAssaultFixture, ACarriedOutAssaultReportsTheRulesResult) {
    Defender(DX, DY, 20);
    const HexPair below = At(DirectionSet::Down);
    Place(*engine, KitInfantry0, below.x, below.y);
    HexPair defending;
    ASSERT_GT(engine->AssaultAISecondPass(defending).Length(), 0);
    // The proposal above used no fixed seed; the losses of the assault are drawn, so the seed is
    // set just before it.
    SetRandomSeed(3);
    const CharString report = engine->AssaultOK(defending);
    EXPECT_TRUE(Contains(report, "Loss of ")) << report;
    EXPECT_FALSE(Contains(report, "Assault cancelled")) << report;
}

// The step driver carries the proposal out; what it shows, in order.
class AIAssaultDriverTest : public AIAssaultFixture {
protected:
    // Keeps what the driver shows as text in one list, so that the order of fire reports and
    // assault results can be compared. The other calls of the view are left empty, and Stopped
    // answers with a flag that Shot can raise.
    class Recorder : public AIDriverView {
    public:
        void StepBegins() override {}
        void Busy(bool) override {}
        void Moved(const CharString&, const AIMoveStep&) override {}
        void StagesDone(int) override {}
        void Propose(int, const CharString&, HexPair, HexPair, int, bool) override {}
        // The report's text is kept here because the test looks in it for the cancellation;
        // Reported keeps title and hex alone.
        void Carried(int, const CharString& report, HexPair at) override {
            shown.push_back("carried (" + std::to_string(at.x) + "," + std::to_string(at.y) + ") " +
                            report.c_str());
        }
        void Reported(const char* title, const CharString&, HexPair at) override {
            shown.push_back(std::string(title) + " (" + std::to_string(at.x) + "," + std::to_string(at.y) +
                            ")");
        }
        // Esc while a shot is drawn, when asked to.
        void Shot(const AIShot&) override { stopped = stopped || stopAtShot; }
        bool Stopped() override { return stopped; }
        std::vector<std::string> shown;
        bool stopAtShot = false;
        bool stopped = false;
    };
    Recorder view;
};

// Before the odds are checked again, each committed attacker's hex draws the trip fire of the enemy
// around it, repeated until a search finds none; neighbours that do not attack draw none. The
// losses count in the new odds.
TEST_F(AIAssaultDriverTest, TripFireMeetsEachAttackersHexBeforeTheOddsAreCheckedAgain) {
    Defender(DX, DY, 50);
    const HexPair right = At(DirectionSet::DownRight);
    const HexPair below = At(DirectionSet::Down);
    const HexPair above = At(DirectionSet::Up);
    Counter& first = Place(*engine, KitInfantry0, right.x, right.y);
    Counter& second = Place(*engine, KitInfantry0, below.x, below.y);
    Counter& holding = Place(*engine, KitInfantry0, above.x, above.y);
    holding.workFlags |= XHasAIHoldOrder;
    // All three hexes are made equal for the enemy, spotted by side 1 and with the move mark set,
    // so that the holding unit differs only in not attacking.
    for (const HexPair h : {right, below, above}) {
        engine->spotted[1](h.x, h.y) = 1;
        engine->TopCounter(h.x, h.y)->workFlags |= WorkMoveMark;
    }
    // Odds just met by the plan, so that any loss calls the assault off.
    ASSERT_STREQ(engine->SetDefend(DX, DY), "");
    first.workFlags |= WorkAssaultCommitted;
    second.workFlags |= WorkAssaultCommitted;
    // The odds are worked out beforehand on a plan marked by hand, then the plan is reset so that
    // the driver makes its own.
    const double odds = engine->AssaultOddsI();
    engine->AssaultReset();
    // The odds needed become the attacker mean over 1000. The cast drops what lies beyond three
    // places: odds of 2.3456 would need 2345 / 1000 = 2.345. The plan is therefore just good
    // enough, and a small loss brings it below.
    engine->pdata.defenderLowValue = engine->pdata.defenderHighValue = 1000;
    engine->pdata.attackerLowValue = engine->pdata.attackerHighValue = static_cast<int>(odds * 1000);

    AIDriver driver(*engine, view);
    engine->phase = AssaultPhase;
    // Puts the driver straight at the second pass, without the stages before it.
    driver.state = StageAssaultSecondPass;
    {
        ScriptedRandom none;
        // This call only proposes; its effect is the carry-out mode and the marks checked below.
        // The fire and the assault wait for AICallback.
        driver.CheckAI();
    }
    ASSERT_EQ(driver.mode, ModeCarryOut);
    ASSERT_TRUE(Marked(first, WorkAssaultCommitted));
    ASSERT_TRUE(Marked(second, WorkAssaultCommitted));
    ASSERT_FALSE(Marked(holding, WorkAssaultCommitted));
    const int strength = first.strength;

    // The first attacker's hex: the chance, the hex, the firer and the target; the fire's two loss
    // draws, fatigue, a morale threshold the loss does not reach and the wipe-out draw; the repeat's
    // chance misses. The second attacker's hex: the chance misses.
    ScriptedRandom random{0.0, 0.5, 0.5, 0.5, 0.0, 0.5, 0.5, 0.5, 0.5, 0.99, 0.99};
    driver.AICallback();
    // Exactly these draws: nine for the shot at the first hex, one for the search repeated there
    // and one for the second hex. A search at the holding unit's hex, or an assault fought after
    // all, would need more.
    EXPECT_EQ(random.Remaining(), 0u);
    ASSERT_EQ(view.shown.size(), 2u);
    EXPECT_EQ(view.shown[0], "Fire Report (" + std::to_string(right.x) + "," + std::to_string(right.y) + ")");
    // The driver reports the cancelled assault through Carried as well, after the fire report, and
    // at the defended hex rather than the attacker's.
    EXPECT_EQ(view.shown[1].rfind("carried (" + std::to_string(DX) + "," + std::to_string(DY) + ") ", 0), 0u)
        << view.shown[1];
    EXPECT_NE(view.shown[1].find("\nAssault cancelled"), std::string::npos) << view.shown[1];
    EXPECT_LT(first.strength, strength);
    EXPECT_EQ(engine->tripCount, 1) << "the search that found none starts the chance again";
    // The searches take the move marks off the attackers' hexes, so the mark still on the holding
    // unit shows that its hex was passed over.
    EXPECT_FALSE(first.workFlags & WorkMoveMark);
    EXPECT_FALSE(second.workFlags & WorkMoveMark);
    EXPECT_TRUE(holding.workFlags & WorkMoveMark) << "no search at a hex that does not attack";
}

// A stop while the trip fire at the attackers is drawn drops the assault: the trip fire is resolved to its
// end, as the rules have it, and nothing of the assault is carried out or shown.
TEST_F(AIAssaultDriverTest, AStopDuringTheTripFireAtTheAttackersDropsTheAssault) {
    Counter& defender = Defender(DX, DY, 20);
    const HexPair below = At(DirectionSet::Down);
    Counter& attacker = Place(*engine, KitInfantry0, below.x, below.y);
    // The attacker is made a target for trip fire in the same way as in the test above; without a
    // shot the view would have no occasion to stop.
    engine->spotted[1](below.x, below.y) = 1;
    attacker.workFlags |= WorkMoveMark;
    AIDriver driver(*engine, view);
    engine->phase = AssaultPhase;
    driver.state = StageAssaultSecondPass;
    {
        ScriptedRandom none;
        driver.CheckAI();
    }
    ASSERT_EQ(driver.mode, ModeCarryOut);
    ASSERT_TRUE(Marked(attacker, WorkAssaultCommitted));
    // Taken before the callback, to show that the defender has not been touched by an assault.
    const int strength = defender.strength;

    // The attacker's hex: the chance, the hex, the firer and the target; the fire's two loss draws,
    // fatigue, a morale threshold the loss does not reach and the wipe-out draw. The draws run out there:
    // the assault would draw more.
    view.stopAtShot = true;
    ScriptedRandom random{0.0, 0.5, 0.5, 0.5, 0.0, 0.5, 0.5, 0.5, 0.5};
    // The view raises its stop flag from within the shot, in the middle of this call, so the
    // driver meets the stop between the trip fire and the assault.
    driver.AICallback();
    EXPECT_EQ(random.Remaining(), 0u);
    // The list holds the fire report and nothing after it: a dropped assault, unlike a cancelled
    // one, is not reported through Carried.
    EXPECT_EQ(view.shown, std::vector<std::string>{"Fire Report (" + std::to_string(below.x) + "," +
                                                   std::to_string(below.y) + ")"});
    EXPECT_EQ(defender.strength, strength);
    EXPECT_EQ(driver.mode, ModeCarryOut) << "Activate A/I starts the stages afresh";
}

} // namespace
