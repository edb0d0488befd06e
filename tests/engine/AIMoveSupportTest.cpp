// The roles of the units that support a line (headquarters, artillery, engineers, anti-tank units) and
// the searches for their hexes, on the kit's open ground with side 0 to move.
#include "AIMoveSupport.h"

#include "Item.h"
#include "UnitItem.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace ai_move_test;

// Calls the rules engine's searches and role functions directly and checks the hex they choose,
// the path they record and where the unit ends. A test with a case table builds fresh open ground
// for each row, sets terrain, enemies and usually an order, places the units, calls the engine and
// then reads the map again. The danger grid grows with the distance from the enemy, so a high
// value means a remote hex and a limit is a least value. The path belongs to the base fixture and
// is freed before each mover call, so that it holds one move.
class AIMoveSupportFixture : public AIMoveFixture {
protected:
    // Hides the base version, which takes the organisation first. Here the coordinates lead and
    // the organisation comes last, so a call in the base's order such as (KitDivision0, 4, 3)
    // would still compile, but with KitDivision0 as x, 4 as y and 3 as the flags.
    Order& GiveOrder(int x, int y, uint32_t flags = 0, int organisation = KitDivision0) {
        return AIMoveFixture::GiveOrder(organisation, x, y, flags);
    }

    // The item is shared by the unit's counters, which point to it. A type or flags value written
    // through this reference therefore also applies to counters placed earlier.
    UnitItem& Kind(int unitId) { return *KitUnitItem(*engine, unitId); }

    // Where the unit's first counter stands; (-1, -1) off the map.
    HexPair HexOf(int unitId) const {
        HexPair at;
        // Find writes the pair only on a match, so a unit that has left the map yields the default
        // pair, and callers test its x for -1.
        Find(unitId, at);
        return at;
    }

    // The result points into the list of the stack where the unit stands now. Ask again after a
    // move instead of keeping the reference that Place returned.
    const Counter* CounterOf(int unitId) const {
        HexPair at;
        return Find(unitId, at);
    }

    Counter& Short(int unitId, int x, int y) {
        Counter& counter = Place(*engine, unitId, x, y);
        counter.flags |= CounterLowAmmo;
        return counter;
    }

    // Measures every hex of the path, not just its end, so a detour shows even when the unit
    // finishes closer. An empty path gives 0, so a unit that stayed never counts as having gone
    // farther away.
    int FarthestOnPath(int tx, int ty) const {
        int farthest = 0;
        for (const ListNode<HexPair>* node = path.head; node; node = node->next)
            farthest = std::max(farthest, HexDistance(node->value.x, node->value.y, tx, ty));
        return farthest;
    }

    std::string Message() const { return engine->stepMessage.c_str(); }

private:
    // Matches by item pointer and stops at the first hit, column by column and then by row. With
    // several counters of one unit on the map it reports the one in the lowest column, so tests
    // that follow a unit keep a single counter of it.
    const Counter* Find(int unitId, HexPair& at) const {
        const UnitItem* unit = KitUnitItem(*engine, unitId);
        for (int x = 0; x < KitWidth; ++x) {
            for (int y = 0; y < KitHeight; ++y) {
                for (const ListNode<Counter>* node = engine->stacks(x, y).head; node; node = node->next) {
                    if (node->value.unit == unit) {
                        at = HexPair{x, y};
                        return &node->value;
                    }
                }
            }
        }
        return nullptr;
    }
};

// ---- Supply ----

