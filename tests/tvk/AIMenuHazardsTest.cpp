// What entering a hex sets off, as the window shows and sends it: a mine attack shows its report, tells
// the peer of the mines and, when the moving side may watch its units, selects them and sends the short
// report; mines the units do not set off only clear the old-position marks; an air interdiction bombs
// the hex, keeps the selection and sends the report with the side state; a disrupted move is told in a
// box to a player and on the map during the A/I's own moves.
#include "AIMenuFixture.h"
#include "Draw.h"
#include "HexInfo.h"
#include "LastBox.h"
#include "ReportDialog.h"
#include "UnitItem.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class AIMenuHazardsTest : public tvktest::AIMenuFixture {
protected:
    MainWindow& Window() {
        MainWindow& window = DemoWindow(std::make_unique<tvktest::FullSender>(sent));
        sent.clear();
        return window;
    }

    // The first hex of the side to move whose top counter sets off mines.
    static HexPair MoverHex(const Control& engine) {
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y) {
                const ListNode<Counter>* top = engine.stacks(x, y).head;
                if (top && top->value.Side() == engine.side && engine.SetsOffMines(top->value, x, y))
                    return HexPair{x, y};
            }
        return HexPair{};
    }

    // The next report dialog run, by title, with its text.
    void RecordReport() {
        ui.AnswerDialog([this](QDialog& dialog) {
            auto& report = dynamic_cast<ReportDialog&>(dialog);
            reports.push_back(std::string(report.Title().c_str()) + ": " + report.Shown().toStdString());
            return IDOK;
        });
    }

    static std::string At(const char* kind, HexPair hex) {
        return std::string(kind) + " " + std::to_string(hex.x) + " " + std::to_string(hex.y);
    }

    std::vector<std::string> reports;
};

// Under the A/I's fog of war, units in a hex the enemy has not spotted are attacked unseen: the player
// reads the report, but neither the selection nor the peer learns of it.
TEST_F(AIMenuHazardsTest, AMineAttackShowsItsReportAndTellsThePeerWhatTheMovingSideMayWatch) {
    struct Case {
        bool fog;
        bool seen;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.fog ? "unspotted under fog of war" : "clear");
        reports.clear();
        MainWindow& window = Window();
        Control& engine = window.Engine();
        GameSettings::Instance().onmap.Set(false);
        qx::_delay_isai = 1024;
        const HexPair hex = MoverHex(engine);
        ASSERT_GE(hex.x, 0);
        engine.SetHexFlag(hex.x, hex.y, HexMines1);
        engine.fogOfWar[engine.side] = c.fog;
        engine.spotted[OtherSide(engine.side)](hex.x, hex.y) = 0;
        window.SelectHex(hex.x == 0 ? 1 : 0, 0, false);
        RecordReport();
        const int units[] = {1};
        EXPECT_TRUE(window.CheckMines(units, 1, hex.x, hex.y));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].rfind("Mine Attack Report: Attack against units in minefield", 0), 0u)
            << reports[0];
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent[0], At("mine", hex));
        EXPECT_EQ(SentCount(At("report", hex)), c.seen ? 1 : 0);
        EXPECT_EQ(window.Panel()->ShownHex() == QPoint(hex.x, hex.y), c.seen);
        if (c.seen) {
            EXPECT_EQ(window.Panel()->SelectedIndices(), std::vector<int>{0});
        }
    }
}

// Mines an engineer does not set off only clear the old-position marks; a hex without mines, or off the
// map, keeps them. Nothing is shown or sent.
TEST_F(AIMenuHazardsTest, MinesNotSetOffOnlyClearTheOldPositionMarks) {
    struct Case {
        const char* name;
        bool mines;
        bool onMap;
        bool cleared;
    };
    for (const Case c : {Case{"mines not set off", true, true, true}, Case{"no mines", false, true, false},
                         Case{"off the map", true, false, false}}) {
        SCOPED_TRACE(c.name);
        MainWindow& window = Window();
        Control& engine = window.Engine();
        const HexPair hex = MoverHex(engine);
        ASSERT_GE(hex.x, 0);
        engine.stacks(hex.x, hex.y).head->value.unit->flags |= UnitMineClear;
        if (c.mines)
            engine.SetHexFlag(hex.x, hex.y, HexMines2);
        const int nx = hex.x + 1 < engine.width ? hex.x + 1 : hex.x - 1;
        engine.RecordMove(nx, hex.y, hex.x, hex.y);
        const int units[] = {1};
        const int x = c.onMap ? hex.x : -1;
        EXPECT_FALSE(window.CheckMines(units, 1, x, c.onMap ? hex.y : -1));
        HexPositions marks;
        engine.UndoHexes(marks);
        EXPECT_EQ(marks.head == nullptr, c.cleared);
        ListFreeAll(marks);
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(ui.DialogsRun(), 0);
    }
}

