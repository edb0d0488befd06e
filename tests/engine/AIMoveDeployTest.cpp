// The deployment of an organisation at its destination: attack or defence, the defence line and how
// its hexes are filled, the hexes an attack aims at and the values of line hexes, on the kit's open
// ground with side 0 to move and an order for its infantry division.
#include "AIMoveSupport.h"
#include "AIOrdersSupport.h"
#include "Item.h"
#include "Misc.h"
#include "UnitItem.h"

#include <string>
#include <vector>

namespace {

using namespace ai_move_test;

// The tests share this fixture's engine state: GiveOrder sets the task, then either whole
// DeployOrg steps run or a single helper such as NearestSide or DefendLine is called directly.
// Deploy mode 0 means not yet chosen, 1 attack and 2 defence.
class AIMoveDeployFixture : public AIMoveFixture {
protected:
    // The order goes to the side 0 infantry division. A default HexPair has x = -1 and stands for
    // no front, and only end0 is tested for it, so a caller giving a front must give both ends.
    Order& GiveOrder(int x, int y, HexPair end0 = HexPair{}, HexPair end1 = HexPair{}) {
        Order& order = AIMoveFixture::GiveOrder(KitDivision0, x, y);
        if (end0.x != -1)
            order.SetFront(end0, end1);
        return order;
    }

    int Nation(int side) const { return KitItem(*engine, side == 0 ? KitArmy0 : KitArmy1)->nation; }

    // Copies the engine's list in its own order, so a test can compare the sequence of line hexes
    // and index it as well as its contents.
    std::vector<HexPair> Line() const {
        std::vector<HexPair> hexes;
        for (const ListNode<HexPair>* node = engine->defenceLine.head; node; node = node->next)
            hexes.push_back(node->value);
        return hexes;
    }

    // Deployment steps until one does nothing, at most the cap; how many acted.
    int DeployUntilDone(int cap = 30) {
        // Path, message, unit array and count start empty for each step, so the checks below see
        // what that step produced and not leftovers. A result equal to the cap means that the
        // deployment had not come to rest.
        int acted = 0;
        while (acted < cap) {
            ListFreeAll(path);
            engine->stepMessage = "";
            int units[128] = {};
            int count = 0;
            if (!engine->DeployOrg(path, units, count))
                break;
            // EXPECT is needed here because the fatal ASSERT forms return without a value and do
            // not compile in a function that returns int.
            EXPECT_EQ(1, count);
            EXPECT_NE(0, engine->stepMessage.Length()) << "an action without a text ends the stage";
            ++acted;
        }
        return acted;
    }

    // A counter of the unit standing in the hex; null when none.
    const Counter* UnitIn(int x, int y, int unitId) const {
        // Searches the whole stack by unit id, because a unit split off or moved may lie at any
        // depth and TopCounter would miss it.
        for (const ListNode<Counter>* node = engine->stacks(x, y).head; node; node = node->next) {
            if (node->value.unit->id == unitId)
                return &node->value;
        }
        return nullptr;
    }

    // The infantry combined with the engineer and the armour.
    Counter& CombinedInfantry(int x, int y) {
        // Builds by hand the state that a real combination leaves: the attached units in the list,
        // their strength added to the counter's, and the combined flag. All three must agree,
        // since the break-down tests expect this one counter to come apart into three.
        Counter& counter = Place(*engine, KitInfantry0, x, y);
        for (const int attached : {KitEngineer0, KitArmour0}) {
            ListAppend(counter.attached, KitUnitItem(*engine, attached));
            counter.strength += KitUnitItem(*engine, attached)->strength;
        }
        counter.flags |= CounterCombined;
        return counter;
    }

