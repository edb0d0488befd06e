// Shifting a scenario's map-bound values, as the editor does when it moves every unit on the map and
// when it cuts a scenario down to a sub-map: every store that holds a hex follows, and the file written
// afterwards reads back on the new map.
#include "EngineKit.h"
#include "TempFolder.h"
#include "UnitItem.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace engine_test;

// One store of the engine that holds a hex: how to put an entry at a hex and whether one is at a hex.
struct Store {
    const char* name;
    std::function<void(Control&, int, int)> put;
    std::function<bool(const Control&, int, int)> at;
    bool heldAtEdge = false; // reinforcement hexes are held at the map's edge, never dropped
};

Reinforce KitGroup(const Control& engine, int unitId, int x, int y) {
    Counter counter;
    counter.unit = KitUnitItem(engine, unitId);
    counter.strength = counter.unit->strength;
    List<Counter> counters;
    ListAppend(counters, counter);
    Reinforce group(counters, 0, 0, 0, HexPair{x, y}, HexPair{});
    ListFreeAll(counters);
    return group;
}

template <class T, class Test> bool AnyOf(const List<T>& list, Test test) {
    for (const ListNode<T>* node = list.head; node; node = node->next) {
        if (test(node->value))
            return true;
    }
    return false;
}

template <class T> std::function<bool(const Control&, int, int)> GridAt(HexGrid<T> Units::*grid) {
    return [grid](const Control& e, int x, int y) { return (e.*grid)(x, y) != T(); };
}