TEST_F(AIMoveSupportFixture, ASupplyUnitServesTheFirstShortHexThatNoOtherSupplyUnitIsNearerTo) {
    // A short hex is passed over when another supply unit is strictly nearer to it than the one
    // asking. At (3, 1) the asker and the unit at (5, 1) are both 2 away, so the asker keeps it.
    // At (5, 3) the unit at (5, 4) is 1 away against the asker's 4, so nothing is left to serve.
    // An expected x of -1 means no target.
    struct Case {
        const char* what;
        std::vector<HexPair> shortOwn;
        std::vector<HexPair> shortEnemy;
        std::vector<HexPair> otherSupply;
        HexPair expected;
    };
    // The supply unit asking stands at (1, 1).
    const Case cases[] = {
        {"one short hex", {{5, 3}}, {}, {}, {5, 3}},
        {"the first in map order", {{6, 1}, {2, 6}}, {}, {}, {2, 6}},
        {"another supply unit is nearer to the first", {{2, 6}, {6, 1}}, {}, {{1, 7}}, {6, 1}},
        {"one as near does not take it", {{3, 1}}, {}, {{5, 1}}, {3, 1}},
        {"the enemy's short hexes are not served", {}, {{2, 5}}, {}, {}},
        {"a short unit beside the supply unit", {{5, 3}, {1, 1}}, {}, {{5, 4}}, {1, 1}},
        {"every short hex has a nearer supply unit", {{5, 3}}, {}, {{5, 4}}, {}},
    };
    for (const Case& c : cases) {
        OpenGround();
        Place(*engine, KitSupply0, 1, 1);
        // The order of placing must not matter: (6, 1) is placed before (2, 6), yet (2, 6) is
        // found, because map order goes by column first.
        for (const HexPair hex : c.shortOwn)
            Short(KitInfantry0, hex.x, hex.y);
        for (const HexPair hex : c.shortEnemy)
            Short(KitInfantry1, hex.x, hex.y);
        for (const HexPair hex : c.otherSupply)
            Place(*engine, KitSupply0, hex.x, hex.y);
        HexPair out;
        EXPECT_EQ(c.expected.x != -1, engine->FindSupplyTarget(1, 1, out)) << c.what;
        // Checked after a failed search too, so the search must then leave the pair at (-1, -1).
        EXPECT_EQ(c.expected.x, out.x) << c.what;
        EXPECT_EQ(c.expected.y, out.y) << c.what;
    }
}

// The search notes the supply hexes once; it must still pick what a window search around each short
// hex would.
TEST_F(AIMoveSupportFixture, TheSupplySearchAgreesWithTheWindowTestOfEachShortHex) {
    // The fixed seed repeats the same layouts on every run. Standard libraries may turn it into
    // different hexes, which does no harm because each round works out its own expected answer.
    std::mt19937 layout(23);
    for (int round = 0; round < 60; ++round) {
        OpenGround();
        std::uniform_int_distribution<int> column(0, KitWidth - 1);
        std::uniform_int_distribution<int> row(0, KitHeight - 1);
        // Cycles from 3 to 10 attempts: round 7 makes 10 and round 8 starts again at 3. Skipped
        // hexes can leave fewer counters on the map.
        const int placed = 3 + round % 8;
        for (int each = 0; each < placed; ++each) {
            const int x = column(layout);
            const int y = row(layout);
            // Own counters stay off enemy hexes here, and enemy counters go only on empty hexes
            // below, so no hex ever holds both sides.
            if (engine->OccupyingSide(x, y) == 1)
                continue;
            switch (layout() % 3) {
            case 0:
                Place(*engine, KitSupply0, x, y);
                break;
            case 1:
                Short(KitInfantry0, x, y);
                break;
            default:
                if (!engine->stacks(x, y).head)
                    Short(KitInfantry1, x, y);
            }
        }
        // Braces evaluate from left to right, so the column is always drawn before the row. The
        // hex need not hold a supply unit; the search only measures from it.
        const HexPair from{column(layout), row(layout)};
        HexPair expected;
        // Both loop conditions test the result, so the scan ends at the first match in column and
        // row order, the same order the search promises.
        for (int x = 0; x < KitWidth && expected.x == -1; ++x) {
            for (int y = 0; y < KitHeight && expected.x == -1; ++y) {
                if (engine->OccupyingSide(x, y) == 0 && engine->HexHasLowSupply(x, y) &&
                    engine->NearestSupply(from.x, from.y, x, y))
                    expected = HexPair{x, y};
            }
        }
        HexPair out;
        EXPECT_EQ(expected.x != -1, engine->FindSupplyTarget(from.x, from.y, out)) << round;
        EXPECT_EQ(expected.x, out.x) << round;
        EXPECT_EQ(expected.y, out.y) << round;
    }
}

// ---- Searches for hexes ----