    HexPair Neighbour(int x, int y, int direction) const { return AIGridFixture::Neighbour(x, y, direction); }
};

// An objective at the destination decides first. Without one, the side of the nearest unit inside
// the window decides, and defence is the result when nobody is found there.
TEST_F(AIMoveDeployFixture, ObjectivesAtTheDestinationOrTheNearestSideChooseAttackOrDefence) {
    struct Case {
        const char* name;
        int objective; // type at the destination (4, 4); -1 none
        int owner;     // side of the objective's nation
        HexPair enemy; // an enemy unit; (-1, -1) none
        HexPair own;   // a unit of side 0; (-1, -1) none
        int radius;    // the nearest-side window
        int mode;
    };
    // An exit turns the usual rule round: an own exit is attacked and an enemy one defended, while
    // normal and surrender objectives of the enemy are attacked. In the last rows the enemy at (7,
    // 4) is 3 hexes from (4, 4): radius 10 finds it, radius 2 does not, and an own unit at (5, 4),
    // 1 hex away, outranks it.
    const Case cases[] = {
        {"own exit", ObjectiveExit, 0, {}, {}, 10, 1},
        {"enemy exit", ObjectiveExit, 1, {}, {}, 10, 2},
        {"enemy objective", ObjectiveNormal, 1, {}, {}, 10, 1},
        {"enemy surrender objective", ObjectiveSurrender, 1, {}, {}, 10, 1},
        {"own objective", ObjectiveNormal, 0, {}, {}, 10, 2},
        {"own nation's exit", ObjectiveExitNation, 0, {}, {}, 10, 2},
        {"enemy nearest", -1, 0, {7, 4}, {}, 10, 1},
        {"own unit nearer", -1, 0, {7, 4}, {5, 4}, 10, 2},
        {"enemy beyond the window", -1, 0, {7, 4}, {}, 2, 2},
        {"nobody", -1, 0, {}, {}, 10, 2},
    };
    for (const Case& c : cases) {
        OpenGround();
        if (c.enemy.x != -1)
            Enemy(c.enemy.x, c.enemy.y);
        if (c.own.x != -1)
            Place(*engine, KitInfantry0, c.own.x, c.own.y);
        // The type is written in every case, -1 included, so that no case depends on the objective
        // of the one before.
        engine->objectives(4, 4).type = c.objective;
        engine->objectives(4, 4).nation = Nation(c.owner);
        engine->aiData.NearestSideRadius[0] = c.radius;
        GiveOrder(4, 4);
        engine->ChooseDeployMode();
        EXPECT_EQ(c.mode, engine->deployMode) << c.name;
        // The assault mode has to follow the deploy mode in every case, not only when attacking.
        EXPECT_EQ(c.mode, engine->assaultMode) << c.name;
    }
}

TEST_F(AIMoveDeployFixture, TheNearestOccupiedHexGivesItsSideAndTheFirstFoundWinsATie) {
    // An empty map gives -1, which cannot be mistaken for side 0.
    EXPECT_EQ(-1, engine->NearestSide(4, 4));
    Place(*engine, KitInfantry1, 3, 4); // met first: the column to the left
    Place(*engine, KitInfantry0, 5, 4);
    EXPECT_EQ(1, engine->NearestSide(4, 4));
    // The search includes the hex itself: at distance 0 this unit beats both neighbours at
    // distance 1, and the answer changes from side 1 to side 0.
    Place(*engine, KitInfantry0, 4, 4);
    EXPECT_EQ(0, engine->NearestSide(4, 4));
}

TEST_F(AIMoveDeployFixture, InTheFirstWorldWarNoOrganisationDeploysAtNight) {
    struct Case {
        int era;
        int hour;
        bool acts;
    };
    // Dawn 4, dusk 18.
    for (const Case c : {Case{2, 22, false}, Case{2, 2, false}, Case{2, 10, true}, Case{0, 22, true}}) {
        OpenGround();
        SetTitleEra(c.era);
        engine->hour = c.hour;
        engine->pdata.nightMoveDisruption = 0;
        Enemy(6, 4);
        GiveOrder(5, 4);
        Counter& infantry = Place(*engine, KitInfantry0, 2, 4); // engaged: 3 from the destination
        int units[128] = {};
        int count = 0;
        EXPECT_EQ(c.acts, engine->DeployOrg(path, units, count)) << c.era << " at " << c.hour;
        // Mode 0 at night shows that the step gives up before it chooses between attack and
        // defence. By day the enemy at (6, 4), next to the destination, makes it an attack.
        EXPECT_EQ(c.acts ? 1 : 0, engine->deployMode) << c.era << " at " << c.hour; // attack when it deploys
        // Comparing the counter's address tells the very unit that was placed from another one in
        // the same hex. It must still head the stack when the step was refused, and be gone from
        // there when it acted.
        EXPECT_EQ(!c.acts, engine->stacks(2, 4).head && &engine->stacks(2, 4).head->value == &infantry)
            << c.era << " at " << c.hour;
        ListFreeAll(path);
    }
}

// Seven units over three hexes give 7 / 3 = 2 per hex, so six find a place on the line and one is
// left over.
TEST_F(AIMoveDeployFixture, ThreeLineHexesTakeTwoOfSevenUnitsEachAndTheSeventhDigsInWhereItStands) {
    Enemy(9, 0);
    engine->aiData.DigInLow[0] = 0;
    engine->aiData.DigInHigh[0] = 1; // every stand digs in, without a draw
    GiveOrder(4, 4, HexPair{4, 3}, HexPair{4, 5});
    // No start lies on the line, so each unit that ends there must have moved, and the starts are
    // all different, so a unit left behind can be found by its start hex.
    const HexPair starts[] = {{3, 3}, {3, 4}, {3, 5}, {5, 3}, {5, 4}, {5, 5}, {3, 2}};
    for (const HexPair at : starts)
        Place(*engine, KitInfantry0, at.x, at.y);
    ScriptedRandom draws; // none expected from the global source
    // Six moves and one digging in make seven actions; the next call finds nothing to do and ends
    // the loop.
    EXPECT_EQ(7, DeployUntilDone());
    EXPECT_EQ(2, engine->deployMode);
    EXPECT_FALSE(engine->thinLine);
    EXPECT_EQ(2, engine->unitsPerLineHex);
    EXPECT_EQ((std::vector<HexPair>{{4, 3}, {4, 4}, {4, 5}}), Line());
    int onLine = 0;
    for (const HexPair hex : Line()) {
        EXPECT_EQ(2, engine->StackCount(hex.x, hex.y)) << hex.x << "," << hex.y;
        onLine += engine->StackCount(hex.x, hex.y);
    }
    EXPECT_EQ(6, onLine);
    int diggers = 0;
    for (const HexPair at : starts) {
        // TopCounter gives null for the start hexes that were left, so only a unit that stayed is
        // counted and checked for digging in.
        if (const Counter* left = engine->TopCounter(at.x, at.y)) {
            ++diggers;
            EXPECT_NE(0u, left->flags & CounterDiggingIn) << at.x << "," << at.y;
        }
    }
    EXPECT_EQ(1, diggers);
}

// The front from (4, 0) to (4, 7) has eight hexes for three units, so the line is cut to three
// hexes around the destination with one unit on each, and it is marked thin.
TEST_F(AIMoveDeployFixture, ALongLineForItsUnitsCountsAttachedUnitsAndBreaksTheCombinedUnitDown) {
    Enemy(9, 0);
    GiveOrder(4, 4, HexPair{4, 0}, HexPair{4, 7});
    // A counter of the corps before it in the stack: the infantry is second.
    Place(*engine, KitArmyHQ0, 3, 4);
    CombinedInfantry(3, 4);
    // Mode 0 makes the coming step choose the mode and lay out the line itself, which is what the
    // checks on the line depend on.
    engine->deployMode = 0;
    ListFreeAll(path);
    int units[128] = {};
    int count = 0;
    ASSERT_TRUE(engine->DeployOrg(path, units, count));
    EXPECT_TRUE(engine->thinLine);
    const std::vector<HexPair> line = Line();
    // This must be fatal on failure, because line[0] and line[1] are read below.
    ASSERT_EQ(3u, line.size()); // one counter and its two attached units
    EXPECT_EQ(1, engine->unitsPerLineHex);
    // The shortened line is centred on the destination, so (4, 4) is its middle hex and not its
    // first.
    EXPECT_EQ(HexPair({4, 4}), line[1]);
    // The infantry alone went toward the first line hex; the engineer and the armour stay, split off.
    ASSERT_EQ(1, count);
    // Places in a stack count from 1 and refer to the stack as it was before the move: the
    // headquarters was 1 and the infantry 2.
    EXPECT_EQ(2, units[0]);
    const HexPair end = LastOfPath();
    // The unit has to come at least one hex nearer to the first line hex but need not reach it in
    // a single step.
    EXPECT_LE(HexDistance(end.x, end.y, line[0].x, line[0].y), HexDistance(3, 4, line[0].x, line[0].y) - 1);
    const Counter* infantry = UnitIn(end.x, end.y, KitInfantry0);
    ASSERT_NE(nullptr, infantry);
    EXPECT_EQ(nullptr, infantry->attached.head);
    EXPECT_EQ(0u, infantry->flags & CounterCombined);
    // Three remain: the headquarters, the engineer and the armour. The headquarters keeps its
    // place at the head of the stack, and it was not counted for the line because it is not part
    // of the division.
    EXPECT_EQ(3, engine->StackCount(3, 4));
    EXPECT_EQ(KitArmyHQ0, engine->stacks(3, 4).head->value.unit->id);
    EXPECT_NE(nullptr, UnitIn(3, 4, KitEngineer0));
    EXPECT_NE(nullptr, UnitIn(3, 4, KitArmour0));
    EXPECT_EQ(nullptr, UnitIn(3, 4, KitInfantry0));
}

// With digging in ruled out and no movement left, splitting the combined counter is all the step
// can do. It must still return true with a message, as a step without a text would end the stage.
TEST_F(AIMoveDeployFixture, ABreakDownThatIsTheOnlyActionOfTheStepIsReportedAsOne) {
    Enemy(9, 0);
    engine->aiData.DigInLow[0] = 100; // no digging in
    engine->aiData.DigInHigh[0] = 200;
    GiveOrder(4, 4, HexPair{4, 0}, HexPair{4, 7});
    Counter& infantry = CombinedInfantry(3, 4);
    infantry.moved = engine->MovementAllowance(infantry); // cannot move this turn
    int units[128] = {};
    int count = 0;
    ASSERT_TRUE(engine->DeployOrg(path, units, count));
    EXPECT_EQ(3, engine->StackCount(3, 4));
    // A position of 0 means that the message starts with this text, which is used for breaking
    // down as well as for combining.
    EXPECT_EQ(0u, std::string(engine->stepMessage.c_str()).find("Combining units"))
        << engine->stepMessage.c_str();
    ASSERT_NE(nullptr, path.head);
    // Nobody moved, so the path holds just the hex where the split took place.
    EXPECT_EQ(HexPair({3, 4}), path.head->value);
    EXPECT_EQ(nullptr, path.head->next);
}

// DefendLine is called directly, with the mode, line, quota and cursor set by hand, so that the
// cursor can stand at any line hex without earlier steps having filled the others.
TEST_F(AIMoveDeployFixture, UnitsOnAFilledLineHexOrOnAnObjectiveTheyHoldStayAndMayDigIn) {
    struct Case {
        const char* name;
        HexPair at;
        bool objective;
        int cursor;
        bool stays;
        int sent; // units sent to the line hex at the cursor afterwards
    };
    // The line (4, 3), (4, 4), (4, 5).
    const Case cases[] = {
        {"filled line hex", {4, 3}, false, 1, true, 0},
        {"objective", {3, 4}, true, 0, true, 0},
        {"the line hex being filled", {4, 4}, false, 1, true, 1},
        {"off the line", {3, 4}, false, 0, false, 1},
    };
    for (const Case& c : cases) {
        OpenGround();
        Enemy(9, 0);
        engine->aiData.DigInLow[0] = 0;
        engine->aiData.DigInHigh[0] = 1;
        GiveOrder(4, 4, HexPair{4, 3}, HexPair{4, 5});
        Counter& infantry = Place(*engine, KitInfantry0, c.at.x, c.at.y);
        if (c.objective)
            engine->objectives(c.at.x, c.at.y).type = ObjectiveNormal;
        engine->deployMode = 2;
        ListFreeAll(engine->defenceLine);
        for (const HexPair hex : {HexPair{4, 3}, HexPair{4, 4}, HexPair{4, 5}})
            ListAppend(engine->defenceLine, hex);
        engine->unitsPerLineHex = 2;
        engine->lineCursor = c.cursor;
        engine->unitsSentToLineHex = 0;
        ListFreeAll(path);
        EXPECT_TRUE(engine->DefendLine(1, c.at.x, c.at.y, path)) << c.name;
        const ListNode<Counter>* top = engine->stacks(c.at.x, c.at.y).head;
        EXPECT_EQ(c.stays, top && &top->value == &infantry) << c.name;
        // The reference is read only when the unit stayed, because the counter in the old hex may
        // no longer exist once it has moved.
        if (c.stays) {
            EXPECT_NE(0u, infantry.flags & CounterDiggingIn) << c.name;
        }
        EXPECT_EQ(c.sent, engine->unitsSentToLineHex) << c.name;
    }
}

// The middle candidate wins unless a side is stronger or the middle cannot be used. Equal sides
// are decided by the sum of the hex's coordinates: even takes the first, odd the third.
TEST_F(AIMoveDeployFixture, TheBestLineHexPrefersTheMiddleThenTheStrongerSideAndBreaksTiesByTheHex) {
    struct Case {
        const char* name;
        HexPair at;
        int water;     // bit per candidate (first, middle, third) made Water
        int fortified; // bit per candidate made fortified
        int chosen;    // 0 first, 1 middle, 2 third, -1 none
    };
    // Water 2 removes the middle. Then (4, 4) has the even sum 8 and takes the first side, while
    // (4, 3) and (3, 4) both have 7 and take the third. Fortified 1 at (4, 3) makes the first side
    // win over an open middle, and 2 | 4 makes the middle and the third equally strong, which
    // keeps the middle.
    const Case cases[] = {
        {"all open", {4, 4}, 0, 0, 1},
        {"tie at an even sum", {4, 4}, 2, 0, 0},
        {"tie at an odd sum", {4, 3}, 2, 0, 2},
        {"tie at another odd sum", {3, 4}, 2, 0, 2},
        {"stronger first", {4, 3}, 0, 1, 0},
        {"stronger third", {4, 4}, 2, 4, 2},
        {"middle as strong as the best", {4, 4}, 0, 2 | 4, 1},
        {"all water", {4, 4}, 7, 0, -1},
    };
    const DirectionSet directions[3] = {DirectionSet::UpLeft, DirectionSet::Up, DirectionSet::UpRight};
    for (const Case& c : cases) {
        OpenGround();
        Enemy(9, 7);
        HexPair candidates[3];
        for (int each = 0; each < 3; ++each) {
            candidates[each] = Neighbour(c.at.x, c.at.y, directions[each]);
            if (c.water & (1 << each))
                engine->HexAt(candidates[each].x, candidates[each].y).terrain = TerrainWater;
            if (c.fortified & (1 << each))
                engine->SetHexFlag(candidates[each].x, candidates[each].y, HexAnyFortification & 0x1);
        }
        ScriptedRandom draws; // the tie takes no draw from the game's source
        // The second round on unchanged ground must give the same hex, which a random tie-break
        // would not guarantee.
        for (int again = 0; again < 2; ++again) {
            HexPair out;
            const bool found =
                engine->BestLineHex(out, c.at.x, c.at.y, directions, AIMove::MobilityBit(MobilityFT));
            EXPECT_EQ(c.chosen != -1, found) << c.name;
            if (c.chosen != -1) {
                EXPECT_EQ(candidates[c.chosen], out) << c.name;
            }
        }
    }
}

// The value is -1 for a hex that cannot be held and 0 for one that can but offers nothing, so
// callers must keep the two apart.
TEST_F(AIMoveDeployFixture, DefensiveValuesRankFortsRiversCoverAndHeights) {
    Enemy(8, 4);
    // Modifiers are negative where the ground helps the defender. Forest at -50 is expected to
    // give 50, but town at -20 only 10.
    engine->pdata.terrainCombatModifiers[TerrainForest] = -50;
    engine->pdata.terrainCombatModifiers[TerrainTown] = -20;
    struct Case {
        const char* name;
        HexPair at;
        int value;
    };
    engine->HexAt(0, 0).terrain = TerrainWater;
    engine->SetHexFlag(1, 0, HexAnyMines & 0x10);
    engine->SetHexFlag(2, 0, HexAnyFortification & 0x1);
    engine->HexAt(3, 0).terrain = TerrainForest;
    engine->HexAt(0, 6).terrain = TerrainTown;
    // A river on the side of (4, 4) toward the enemy.
    const HexPair across = Neighbour(4, 4, DirectionSet::DownRight);
    // Danger is a distance to the enemy, so the lower number confirms that the river lies on the
    // side facing him. Otherwise the value of 80 would be tested on the wrong edge.
    ASSERT_LT(engine->danger(across.x, across.y), engine->danger(4, 4));
    engine->HexAt(4, 4).features[FeatureRiver] |= DirectionSet::DownRight;
    // An edge is stored in both hexes that share it, so the river set on (4, 4) has to be copied
    // to the neighbour.
    engine->MirrorFeature(4, 4, DirectionSet::DownRight);
    // A height over the ground toward the enemy.
    engine->HexAt(5, 1).level = 2;
    engine->HexAt(5, 6).level = 2;
    engine->HexAt(5, 6).terrain = TerrainTown;
    // Values do not add up: the height in town is worth 20, the larger of 20 and 10, and not 30.
    // The place off the map must give -1 like any other hex that cannot be held.
    const Case cases[] = {
        {"water", {0, 0}, -1},      {"mines", {1, 0}, -1},
        {"enemy", {8, 4}, -1},      {"off the map", {-1, 0}, -1},
        {"fortified", {2, 0}, 100}, {"behind a river", {4, 4}, 80},
        {"forest", {3, 0}, 50},     {"town", {0, 6}, 10},
        {"a height", {5, 1}, 20},   {"a height in town", {5, 6}, 20},
        {"open", {1, 6}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, engine->DefensiveValue(c.at.x, c.at.y)) << c.name;
}

TEST_F(AIMoveDeployFixture, AnAttackAimsAtTheDestinationOrTheNearestAcceptableHexNextToIt) {
    struct Case {
        const char* name;
        bool enemyAtTarget;
        bool fullNearest;  // the nearest neighbour holds a full stack
        bool riverNearest; // a river between the nearest neighbour and the target
    };
    const Case cases[] = {
        {"open target", false, false, false},
        {"enemy at the target", true, false, false},
        {"nearest too full", true, true, false},
        {"nearest across a river", true, false, true},
    };
    // The unit at (0, 2), the target (4, 4): its nearest neighbour is the one up and left, 3 away.
    for (const Case& c : cases) {
        OpenGround();
        if (c.enemyAtTarget)
            Enemy(4, 4);
        const HexPair nearest = Neighbour(4, 4, DirectionSet::UpLeft);
        if (c.fullNearest) {
            Place(*engine, KitInfantry0, nearest.x, nearest.y);
            Place(*engine, KitInfantry0, nearest.x, nearest.y);
        }
        if (c.riverNearest) {
            engine->HexAt(4, 4).features[FeatureRiver] |= DirectionSet::UpLeft;
            engine->MirrorFeature(4, 4, DirectionSet::UpLeft);
        }
        // The argument is both input and output: it brings in the destination and is overwritten
        // when a neighbour is chosen, so it is set anew for every case.
        HexPair target{4, 4};
        engine->FindAttackHex(0, 2, target);
        if (!c.enemyAtTarget) {
            EXPECT_EQ(HexPair({4, 4}), target) << c.name;
        } else if (c.fullNearest || c.riverNearest) {
            EXPECT_FALSE(target == nearest) << c.name;
            // Once the nearest neighbour is ruled out, several others may be equally near, so the
            // test fixes the distances and not the hex: still next to the target and 4 from the
            // unit.
            EXPECT_EQ(1, HexDistance(4, 4, target.x, target.y)) << c.name;
            EXPECT_EQ(4, HexDistance(0, 2, target.x, target.y)) << c.name; // the next nearest
        } else {
            EXPECT_EQ(nearest, target) << c.name;
        }
    }
}

TEST_F(AIMoveDeployFixture, NeighboursOfTheTargetAsNearAsEachOtherAreChosenEvenly) {
    Enemy(4, 4);
    // From straight below, the two lower diagonal neighbours are as near as the one below.
    std::vector<HexPair> seen;
    // Both targets are set anew in each round because the call replaces them. From (4, 7) the
    // answer must be (4, 5) all 40 times, while from (1, 4) two neighbours tie and the choice is
    // drawn.
    for (int draw = 0; draw < 40; ++draw) {
        HexPair target{4, 4};
        engine->FindAttackHex(4, 7, target);
        EXPECT_EQ(HexPair({4, 5}), target);
        HexPair wide{4, 4};
        engine->FindAttackHex(1, 4, wide);
        bool known = false;
        for (const HexPair hex : seen)
            known = known || hex == wide;
        if (!known)
            seen.push_back(wide);
    }
    // Both tied hexes must turn up, and no third. With even chances, one of them would be absent
    // from all 40 draws about once in 2^39 runs. The shares themselves are not measured.
    EXPECT_EQ(2u, seen.size());
    for (const HexPair hex : seen)
        EXPECT_EQ(HexDistance(1, 4, seen[0].x, seen[0].y), HexDistance(1, 4, hex.x, hex.y));
}

} // namespace
