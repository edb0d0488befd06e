// The demo scenario played by calls alone for several turns: moves toward the enemy, fire, assaults,
// phase changes and the reports of each new phase; the same seed plays the same battle.
#include "BaseTestSupport.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "DemoTitleSupport.h"
#include "EngineKit.h"
#include "Misc.h"
#include "Random.h"
#include "UnitItem.h"

#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Plays the demo scenario through engine calls with a fixed rule for every phase and gathers what
// happened into a record. Play opens the battle from a seed, then for each phase lets MoveAll,
// AssaultOnce or FireOnce act for the side to move, changes the phase and adds the new phase's
// report. The helpers share the engine and the record, both passed by reference. The test plays
// the same seed twice and compares text, final state and counts, so any draw taken from outside
// the seeded generators shows as a difference.
struct PlayRecord {
    // The opening report, then fire, assault and new-phase reports in the order they were played.
    std::string reports;
    // The scenario as written out after the last phase, so two battles can be compared whole.
    std::string state;
    int moves = 0;
    int fires = 0;
    int assaults = 0;
    // Enemy hexes that SetDefend accepted, counted before the attackers are added; assaults counts
    // those that went on to be resolved.
    int assaultsPlanned = 0;
    int reinforced = 0;
    // Phase changes that succeeded; a NextPhase that returns false is not counted.
    int phases = 0;
    int turn = 0;
};

class DemoPlayTest : public demo_test::DemoTitleFixture {
protected:
    void SetUp() override {
        DemoTitleFixture::SetUp();
        // A constant source gives each fresh generator the same seed in both battles; the base
        // fixture's TearDown takes it away again.
        qx::SetFreshSeedSource([] { return 4242u; }); // the retreat hexes
    }

    // The distance from the hex to the nearest hex held by the enemy of side.
    static int EnemyDistance(const Control& engine, int x, int y, int side) {
        // With no enemy on the map this stays INT_MAX; no neighbour can then be closer, so MoveAll
        // leaves the stack where it is.
        int best = INT_MAX;
        for (int ex = 0; ex < engine.width; ++ex)
            for (int ey = 0; ey < engine.height; ++ey)
                if (engine.OccupyingSide(ex, ey) == OtherSide(side))
                    best = std::min(best, HexDistance(x, y, ex, ey));
        return best;
    }