TEST_F(AIMoveSupportFixture, TheClosestUnitIsTheNearestLineHexOfTheOrganisationAndTheFirstOnATie) {
    // On a tie the lower column wins: (2, 4) and (6, 4) are both 2 from (4, 4). Eight steps across
    // the columns also carry a unit up to four rows, so (8, 4) is 8 from (0, 0), while (8, 6)
    // needs two more steps and is 10 away.
    struct Case {
        const char* what;
        HexPair from;
        int unitId;
        HexPair at;
        int organisation;
        int mines;
        bool base;
        HexPair expected;
    };
    // Infantry of the division stands at (6, 4) unless the case leaves it out; the case adds one more
    // counter.
    const Case cases[] = {
        {"the nearer one", {4, 4}, KitInfantry0, {4, 3}, KitDivision0, 0, true, {4, 3}},
        {"a tie goes to the first column", {4, 4}, KitInfantry0, {2, 4}, KitDivision0, 0, true, {2, 4}},
        {"artillery holds no line", {4, 4}, KitArtillery0, {4, 3}, KitDivision0, 0, true, {6, 4}},
        {"a mined hex is skipped", {4, 4}, KitInfantry0, {4, 3}, KitDivision0, HexMines2, true, {6, 4}},
        {"its own hex does not count", {4, 4}, KitInfantry0, {4, 4}, KitDivision0, 0, true, {6, 4}},
        {"the enemy's hexes do not count", {4, 4}, KitInfantry1, {4, 3}, KitDivision0, 0, true, {6, 4}},
        {"8 away is near enough", {0, 0}, KitInfantry0, {8, 4}, KitDivision0, 0, false, {8, 4}},
        {"10 away is not", {0, 0}, KitInfantry0, {8, 6}, KitDivision0, 0, false, {}},
        {"units of a division are not the army's own", {4, 4}, KitInfantry0, {4, 3}, KitArmy0, 0, true, {}},
    };
    for (const Case& c : cases) {
        OpenGround();
        // The order supplies the organisation to look for. Under the army's order the division's
        // infantry does not match, so even two line units close by give no result.
        GiveOrder(1, 1, 0, c.organisation);
        if (c.base)
            Place(*engine, KitInfantry0, 6, 4);
        Place(*engine, c.unitId, c.at.x, c.at.y);
        // The mines lie under the added counter, 1 away from the start, so the infantry at (6, 4),
        // 2 away, becomes the answer.
        engine->SetHexFlag(c.at.x, c.at.y, c.mines);
        HexPair out;
        EXPECT_EQ(c.expected.x != -1, engine->FindClosestUnit(c.from.x, c.from.y, out)) << c.what;
        if (c.expected.x != -1) {
            EXPECT_EQ(c.expected.x, out.x) << c.what;
            EXPECT_EQ(c.expected.y, out.y) << c.what;
        }
    }
    // Without a current order there is no organisation to match, and the search has to report
    // failure.
    engine->currentOrderId = -1;
    HexPair out;
    EXPECT_FALSE(engine->FindClosestUnit(4, 4, out));
}

// A position is a hex held by the gun's own side that touches enemy transport and holds neither
// own trucks nor another gun. Unlike the search for the closest unit, this one accepts the hex it
// starts from. From (2, 4) the hexes (0, 4) and (4, 4) are both 2 away, and the lower column is
// taken.
TEST_F(AIMoveSupportFixture, AnAntiTankPositionIsTheNearestOwnHexNextToEnemyTransport) {
    struct Case {
        const char* what;
        HexPair gun;
        std::vector<HexPair> infantry;
        std::vector<HexPair> enemyTrucks;
        int extraUnit;
        HexPair extraAt;
        HexPair expected;
    };
    const Case cases[] = {
        {"next to enemy trucks", {2, 4}, {{4, 4}}, {{5, 4}}, 0, {}, {4, 4}},
        {"a tie goes to the first column", {2, 4}, {{4, 4}, {0, 4}}, {{5, 4}, {0, 5}}, 0, {}, {0, 4}},
        {"not beside own trucks", {2, 4}, {{4, 4}}, {{5, 4}}, KitSupply0, {4, 4}, {}},
        {"not where another gun stands", {2, 4}, {{4, 4}}, {{5, 4}}, KitArtillery0, {4, 4}, {}},
        {"its own hex may be the position", {2, 4}, {{2, 4}}, {{3, 4}}, 0, {}, {2, 4}},
        {"8 away is near enough", {0, 0}, {{8, 4}}, {{9, 5}}, 0, {}, {8, 4}},
        {"9 away is not", {0, 0}, {{8, 5}}, {{9, 5}}, 0, {}, {}},
        {"enemy infantry is no soft target", {2, 4}, {{4, 4}}, {}, KitInfantry1, {5, 4}, {}},
    };
    for (const Case& c : cases) {
        OpenGround();
        // Turns the kit's artillery into an anti-tank gun. The second counter of it in the case
        // with another gun changes type as well, since both share the item.
        Kind(KitArtillery0).type = TypeAT;
        GiveOrder(1, 1);
        Place(*engine, KitArtillery0, c.gun.x, c.gun.y);
        for (const HexPair hex : c.infantry)
            Place(*engine, KitInfantry0, hex.x, hex.y);
        for (const HexPair hex : c.enemyTrucks)
            Place(*engine, KitArmour1, hex.x, hex.y);
        // An extra unit of 0 means that the case adds no counter.
        if (c.extraUnit)
            Place(*engine, c.extraUnit, c.extraAt.x, c.extraAt.y);
        const HexPair found = engine->FindATPosition(c.gun.x, c.gun.y);
        EXPECT_EQ(c.expected.x, found.x) << c.what;
        EXPECT_EQ(c.expected.y, found.y) << c.what;
    }
}