// An enemy fighter over a day turn interdicts every move in travel mode; without one nothing happens.
TEST_F(AIMenuHazardsTest, AnInterdictionBombsTheHexKeepsTheSelectionAndSendsTheReportWithTheSideState) {
    for (const bool aircraft : {true, false}) {
        SCOPED_TRACE(aircraft ? "an enemy fighter" : "no aircraft");
        reports.clear();
        MainWindow& window = Window();
        Control& engine = window.Engine();
        GameSettings::Instance().onmap.Set(false);
        qx::_delay_isai = 1024;
        const HexPair hex = MoverHex(engine);
        ASSERT_GE(hex.x, 0);
        Counter& mover = engine.stacks(hex.x, hex.y).head->value;
        mover.flags |= CounterTravel;
        const int enemy = OtherSide(engine.side);
        engine.hour = engine.pdata.dawn + 1;
        engine.visibility = 5;
        engine.optionFlags &= ~OptionLowVisibilityAir;
        engine.pdata.airInterdiction[enemy] = 1000000;
        const Counter* enemyCounter = nullptr;
        for (int x = 0; x < engine.width && !enemyCounter; ++x)
            for (int y = 0; y < engine.height && !enemyCounter; ++y)
                if (engine.OccupyingSide(x, y) == enemy)
                    enemyCounter = &engine.stacks(x, y).head->value;
        ASSERT_NE(enemyCounter, nullptr);
        UnitItem fighter(enemyCounter->unit->nation, enemyCounter->unit->echelon, nullptr);
        fighter.type = TypeFI;
        fighter.mobility = MobilityAIR;
        fighter.strength = 12;
        fighter.hardAttack = fighter.softAttack = 10;
        ListFreeAll(engine.airUnits);
        if (aircraft) {
            Counter plane(&fighter);
            plane.strength = 12;
            ListAppend(engine.airUnits, plane);
        }
        window.SelectUnits(hex.x, hex.y, std::vector<int>{0}.data(), 1);
        if (aircraft)
            RecordReport();
        EXPECT_EQ(window.CheckInterdiction(hex.x, hex.y), aircraft);
        ListFreeAll(engine.airUnits);
        if (!aircraft) {
            EXPECT_TRUE(sent.empty());
            EXPECT_TRUE(reports.empty());
            EXPECT_EQ(ui.DialogsRun(), 1) << "only the first case's report";
            continue;
        }
        EXPECT_FALSE(engine.interdictionMark);
        // The bombardment, the hex's state, then the report with the side state and the eliminated.
        ASSERT_GE(sent.size(), 4u);
        EXPECT_EQ(sent[0], At("bomb", hex));
        EXPECT_EQ(sent[1], At("state", hex));
        EXPECT_EQ(sent[2].rfind(At("report", hex), 0), 0u) << sent[2];
        EXPECT_EQ(sent[3], "v");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].rfind("Interdiction Report: Target unit: ", 0), 0u) << reports[0];
        EXPECT_EQ(window.Panel()->ShownHex(), QPoint(hex.x, hex.y));
        EXPECT_EQ(window.Panel()->SelectedIndices(), std::vector<int>{0});
        EXPECT_TRUE(std::any_of(sounds.played.begin(), sounds.played.end(),
                                [](const std::string& path) { return path.ends_with("Bomb.wav"); }));
    }
}

// An enemy deception unit beside a stack in travel mode always disrupts it: the units lose their
// movement, the peer gets the hex, a player reads it in a box and the A/I's own move on the map.
TEST_F(AIMenuHazardsTest, ADisruptedMoveIsToldInABoxToAPlayerAndOnTheMapDuringTheAIsMove) {
    for (const bool byAI : {true, false}) {
        SCOPED_TRACE(byAI ? "the A/I's move" : "a player's move");
        MainWindow& window = Window();
        Control& engine = window.Engine();
        GameSettings::Instance().onmap.Set(true);
        const HexPair hex = MoverHex(engine);
        ASSERT_GE(hex.x, 0);
        Counter& mover = engine.stacks(hex.x, hex.y).head->value;
        mover.flags |= CounterTravel;
        mover.flags &= ~CounterDisrupted;
        const int enemy = OtherSide(engine.side);
        engine.aiOn[engine.side] = byAI ? 1 : 0;
        engine.pdata.deceptionRange[enemy] = 2;
        engine.pdata.deceptionEffect[enemy] = 100;
        engine.optionFlags &= ~OptionExtendedPatrolling;
        const Counter* enemyCounter = nullptr;
        for (int x = 0; x < engine.width && !enemyCounter; ++x)
            for (int y = 0; y < engine.height && !enemyCounter; ++y)
                if (engine.OccupyingSide(x, y) == enemy)
                    enemyCounter = &engine.stacks(x, y).head->value;
        ASSERT_NE(enemyCounter, nullptr);
        int nx = 0;
        int ny = 0;
        for (DirectionSet d = DirectionSet::Up; d.More(); d.Next())
            if (engine.Adjacent(d, hex.x, hex.y, nx, ny))
                break;
        ListAppend(engine.hexLists(nx, ny), *enemyCounter);
        if (!byAI)
            ui.AnswerBox(IDOK);
        const int units[] = {1};
        EXPECT_TRUE(window.CheckDisruption(units, 1, hex.x, hex.y));
        const char* text = "*** Movement disrupted by Deception Unit ***";
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].rfind("marked ", 0), 0u) << sent[0];
        EXPECT_TRUE(mover.flags & CounterDisrupted);
        EXPECT_EQ(mover.moved, engine.MovementAllowance(mover));
        EXPECT_EQ(Asked(text), !byAI);
        if (!byAI) {
            EXPECT_EQ(test_support::LastBox(ui).caption, "Deception Message");
        }
        EXPECT_EQ(std::string(window.View()->Message().c_str()) == text, byAI);
    }
}

} // namespace