std::vector<Store> Stores() {
    auto intGrid = [](HexGrid<int> Units::*grid, int value) {
        return Store{"", [grid, value](Control& e, int x, int y) { (e.*grid)(x, y) = value; }, GridAt(grid)};
    };
    auto setGrid = [](HexGrid<DirectionSet> Units::*grid) {
        return Store{"", [grid](Control& e, int x, int y) { (e.*grid)(x, y) = DirectionSet::Down; },
                     [grid](const Control& e, int x, int y) { return !(e.*grid)(x, y).IsEmpty(); }};
    };
    auto named = [](const char* name, Store store) {
        store.name = name;
        return store;
    };
    return {
        named("1 stack", {"", [](Control& e, int x, int y) { Place(e, KitInfantry0, x, y); },
                          [](const Control& e, int x, int y) { return e.stacks(x, y).head != nullptr; }}),
        {"2 scheduled",
         [](Control& e, int x, int y) {
             ListAppend(e.scheduled, Scheduled(KitGroup(e, KitArmour0, x, y), Date(1944, 6, 7, 8), 100));
         },
         [](const Control& e, int x, int y) {
             return AnyOf(e.scheduled,
                          [&](const Scheduled& s) { return s.arrival.x == x && s.arrival.y == y; });
         },
         true},
        {"4 waiting",
         [](Control& e, int x, int y) { ListAppend(e.reinforcements[1], KitGroup(e, KitArmour1, x, y)); },
         [](const Control& e, int x, int y) {
             return AnyOf(e.reinforcements[1],
                          [&](const Reinforce& r) { return r.arrival.x == x && r.arrival.y == y; });
         },
         true},
        named("5 phase value", intGrid(&Units::phaseValues, 3)),
        {"6 objective",
         [](Control& e, int x, int y) {
             e.objectives(x, y).type = ObjectiveNormal;
             e.objectives(x, y).points = 25;
             e.objectives(x, y).nation = 0;
         },
         [](const Control& e, int x, int y) { return e.objectives(x, y).type == ObjectiveNormal; }},
        {"7 spotted", [](Control& e, int x, int y) { e.spotted[1](x, y) = 2; },
         [](const Control& e, int x, int y) { return e.spotted[1](x, y) == 2; }},
        named("10 hex flags", intGrid(&Units::hexFlags, HexTrench)),
        {"12 supply source", [](Control& e, int x, int y) { e.SetSupplySource(x, y, 1, 40); },
         [](const Control& e, int x, int y) { return e.supplySources(x, y).side == 1; }},
        named("13 bridge damage", setGrid(&Units::bridgeDamage)),
        {"18 A/I order",
         [](Control& e, int x, int y) { e.AddPreOrder(PreOrder(KitItem(e, KitDivision0), x, y, 2, 0)); },
         [](const Control& e, int x, int y) {
             return AnyOf(e.preOrders, [&](const PreOrder& o) { return o.x == x && o.y == y; });
         }},
        named("19 tank ditch", setGrid(&Units::tankDitches)),
        {"20 SAM site", [](Control& e, int x, int y) { e.SetSAMSite(x, y, 0, 3); },
         [](const Control& e, int x, int y) { return e.samSites(x, y).side == 0; }},
        named("21 fire load", intGrid(&Units::fireLoads, 4)),
        {"22 deception",
         [](Control& e, int x, int y) {
             Counter counter;
             counter.unit = KitUnitItem(e, KitPartisan1);
             counter.strength = 50;
             ListAppend(e.hexLists(x, y), counter);
         },
         [](const Control& e, int x, int y) { return e.hexLists(x, y).head != nullptr; }},
        {"23 A/I bridge command",
         [](Control& e, int x, int y) {
             AIBridgeCommand command;
             command.x = x;
             command.y = y;
             ListAppend(e.aiBridgeCommands, command);
         },
         [](const Control& e, int x, int y) {
             return AnyOf(e.aiBridgeCommands, [&](const AIBridgeCommand& c) { return c.x == x && c.y == y; });
         }},
        {"24 deploy hex",
         [](Control& e, int x, int y) {
             ListAppend(e.aiDeployHexes, HexPair{x, y});
         },
         [](const Control& e, int x, int y) {
             return AnyOf(e.aiDeployHexes, [&](const HexPair& h) { return h.x == x && h.y == y; });
         }},
        {"25 side value", [](Control& e, int x, int y) { e.SetSideHexValue(x, y, 1, 2); },
         [](const Control& e, int x, int y) { return e.SideHexValue(x, y, 1) == 2; }},
        named("26 air strikes", intGrid(&Units::airStrikes, 6)),
        {"27 strategy",
         [](Control& e, int x, int y) {
             Operation operation(CharString("Op"));
             ListAppend(operation.scheduled,
                        Scheduled(KitGroup(e, KitInfantry1, x, y), Date(1944, 6, 8, 6), 100));
             Strategy strategy(CharString("Plan"), 1, Date(1944, 6, 7, 8));
             ListAppend(strategy.operations, operation);
             ListAppend(e.strategies, strategy);
         },
         [](const Control& e, int x, int y) {
             return AnyOf(e.strategies, [&](const Strategy& s) {
                 const Scheduled& group = s.operations.head->value.scheduled.head->value;
                 return group.arrival.x == x && group.arrival.y == y;
             });
         },
         true},
        {"2 scheduled, conditional hex",
         [](Control& e, int x, int y) {
             Scheduled group(KitGroup(e, KitArmour0, x, y), Date(1944, 6, 7, 8), 100);
             group.conditional = HexPair{x, y};
             ListAppend(e.scheduled, group);
         },
         [](const Control& e, int x, int y) {
             return AnyOf(e.scheduled,
                          [&](const Scheduled& s) { return s.conditional.x == x && s.conditional.y == y; });
         },
         true},
        {"4 waiting, conditional hex",
         [](Control& e, int x, int y) {
             Reinforce group = KitGroup(e, KitArmour1, x, y);
             group.conditional = HexPair{x, y};
             ListAppend(e.reinforcements[1], group);
         },
         [](const Control& e, int x, int y) {
             return AnyOf(e.reinforcements[1],
                          [&](const Reinforce& r) { return r.conditional.x == x && r.conditional.y == y; });
         },
         true},
        {"27 strategy, conditional hex",
         [](Control& e, int x, int y) {
             Operation operation(CharString("Op"));
             Scheduled group(KitGroup(e, KitInfantry1, x, y), Date(1944, 6, 8, 6), 100);
             group.conditional = HexPair{x, y};
             ListAppend(operation.scheduled, group);
             Strategy strategy(CharString("Plan"), 1, Date(1944, 6, 7, 8));
             ListAppend(strategy.operations, operation);
             ListAppend(e.strategies, strategy);
         },
         [](const Control& e, int x, int y) {
             return AnyOf(e.strategies, [&](const Strategy& s) {
                 const Scheduled& group = s.operations.head->value.scheduled.head->value;
                 return group.conditional.x == x && group.conditional.y == y;
             });
         },
         true},
        named("28 wired bridge", setGrid(&Units::wiredBridges)),
        named("29 ferry", setGrid(&Units::ferries)),
        named("30 congestion", intGrid(&Units::congestionAge, 2)),
        named("31 kept value", intGrid(&Units::record31Values, 7)),
        {"plotted hex",
         [](Control& e, int x, int y) {
             Counter& gun = Place(e, KitArtillery0, 5, 4);
             gun.flags |= CounterPlotted;
             gun.plotted = HexPair{x, y};
         },
         [](const Control& e, int x, int y) {
             for (int hx = 0; hx < e.width; ++hx) {
                 for (int hy = 0; hy < e.height; ++hy) {
                     if (AnyOf(e.stacks(hx, hy),
                               [&](const Counter& c) { return c.plotted.x == x && c.plotted.y == y; }))
                         return true;
                 }
             }
             return false;
         }},
    };
}

class EditorShiftTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::filesystem::copy(ScenarioDataHome(), home.Path(), std::filesystem::copy_options::recursive);
        qx::SetGameHomeDirectory(home.Path().string());
    }

    // A sub-map of the kit map with its corner at (x, y), as the sub-map editor writes one.
    void WriteSubMap(int x, int y, int subWidth, int subHeight) {
        test_support::WriteText(home / "Scenarios/sub.map",
                                "0\nkit.map\n" + std::to_string(x) + ' ' + std::to_string(y) + ' ' +
                                    std::to_string(subWidth) + ' ' + std::to_string(subHeight) + '\n');
    }

    test_support::TempFolder home;
};

// An entry near the far corner of the 10 x 8 map, at (7, 6), for every store in turn: moved with the
// units within the map, carried onto a sub-map that holds it, and dropped (or held at the edge, for
// reinforcement hexes) where the sub-map leaves it out. The written file always reads back on the map it
// names.
TEST_F(EditorShiftTest, EveryHexBearingStoreFollowsTheShiftAndTheFileReadsBack) {
    struct Cut {
        int x, y, width, height; // width -1: the units move on the same map
        int expectX, expectY;    // where the entry ends; -1 dropped
        int heldX, heldY;        // where a reinforcement hex ends
    };
    const Cut cuts[] = {
        {-2, -1, -1, -1, 9, 7, 9, 7},  // every unit two columns right and one row down
        {2, 1, 6, 6, 5, 5, 5, 5},      // a sub-map that holds the corner
        {0, 0, 6, 5, -1, -1, 5, 4},    // one that leaves it out
        {3, 1, 6, 6, 5, 5, 5, 5},      // an odd corner: the sub-map shows from column 2, 8 columns wide
        {0, 0, 8, 6, -1, -1, 7, 5},    // one whose bottom row is the row above it
        {0, -2, -1, -1, -1, -1, 7, 7}, // two rows down: onto the row just past the bottom
    };
    for (const Store& store : Stores()) {
        for (const Cut& cut : cuts) {
            SCOPED_TRACE(std::string(store.name) + " cut at " + std::to_string(cut.x) + "," +
                         std::to_string(cut.y));
            Control edited;
            BuildKit(edited);
            store.put(edited, 7, 6);
            ASSERT_TRUE(store.at(edited, 7, 6));
            // A cut takes the area the game shows of the sub-map, as the editor's conversion does.
            const Map::SubmapArea area = cut.width == -1
                                             ? Map::SubmapArea{cut.x, cut.y, -1, -1}
                                             : Map::SubmapAreaOf(cut.x, cut.y, cut.width, cut.height);
            ASSERT_TRUE(edited.ShiftMap(-area.x, -area.y, area.width, area.height));
            if (cut.width != -1) {
                WriteSubMap(cut.x, cut.y, cut.width, cut.height);
                edited.mapFile = "Scenarios\\sub.map";
            }
            Control reread;
            int failedLine = 0;
            ASSERT_TRUE(ReadScenario(reread, WriteScenario(edited), &failedLine)) << "line " << failedLine;
            const int x = store.heldAtEdge ? cut.heldX : cut.expectX;
            const int y = store.heldAtEdge ? cut.heldY : cut.expectY;
            if (x != -1) {
                EXPECT_TRUE(store.at(reread, x, y));
                continue;
            }
            for (int hx = 0; hx < reread.width; ++hx) {
                for (int hy = 0; hy < reread.height; ++hy)
                    EXPECT_FALSE(store.at(reread, hx, hy)) << "left at " << hx << "," << hy;
            }
        }
    }
}