TEST_F(AIMoveSupportFixture, HelicoptersAndAntiTankUnitsLookForTheNearestEnemyTrucks) {
    Place(*engine, KitArmour1, 7, 2);
    Place(*engine, KitArmour1, 3, 6);
    // Infantry 2 away, as near as the trucks at (3, 6), so only the kind of unit rules it out.
    Place(*engine, KitInfantry1, 2, 2);
    Place(*engine, KitArmour0, 2, 3); // own trucks are no target
    const HexPair target = engine->FindSoftTarget(2, 4);
    EXPECT_EQ(3, target.x);
    EXPECT_EQ(6, target.y);
    EXPECT_TRUE(engine->HasTruckUnit(7, 2));
    EXPECT_FALSE(engine->HasTruckUnit(2, 2));
    EXPECT_FALSE(engine->HasATUnit(7, 2));
    // Joins the armour already at (7, 2), so the anti-tank unit has to be found in a mixed stack.
    Place(*engine, KitAntiTank1, 7, 2);
    EXPECT_TRUE(engine->HasATUnit(7, 2));
}

// The search floods outward from the start, keeps the reached hex nearest the target and ends at
// the first hex whose danger value is below the limit. With the enemy at (3, 3) the start is only
// 2 away, under the limit of 3, so there is nothing to keep and the output stays at (-1, -1).
TEST_F(AIMoveSupportFixture, AnUnloadHexIsTheReachableHexNearestTheTargetBeforeTheFloodMeetsDanger) {
    struct Case {
        const char* what;
        HexPair enemy;
        int limit;
        bool found;
    };
    // The infantry at (1, 3) unloads toward (9, 3).
    const Case cases[] = {
        {"far from the enemy", {9, 7}, 2, true},
        {"a limit the start already breaks", {3, 3}, 3, false},
        {"a limit that cuts the way short", {8, 3}, 6, true},
    };
    for (const Case& c : cases) {
        OpenGround();
        Enemy(c.enemy.x, c.enemy.y);
        Place(*engine, KitInfantry0, 1, 3);
        // Units are named by their position in the stack, counted from 1.
        const int units[1] = {1};
        HexPair out;
        EXPECT_EQ(c.found, engine->FindUnloadHex(c.limit, units, 1, 9, 3, 1, 3, out)) << c.what;
        if (!c.found) {
            EXPECT_EQ(-1, out.x) << c.what;
            continue;
        }
        std::vector<PathHex> reachable;
        // Repeats the flood for comparison. The search moved nothing, so the unit still stands at
        // (1, 3) and the hexes come in the same order, which the loop below depends on.
        engine->ReachableHexes(1, 3, units, 1, reachable);
        EXPECT_GE(engine->danger(out.x, out.y), c.limit) << c.what;
        EXPECT_LT(HexDistance(out.x, out.y, 9, 3), HexDistance(1, 3, 9, 3)) << c.what;
        // Nothing reached before the first hex in danger is nearer the target.
        for (const PathHex& hex : reachable) {
            // Hexes after this point may well be nearer the target, but the search never looked at
            // them, so they must not be compared.
            if (engine->danger(hex.x, hex.y) < c.limit)
                break;
            EXPECT_GE(HexDistance(hex.x, hex.y, 9, 3), HexDistance(out.x, out.y, 9, 3)) << c.what;
        }
    }
}

