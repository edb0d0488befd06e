// A newcomer's first turn of the demo, played through the game window as the program starts it: the
// scenario from the command line, the A/I given the other side in the selection dialog, a stack moved
// with the mouse, Ctrl+N until the A/I's side plays its phases on the window's timers, and the person's
// next command report. Nothing is logged as an error on the way.
#include "AIMenuFixture.h"
#include "ChooseDialog.h"
#include "Draw.h"
#include "GameEvents.h"
#include "PhaseDialog.h"
#include "UnitItem.h"

#include <QListWidget>
#include <algorithm>
#include <set>
#include <utility>

namespace {

using tvktest::PressKey;

QPoint PointOf(const MainWindow& window, HexPair hex) {
    const Draw& view = *window.View();
    return QPoint(view.HexCentreX(hex.x, hex.y) - view.ScrollPixelX(),
                  view.HexCentreY(hex.x, hex.y) - view.ScrollPixelY());
}

std::vector<int> StackIds(const Control& engine, HexPair hex) {
    std::vector<int> ids;
    for (const ListNode<Counter>* node = engine.stacks(hex.x, hex.y).head; node; node = node->next)
        if (node->value.unit)
            ids.push_back(node->value.unit->id);
    return ids;
}

// The largest stack of the side, all of it units, that may step as a whole into an empty neighbour: the
// stack's hex and the neighbour; none leaves both at (-1, -1).
std::pair<HexPair, HexPair> MovableStack(Control& engine) {
    std::pair<HexPair, HexPair> best{HexPair{-1, -1}, HexPair{-1, -1}};
    int largest = 0;
    for (int x = 0; x < engine.width; ++x)
        for (int y = 0; y < engine.height; ++y) {
            const int count = engine.StackCount(x, y);
            if (engine.OccupyingSide(x, y) != engine.side || count <= largest ||
                static_cast<int>(StackIds(engine, HexPair{x, y}).size()) != count)
                continue;
            std::vector<int> positions(static_cast<size_t>(count));
            for (int i = 0; i < count; ++i)
                positions[static_cast<size_t>(i)] = i + 1;
            for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
                int nx = 0;
                int ny = 0;
                if (engine.Adjacent(d, x, y, nx, ny) && !engine.stacks(nx, ny).head &&
                    engine.StackMoveCheck(x, y, nx, ny, positions.data(), count)) {
                    best = {HexPair{x, y}, HexPair{nx, ny}};
                    largest = count;
                    break;
                }
            }
        }
    return best;
}

class NewcomerTurnTest : public tvktest::LoggedAIMenuFixture {
protected:
    NewcomerTurnTest() : LoggedAIMenuFixture(true) {}

    MainWindow& StartedWindow(int aiSide) {
        qx::Profile().SetInt("Options", "prompt", 0);
        return LoggedAIMenuFixture::StartedWindow(aiSide);
    }

    // The side the scenario lets move first.
    int FirstSide() {
        const std::string text = test_support::ReadText(home + "/Scenarios/Valcresse.scn");
        Control header;
        std::istringstream file(text);
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        EXPECT_TRUE(header.Scenario::Read(in));
        return header.firstSide;
    }

    std::string Log(const char* name) {
        qx::FlushLogFiles();
        return test_support::ReadText(home + "/Logs/" + name);
    }
};

TEST_F(NewcomerTurnTest, APersonMovesAStackEndsTheTurnWithCtrlNAndTheAIsPhasesLeadToTheNextReport) {
    CopyDemo();
    const int person = FirstSide();
    const int ai = OtherSide(person);
    MainWindow& window = StartedWindow(ai);
    Control& engine = window.Engine();
    ASSERT_EQ(ui.DialogsRun(), 1);
    ASSERT_EQ(engine.side, person);
    EXPECT_TRUE(engine.IsAIControlled(ai));
    EXPECT_FALSE(engine.IsAIControlled(person));
    qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
    const std::string report = std::string(SideName(person)) + " Command Report";
    ASSERT_NE(window.Phases(), nullptr);
    EXPECT_TRUE(window.Phases()->isVisible());
    EXPECT_EQ(window.Phases()->Title().c_str(), report);

    // The stack: a press on its hex, every line of the panel chosen, a right click on the neighbour.
    const auto [from, to] = MovableStack(engine);
    ASSERT_GE(from.x, 0) << "no stack of the person's side may step";
    const std::vector<int> ids = StackIds(engine, from);
    window.SelectHex(from.x, from.y, true);
    window.View()->OnLButtonDown(PointOf(window, from));
    std::vector<int> lines(ids.size());
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i] = static_cast<int>(i);
    window.SelectUnits(from.x, from.y, lines.data(), static_cast<int>(lines.size()));
    window.View()->OnRButtonDown(PointOf(window, to));
    EXPECT_EQ(StackIds(engine, to), ids);
    EXPECT_FALSE(engine.stacks(from.x, from.y).head);
    EXPECT_NE(std::find(sent.begin(), sent.end(),
                        "x " + std::to_string(from.x) + " " + std::to_string(from.y) + " " +
                            std::to_string(to.x) + " " + std::to_string(to.y)),
              sent.end());

    // Ctrl+N ends the person's phases; the first save of the battle asks for its name.
    std::set<std::pair<int, int>> aiPhases;
    GameEvents::TokenPtr token =
        GameEvents::Instance().Subscribe(GameEvents::NewPhase, [&aiPhases, ai](const Scenario* scenario) {
            if (scenario->side == ai)
                aiPhases.insert({scenario->turn, scenario->phase});
        });
    ui.AnswerFile(home + "/Saves/newcomer.btl");
    const int turn = engine.turn;
    const size_t personSent = sent.size();
    for (int presses = 0; presses < 12 && engine.side == person; ++presses)
        ASSERT_TRUE(PressKey(window, QKeySequence(Qt::CTRL | Qt::Key_N)));
    ASSERT_EQ(engine.side, ai);
    EXPECT_TRUE(std::filesystem::exists(home + "/Saves/newcomer.btl"));

    // The A/I plays its side's phases on the window's timers and hands the battle back.
    ASSERT_TRUE(platformtest::RunUntil([&]() { return engine.side == person; }, 300))
        << "turn " << engine.turn << " phase " << engine.phase;
    ASSERT_TRUE(RunChain(window));
    EXPECT_GE(aiPhases.size(), 1U);
    EXPECT_TRUE(std::any_of(sent.begin() + static_cast<long>(personSent), sent.end(),
                            [](const std::string& line) { return line.rfind("x ", 0) == 0; }))
        << "the A/I moved nothing";
    EXPECT_GT(engine.turn, turn);
    EXPECT_TRUE(window.Phases()->isVisible());
    EXPECT_EQ(window.Phases()->Title().c_str(), report);
    EXPECT_GT(window.Phases()->List()->count(), 0);
    EXPECT_EQ(Log("engine.log").find("ERROR"), std::string::npos);
    EXPECT_EQ(Log("ai.log").find("ERROR"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home + "/Logs/error.log")) << Log("error.log").substr(0, 2000);
}

} // namespace