// A shift may leave a map as large as a map file can hold, and no larger: a refused size changes nothing.
TEST_F(EditorShiftTest, AResizeReachesTheLargestMapAndNoFurther) {
    struct Case {
        int width, height;
        bool resized;
    };
    const Case cases[] = {
        {10, Map::MaxSide, true},
        {10, Map::MaxSide + 1, false},
        {Map::MaxSide, 8, true},
        {Map::MaxSide + 1, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Control edited;
        BuildKit(edited);
        const std::string before = WriteScenario(edited);
        EXPECT_EQ(edited.ShiftMap(0, 0, c.width, c.height), c.resized);
        if (!c.resized) {
            EXPECT_EQ(WriteScenario(edited), before);
        }
    }
}

// The sub-map lowers an odd corner to keep the columns' parity; the units move with it and stand on the
// terrain they stood on.
TEST_F(EditorShiftTest, OddShiftsKeepUnitsOnTheirTerrain) {
    for (int corner : {1, 3}) {
        SCOPED_TRACE(corner);
        Control edited;
        BuildKit(edited);
        Place(edited, KitInfantry0, 5, 5); // the forest
        Place(edited, KitInfantry1, 2, 2); // the town
        const Map::SubmapArea area = Map::SubmapAreaOf(corner, 0, 6, 8);
        ASSERT_TRUE(edited.ShiftMap(-area.x, -area.y, area.width, area.height));
        WriteSubMap(corner, 0, 6, 8);
        edited.mapFile = "Scenarios\\sub.map";
        Control reread;
        ASSERT_TRUE(ReadScenario(reread, WriteScenario(edited)));
        for (int x = 0; x < reread.width; ++x) {
            for (int y = 0; y < reread.height; ++y) {
                if (reread.stacks(x, y).head) {
                    const int unit = reread.stacks(x, y).head->value.unit->id;
                    EXPECT_EQ(reread.Terrain(x, y), unit == KitInfantry0 ? TerrainForest : TerrainTown)
                        << "unit " << unit << " at " << x << "," << y;
                }
            }
        }
    }
}

// A shift that keeps the map moves the hexside sets whole columns' pairs, so each side of a hexside
// still names the other.
TEST_F(EditorShiftTest, HexsideSetsStayMirroredAfterAnOddShift) {
    engine->SetBridgeDamage(4, 3, DirectionSet(DirectionSet::UpRight | DirectionSet::Down));
    engine->SetTankDitch(5, 2, DirectionSet(DirectionSet::DownLeft));
    ASSERT_TRUE(engine->ShiftMap(1, 1, -1, -1));
    int sides = 0;
    for (const HexGrid<DirectionSet>* grid : {&engine->bridgeDamage, &engine->tankDitches}) {
        for (int x = 0; x < engine->width; ++x) {
            for (int y = 0; y < engine->height; ++y) {
                for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
                    int nx = 0;
                    int ny = 0;
                    if (!(*grid)(x, y).Contains(d) || !engine->Adjacent(d, x, y, nx, ny))
                        continue;
                    ++sides;
                    EXPECT_TRUE((*grid)(nx, ny).Contains(DirectionSet(d).Opposite())) << x << "," << y;
                }
            }
        }
    }
    EXPECT_EQ(sides, 6);
    EXPECT_TRUE(engine->bridgeDamage(6, 4).Contains(DirectionSet::UpRight));
}

// The counters of a hex and the deception units hidden at it move together, and a hold order stays.
TEST_F(EditorShiftTest, ShiftingUnitsMovesTheDeceptionListsAndKeepsHoldOrders) {
    Place(*engine, KitInfantry1, 6, 3);
    Counter partisan;
    partisan.unit = KitUnitItem(*engine, KitPartisan1);
    ListAppend(engine->hexLists(6, 3), partisan);
    engine->AddPreOrder(PreOrder(KitItem(*engine, KitDivision1), -1, -1, 1, 0));
    ASSERT_TRUE(engine->ShiftMap(-2, 2, -1, -1));
    EXPECT_EQ(engine->stacks(4, 5).head->value.unit->id, KitInfantry1);
    ASSERT_NE(engine->hexLists(4, 5).head, nullptr);
    EXPECT_EQ(engine->hexLists(4, 5).head->value.unit->id, KitPartisan1);
    EXPECT_EQ(engine->hexLists(6, 3).head, nullptr);
    EXPECT_EQ(ListCount(engine->preOrders), 1);
    EXPECT_FALSE(engine->ShiftMap(0, 0, 0, 5)) << "no map is 0 wide";
}

} // namespace