// A failed walk still writes its start hex to the output, whereas a failed unload search leaves it
// unset. Callers must go by the return value, not by the coordinates.
TEST_F(AIMoveSupportFixture, AStandoffWalkWithNowhereToGoEndsWhereItStarted) {
    Enemy(9, 3);
    HexPair out;
    EXPECT_FALSE(engine->FindStandoffHex(1, 4, 3, out)); // already beyond the limit
    EXPECT_EQ(4, out.x);
    EXPECT_EQ(3, out.y);
    // Cleared so that the second call has to write the start hex itself.
    out = HexPair{};
    EXPECT_FALSE(engine->FindStandoffHex(20, 4, 3, out));
    EXPECT_EQ(4, out.x);
    EXPECT_EQ(3, out.y);
}

// ---- Roles ----

TEST_F(AIMoveSupportFixture, ASupportingUnitGoesStraightToAnExitDestinationInTheAttack) {
    for (const int unitId : {KitDivHQ0, KitArtillery0, KitEngineer0}) {
        OpenGround();
        Enemy(9, 7);
        engine->objectives(3, 1).type = ObjectiveExit;
        // The exit has to belong to the side that is moving, so its nation is copied from that
        // side's army.
        engine->objectives(3, 1).nation = KitItem(*engine, KitArmy0)->nation;
        GiveOrder(3, 1);
        engine->deployMode = 1;
        Place(*engine, unitId, 1, 1);
        ListFreeAll(path);
        EXPECT_TRUE(engine->AttackSupporting(1, 1, 1, path)) << unitId;
        EXPECT_EQ(-1, HexOf(unitId).x) << unitId;
        EXPECT_TRUE(engine->unitsLeftMap) << unitId;
    }
}

// Coordinates of (-1, -1) mean no destination. Roles that head for one must not treat the pair as
// a hex, neither in attack (mode 1) nor in defence (mode 2). The return value is left unchecked;
// what counts is that the unit keeps its place.
TEST_F(AIMoveSupportFixture, AnOrderWithoutDestinationLeavesTheExitRuleAndTheDestinationRolesAlone) {
    for (const int unitId : {KitDivHQ0, KitArtillery0, KitEngineer0, KitHelicopter0}) {
        OpenGround();
        Enemy(9, 7);
        GiveOrder(-1, -1);
        Place(*engine, unitId, 4, 4);
        for (const bool attack : {true, false}) {
            engine->deployMode = attack ? 1 : 2;
            ListFreeAll(path);
            if (attack)
                engine->AttackSupporting(1, 4, 4, path);
            else
                engine->DefendSupporting(1, 4, 4, path);
            EXPECT_EQ(4, HexOf(unitId).x) << unitId << " " << attack;
        }
    }
}

// A wall of water at x = 3 from row 0 to row 6: the way from (2, 3) to the friendly hex (4, 3) goes round
// by row 7, first away from it. The enemy at (0, 0) makes the friendly hex the safer one.
TEST_F(AIMoveSupportFixture, AHeadquartersSeeksItsUnitsButADivisionsStaysCloseOnTheWay) {
    // The way round passes (3, 7), which is 4 from the friendly hex, while the start is only 2
    // from it. An army's headquarters accepts that, but a division's must stop before it gets
    // farther away than 2.
    struct Case {
        const char* what;
        int organisation;
        int hqId;
        int spotted;
        bool alone;
        bool moves;
        bool fartherOnTheWay;
    };
    const Case cases[] = {
        {"a division's HQ stays close", KitDivision0, KitDivHQ0, 1, true, true, false},
        {"an army's HQ may go round", KitArmy0, KitArmyHQ0, 1, true, true, true},
        {"an unspotted HQ away from the enemy stays hidden", KitDivision0, KitDivHQ0, 0, true, false, false},
        {"an HQ with company does not look for its units", KitDivision0, KitDivHQ0, 1, false, false, false},
    };
    for (const Case& c : cases) {
        OpenGround();
        // Every hex spotted by the enemy: no cover to seek.
        for (int x = 0; x < KitWidth; ++x) {
            for (int y = 0; y < KitHeight; ++y)
                engine->spotted[1](x, y) = 1;
        }
        for (int y = 0; y <= 6; ++y)
            engine->HexAt(3, y).terrain = TerrainWater;
        Enemy(0, 0);
        GiveOrder(4, 3, 0, c.organisation);
        Place(*engine, c.hqId, 2, 3);
        if (!c.alone)
            Place(*engine, KitEngineer0, 2, 3);
        Place(*engine, KitInfantry0, 4, 3);
        // Set after the loop that spots the whole map, because only the headquarters' own hex
        // differs between cases.
        engine->spotted[1](2, 3) = c.spotted;
        // Confirms that the hex lies beyond contact range, so that being near the enemy cannot be
        // what makes the headquarters move.
        ASSERT_GT(engine->danger(2, 3), engine->aiData.ContactRange[0]) << c.what;
        ListFreeAll(path);
        // No fallback as the last resort: this is about seeking cover and the organisation.
        engine->aiData.FallbackDistance[0] = 0;
        const UnitItem& hq = Kind(c.hqId);
        const bool moved = engine->HQMovement(1, 2, 3, 4, 3, path, engine->HQSafety(hq));
        EXPECT_EQ(c.moves, moved) << c.what;
        EXPECT_EQ(c.moves, HexOf(c.hqId).x != 2 || HexOf(c.hqId).y != 3) << c.what;
        EXPECT_EQ(c.fartherOnTheWay, FarthestOnPath(4, 3) > HexDistance(2, 3, 4, 3)) << c.what;
    }
}