    // Every stack of the side to move steps toward the enemy while its steps bring it closer.
    static void MoveAll(Control& engine, PlayRecord& record) {
        // The hexes are gathered before anything moves; otherwise the scan could meet a stack
        // again further on and give it more than its six steps.
        std::vector<HexPair> starts;
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y)
                if (engine.OccupyingSide(x, y) == engine.side)
                    starts.push_back({x, y});
        for (HexPair at : starts) {
            for (int step = 0; step < 6; ++step) {
                // Looked up again at each step: after joining a friendly hex, another counter may
                // be on top, perhaps one without speed.
                const Counter* top = engine.TopCounter(at.x, at.y);
                if (!top || top->Side() != engine.side || top->unit->speed == 0)
                    break;
                const int here = EnemyDistance(engine, at.x, at.y, engine.side);
                // Next to the enemy the stack stops, where AssaultOnce can find it.
                if (here <= 1)
                    break;
                bool moved = false;
                for (DirectionSet d = DirectionSet::Up; d.More() && !moved; d.Next()) {
                    HexPair next;
                    // Only a strictly closer hex will do: from distance 4 a neighbour at 3 is
                    // tried and one at 4 is passed over, so a stack does not wander sideways.
                    if (!engine.Adjacent(d, at.x, at.y, next.x, next.y) ||
                        EnemyDistance(engine, next.x, next.y, engine.side) >= here)
                        continue;
                    int positions[] = {1};
                    // An empty string means the move was made; after a refusal the next direction
                    // is tried.
                    if (std::string(engine.MoveUnits(at.x, at.y, next.x, next.y, positions, 1)).empty()) {
                        ++record.moves;
                        at = next;
                        moved = true;
                    }
                }
                if (!moved)
                    break;
            }
        }
        // Bridges and fords are crossed in travel mode, also by an assault
        for (int x = 0; x < engine.width; ++x) {
            for (int y = 0; y < engine.height; ++y) {
                const Counter* top = engine.TopCounter(x, y);
                // This pass follows the moves because the final hexes decide who faces an enemy
                // across a crossing. Counters already in travel mode need no command.
                if (!top || top->Side() != engine.side || (top->flags & CounterTravel))
                    continue;
                for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
                    int nx = 0;
                    int ny = 0;
                    if (engine.Adjacent(d, x, y, nx, ny) &&
                        engine.OccupyingSide(nx, ny) == OtherSide(engine.side) &&
                        engine.HasCrossing(x, y, nx, ny)) {
                        int positions[] = {1};
                        engine.TravelModeCmd(x, y, positions, 1);
                        // One command per hex is enough, however many crossings lead to the enemy.
                        break;
                    }
                }
            }
        }
        // The moves are final here, so their undo record is dropped before the phase changes.
        engine.ClearUndo();
    }

    // The first unit of the side to move that can fire at an enemy hex fires.
    static void FireOnce(Control& engine, PlayRecord& record) {
        for (int x = 0; x < engine.width; ++x) {
            for (int y = 0; y < engine.height; ++y) {
                if (engine.OccupyingSide(x, y) != engine.side)
                    continue;
                int positions[] = {1};
                // The side check above comes first because the top counter is dereferenced without
                // a null test.
                const Counter& firer = *engine.TopCounter(x, y);
                int xmin = 0;
                int xmax = 0;
                int ymin = 0;
                int ymax = 0;
                engine.RangeWindow(firer, x, y, xmin, xmax, ymin, ymax);
                // The bounds of the window are inclusive, hence <= in both loops.
                for (int tx = xmin; tx <= xmax; ++tx) {
                    for (int ty = ymin; ty <= ymax; ++ty) {
                        // FireCmd answers with an empty string when the shot is allowed. It takes
                        // the positions before the target hex, while Fire below takes them after
                        // it.
                        if (engine.OccupyingSide(tx, ty) != OtherSide(engine.side) ||
                            !std::string(engine.FireCmd(x, y, positions, 1, tx, ty, 0)).empty())
                            continue;
                        record.reports += engine.Fire(x, y, tx, ty, positions, 1, 1, 0).c_str();
                        ++record.fires;
                        return;
                    }
                }
            }
        }
    }

    // The first enemy hex next to a unit of the side to move that may be assaulted is.
    static void AssaultOnce(Control& engine, PlayRecord& record) {
        for (int x = 0; x < engine.width; ++x) {
            for (int y = 0; y < engine.height; ++y) {
                if (engine.OccupyingSide(x, y) != engine.side)
                    continue;
                for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
                    int dx = 0;
                    int dy = 0;
                    if (!engine.Adjacent(d, x, y, dx, dy) ||
                        engine.OccupyingSide(dx, dy) != OtherSide(engine.side) ||
                        !std::string(engine.SetDefend(dx, dy)).empty())
                        continue;
                    // Counted once the defender is accepted, so a plan refused below still raises
                    // this number.
                    ++record.assaultsPlanned;
                    int positions[] = {1};
                    bool refused = false;
                    engine.AddAttacking(x, y, positions, 1, refused);
                    engine.AddAttack(x, y, positions, 1, refused);
                    if (refused) {
                        // The refused plan is cleared before the next direction names another
                        // defender.
                        engine.AssaultReset();
                        continue;
                    }
                    record.reports += engine.AssaultResolve().c_str();
                    ++record.assaults;
                    return;
                }
            }
        }
    }

    PlayRecord Play(unsigned seed, int phases) {
        PlayRecord record;
        int rules = 0;
        {
            // A first read of the scenario fetches its own option flags, which OpenScenario needs
            // as an argument. The block discards this engine before the battle starts.
            Control header;
            std::istringstream file(ScenarioText());
            CountingStreamBuffer counting(file.rdbuf());
            std::istream in(&counting);
            EXPECT_TRUE(header.Scenario::Read(in));
            rules = header.optionFlags;
        }
        // Seeded after the header read and right before the battle opens, so opening draws also
        // come from the seed.
        SetRandomSeed(seed);
        Control engine;
        engine.testMode = false; // the full reports
        std::istringstream file(ScenarioText());
        CharString opening;
        EXPECT_TRUE(engine_test::OpenScenario(engine, file, rules, &opening));
        record.reports = opening.c_str();
        for (int i = 0; i < phases; ++i) {
            // The phase is read before NextPhase changes it; whatever is neither movement nor
            // assault is treated as a fire phase.
            if (engine.phase == MovementPhase)
                MoveAll(engine, record);
            else if (engine.phase == AssaultPhase)
                AssaultOnce(engine, record);
            else
                FireOnce(engine, record);
            // A battle that ends early leaves fewer phases in the record, which the test's count
            // then reports.
            if (!engine.NextPhase())
                break;
            HexPositions hexes;
            List<int> reinforced;
            List<int> released;
            List<int> supplied;
            List<int> withdrawn;
            List<int> restored;
            List<int> recovered;
            // The qualified name calls Scenario's own version, whatever Control may declare under
            // that name.
            record.reports +=
                engine
                    .Scenario::NewPhase(hexes, reinforced, released, supplied, withdrawn, restored, recovered)
                    .c_str();
            record.reinforced += ListCount(reinforced);
            ++record.phases;
            // NewPhase gets new lists on every pass, and all seven are freed here once the
            // reinforcements are counted.
            ListFreeAll(hexes);
            ListFreeAll(reinforced);
            ListFreeAll(released);
            ListFreeAll(supplied);
            ListFreeAll(withdrawn);
            ListFreeAll(restored);
            ListFreeAll(recovered);
        }
        record.state = engine_test::WriteScenario(engine);
        record.turn = engine.turn;
        return record;
    }
};