// The gun at (6, 3) is 3 from the enemy, inside its limit of 4. It falls back to (2, 3), which is
// 7 away, but not to (7, 3), which is only 2 away. Failing that, being spotted or lacking a screen
// sends it to a hex the enemy does not see, and with every hex spotted there is none.
TEST_F(AIMoveSupportFixture, ArtilleryInDefencePullsBackToASaferDestinationOrHidesWhenExposed) {
    struct Case {
        const char* what;
        HexPair gun;
        HexPair destination;
        int spotted; // 0 nowhere, 1 the gun's hex, 2 everywhere
        bool screened;
        bool moves;
    };
    // The enemy at (9, 3) sees only its neighbours; the gun's limit is half its range of 8, above the
    // contact range 3. The gun is hitched up (in travel mode) so that it can go anywhere at once.
    const Case cases[] = {
        {"within its limit, back to the destination", {6, 3}, {2, 3}, 0, false, true},
        {"a destination nearer the enemy is no way back", {6, 3}, {7, 3}, 0, true, false},
        {"spotted, it seeks cover out of sight", {6, 3}, {7, 3}, 1, true, true},
        {"exposed, it seeks cover out of sight", {6, 3}, {7, 3}, 0, false, true},
        {"exposed but spotted everywhere", {6, 3}, {7, 3}, 2, false, false},
        {"screened by own infantry it stays", {6, 3}, {7, 3}, 0, true, false},
    };
    for (const Case& c : cases) {
        OpenGround();
        engine->visibility = 1;
        for (int x = 0; x < KitWidth; ++x) {
            for (int y = 0; y < KitHeight; ++y)
                engine->spotted[1](x, y) = c.spotted == 2 || (c.spotted == 1 && x == c.gun.x && y == c.gun.y);
        }
        Enemy(9, 3);
        GiveOrder(c.destination.x, c.destination.y);
        engine->deployMode = 2;
        Place(*engine, KitArtillery0, c.gun.x, c.gun.y).flags |= CounterTravel;
        if (c.screened)
            Place(*engine, KitInfantry0, 7, 4);
        const int start = engine->danger(c.gun.x, c.gun.y);
        // The case values are built around a limit of 4, so a change to the kit's artillery range
        // should stop the test here.
        ASSERT_EQ(4, engine->ArtSafety(Kind(KitArtillery0))) << c.what;
        ListFreeAll(path);
        EXPECT_EQ(c.moves, engine->ArtMovement(1, c.gun.x, c.gun.y, c.destination.x, c.destination.y, path,
                                               engine->ArtSafety(Kind(KitArtillery0))))
            << c.what;
        const HexPair now = HexOf(KitArtillery0);
        EXPECT_EQ(c.moves, now.x != c.gun.x || now.y != c.gun.y) << c.what;
        // Holds for moves and refusals alike: the gun may never end nearer the enemy than it
        // began.
        EXPECT_GE(engine->danger(now.x, now.y), start) << c.what;
    }
}

TEST_F(AIMoveSupportFixture, AnAntiTankUnitNextToTheEnemyOrDugInStandsDownElseItGoesForTrucks) {
    struct Case {
        const char* what;
        HexPair gun;
        int fortification;
        bool travel;
        HexPair expected; // where the gun ends
    };
    // The enemy's trucks at (7, 3) and (8, 3); own infantry at (6, 3) stands next to them.
    const Case cases[] = {
        {"next to the enemy it leaves travel mode", {6, 4}, 0, true, {6, 4}},
        {"in a trench it leaves travel mode", {3, 3}, HexTrench, true, {3, 3}},
        {"further off it makes for the infantry", {3, 3}, 0, false, {6, 3}},
    };
    for (const Case& c : cases) {
        OpenGround();
        Kind(KitArtillery0).type = TypeAT;
        Place(*engine, KitArmour1, 7, 3);
        // Rebuilds the grids, so the armour at (7, 3) has to be placed before it. The armour added
        // afterwards shares a hex that is already hostile.
        Enemy(8, 3);
        Place(*engine, KitArmour1, 8, 3);
        GiveOrder(1, 3);
        engine->deployMode = 2;
        Place(*engine, KitInfantry0, 6, 3);
        Counter& gun = Place(*engine, KitArtillery0, c.gun.x, c.gun.y);
        if (c.travel)
            gun.flags |= CounterTravel;
        engine->SetHexFlag(c.gun.x, c.gun.y, c.fortification);
        ListFreeAll(path);
        // Standing down counts as acting, so the call returns true even when the gun keeps its
        // hex.
        EXPECT_TRUE(engine->DefendSupporting(1, c.gun.x, c.gun.y, path)) << c.what;
        const HexPair now = HexOf(KitArtillery0);
        if (c.expected.x == c.gun.x && c.expected.y == c.gun.y) {
            EXPECT_EQ(c.gun.x, now.x) << c.what;
            EXPECT_EQ(c.gun.y, now.y) << c.what;
        } else {
            // Asks for progress toward (6, 3), not arrival, since one move may not cover the 3
            // hexes.
            EXPECT_LT(HexDistance(now.x, now.y, c.expected.x, c.expected.y),
                      HexDistance(c.gun.x, c.gun.y, c.expected.x, c.expected.y))
                << c.what;
        }
        // Looked up again because the gun may now stand in another stack than the one it was
        // placed in.
        const Counter* moved = CounterOf(KitArtillery0);
        ASSERT_NE(nullptr, moved) << c.what;
        EXPECT_EQ(0u, moved->flags & CounterTravel) << c.what;
    }
}

// An attempt counts as an action even when it fails. With the partisan near, the call returns true
// and records a path, but sets no direction and leaves the ditch whole.
TEST_F(AIMoveSupportFixture, EngineersDamageTheDestinationsDitchesInDefenceOnlyWhileTheSideAttacks) {
    struct Case {
        const char* what;
        bool posture;
        bool partisan;
        bool acts;
        const char* message;
        int direction;
    };
    const Case cases[] = {
        {"the side holds", false, false, false, "", DirectionSet::None},
        {"the side attacks", true, false, true, "Attempting damage", DirectionSet::Up},
        {"a partisan foils it", true, true, true, "Damage attempt failed due to Deception",
         DirectionSet::None},
    };
    for (const Case& c : cases) {
        OpenGround();
        Enemy(9, 7);
        engine->SetTankDitch(4, 4, DirectionSet::Up);
        engine->pdata.deceptionDamage[1] = 100;
        // The partisan at (4, 2) is 2 from the engineers, within this range of 3.
        engine->pdata.deceptionRange[1] = 3;
        if (c.partisan)
            Place(*engine, KitPartisan1, 4, 2);
        GiveOrder(4, 4);
        engine->deployMode = 2;
        engine->attackPosture = c.posture;
        engine->stepMessage = "";
        engine->bridgeDirection = DirectionSet::None;
        Place(*engine, KitEngineer0, 4, 4);
        // Nothing receives this object, so it works by existing: it must be created before the
        // call and outlive it. Leftover draws are not checked.
        ScriptedRandom draws{0.0, 0.0, 0.0, 0.0};
        ListFreeAll(path);
        EXPECT_EQ(c.acts, engine->DefendSupporting(1, 4, 4, path)) << c.what;
        EXPECT_EQ(0u, Message().find(c.message)) << c.what << ": " << Message();
        EXPECT_EQ(c.direction, static_cast<int>(engine->bridgeDirection)) << c.what;
        if (c.acts) {
            // The engineers act where they stand, so the path holds their own hex and nothing
            // else.
            ASSERT_NE(nullptr, path.head) << c.what;
            EXPECT_EQ(nullptr, path.head->next) << c.what;
            EXPECT_EQ(4, path.head->value.x) << c.what;
        }
        EXPECT_EQ(c.direction != DirectionSet::None, engine->bridgeDamage(4, 4).Contains(DirectionSet::Up))
            << c.what;
    }
}