TEST_F(DemoPlayTest, SeveralTurnsByCallsAndTheSameSeedPlaysTheSameBattle) {
    const int phases = 4 * 2 * 12; // twelve turns of two sides in four phases
    const PlayRecord first = Play(1914, phases);
    EXPECT_EQ(first.phases, phases);
    EXPECT_GT(first.moves, 0);
    EXPECT_GT(first.fires, 0);
    // The front runs along the river: most planned assaults are refused, units in travel mode at a
    // bridge or ford assault
    EXPECT_GT(first.assaultsPlanned, first.assaults);
    EXPECT_GT(first.assaults, 0);
    EXPECT_NE(first.reports.find(" to defender\n    and "), std::string::npos);
    // Either result will do, since which one comes up depends on the draws; at least one assault
    // must have been decided.
    EXPECT_TRUE(first.reports.find("Defender defeated\n") != std::string::npos ||
                first.reports.find("Attacker fails to take hex\n") != std::string::npos);
    EXPECT_GT(first.reinforced, 0);
    EXPECT_NE(first.reports.find("*** Night Turn ***"), std::string::npos);
    // 96 phases at eight a turn are twelve full turns, so a battle begun on turn 1 now stands at
    // turn 13.
    EXPECT_EQ(first.turn, 13);

    const PlayRecord second = Play(1914, phases);
    // Equal reports are the strictest check: a single different loss changes the text even where
    // the counts below agree.
    EXPECT_EQ(second.reports, first.reports);
    EXPECT_EQ(second.state, first.state);
    EXPECT_EQ(second.moves, first.moves);
    EXPECT_EQ(second.fires, first.fires);
    EXPECT_EQ(second.assaults, first.assaults);
}

} // namespace