// The mines at (6, 2) are there in every case, so only the unit's flags, the order, the mode and
// its own hex decide whether the engineer moves. Being on mines already keeps a clearing engineer
// in place, while a bridge engineer in defence needs a destination its own side holds.
TEST_F(AIMoveSupportFixture, EngineersTakeTheirRolesByFlagOrderAndPlace) {
    struct Case {
        const char* what;
        uint32_t unitFlags;
        uint32_t orderFlags;
        bool attack;
        HexPair destination;
        bool ownDestination;
        int mines; // on the engineer's own hex
        bool moves;
    };
    // The engineer stands at (4, 1), beside the river on its Down side; mines lie at (6, 2).
    const Case cases[] = {
        {"a bridge engineer of an active order moves on",
         UnitBridgeEngineer,
         OrderActive,
         true,
         {1, 1},
         false,
         0,
         true},
        {"without an active order it does not", UnitBridgeEngineer, 0, true, {1, 1}, false, 0, false},
        {"in defence it goes to its own river destination",
         UnitBridgeEngineer,
         0,
         false,
         {4, 2},
         true,
         0,
         true},
        {"but not to one nobody holds", UnitBridgeEngineer, 0, false, {4, 2}, false, 0, false},
        {"a clearing engineer goes for the mines", UnitMineClear, 0, true, {1, 1}, false, 0, true},
        {"one on mines does not look for others", UnitMineClear, 0, true, {1, 1}, false, HexMines2, false},
        {"one that cannot clear leaves them", 0, 0, true, {1, 1}, false, 0, false},
    };
    for (const Case& c : cases) {
        OpenGround();
        engine->HexAt(4, 1).SetFeature(DirectionSet::Down, FeatureRiver);
        engine->MirrorAllFeatures();
        Enemy(9, 7);
        // Replaces all of the unit's flags, so an ability from the kit cannot slip into a case
        // that does not name it.
        Kind(KitEngineer0).flags = c.unitFlags;
        engine->SetHexFlag(6, 2, HexMines2);
        engine->SetHexFlag(4, 1, c.mines);
        GiveOrder(c.destination.x, c.destination.y, c.orderFlags);
        if (c.ownDestination)
            Place(*engine, KitInfantry0, c.destination.x, c.destination.y);
        engine->deployMode = c.attack ? 1 : 2;
        Place(*engine, KitEngineer0, 4, 1);
        ListFreeAll(path);
        const bool acted =
            c.attack ? engine->AttackSupporting(1, 4, 1, path) : engine->DefendSupporting(1, 4, 1, path);
        EXPECT_EQ(c.moves, acted) << c.what;
        const HexPair now = HexOf(KitEngineer0);
        EXPECT_EQ(c.moves, now.x != 4 || now.y != 1) << c.what;
    }
}

// Only the two conditions together hold a unit back: it must be able to clear mines and there must
// be mines to clear.
TEST_F(AIMoveSupportFixture, AUnitOnADangerousBeachLeavesItForTheDestination) {
    struct Case {
        const char* what;
        uint32_t unitFlags;
        int mines;
        bool moves;
    };
    const Case cases[] = {
        {"it leaves", 0, 0, true},
        {"a mine clearer stays on a mined beach", UnitMineClear, HexMines2, false},
        {"others leave it mined or not", 0, HexMines2, true},
    };
    for (const Case& c : cases) {
        OpenGround();
        Enemy(9, 3);
        engine->HexAt(5, 3).terrain = TerrainBeach;
        engine->SetHexFlag(5, 3, c.mines);
        Kind(KitInfantry0).flags = c.unitFlags;
        GiveOrder(2, 3);
        Place(*engine, KitInfantry0, 5, 3);
        ListFreeAll(path);
        EXPECT_EQ(c.moves, engine->LeaveBeach(1, 5, 3, path)) << c.what;
        // Compares the column alone, as the destination lies three columns to the west.
        EXPECT_EQ(c.moves, HexOf(KitInfantry0).x != 5) << c.what;
    }
}

} // namespace
