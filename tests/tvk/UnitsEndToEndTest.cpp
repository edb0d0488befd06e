// The demo battle played through the game window as a person plays it: hexes and units chosen with the
// mouse, a step by a right click, a walk by a drag, the phases ended with Next. The play is a list of
// steps so that more kinds of action can be appended; played twice from one seed it gives the same
// battle, and nothing is logged as an error.
#include "AIMenuFixture.h"
#include "Draw.h"
#include "HexInfo.h"
#include "MapStatus.h"
#include "PathHex.h"
#include "UnitItem.h"

#include <cstdio>
#include <functional>
#include <sstream>

namespace {

// What the steps of a play share: the window, the unit that plays and where it stands.
struct Play {
    MainWindow& window;
    Control& engine;
    const std::vector<std::string>& sent;
    int unitId = -1;
    HexPair at{-1, -1};
    std::vector<std::string> transcript;
};

struct PlayStep {
    const char* name;
    std::function<void(Play&)> run;
};

QPoint PointOf(const MainWindow& window, HexPair hex) {
    const Draw& view = *window.View();
    return QPoint(view.HexCentreX(hex.x, hex.y) - view.ScrollPixelX(),
                  view.HexCentreY(hex.x, hex.y) - view.ScrollPixelY());
}

// A left press on a hex: it becomes the hot spot.
void Press(Play& play, HexPair hex) {
    play.window.SelectHex(hex.x, hex.y, true);
    play.window.View()->OnLButtonDown(PointOf(play.window, hex));
}

int PositionOf(const Control& engine, HexPair hex, int id) {
    int position = 1;
    for (const ListNode<Counter>* node = engine.stacks(hex.x, hex.y).head; node;
         node = node->next, ++position)
        if (node->value.unit && node->value.unit->id == id)
            return position;
    return 0;
}

bool SentSince(const Play& play, size_t first, const std::string& prefix) {
    for (size_t i = first; i < play.sent.size(); ++i)
        if (play.sent[i].rfind(prefix, 0) == 0)
            return true;
    return false;
}

std::string HexText(HexPair hex) {
    return std::to_string(hex.x) + " " + std::to_string(hex.y);
}

// An empty neighbour the hex's top unit may step into; none (-1, -1).
HexPair FreeStep(Control& engine, HexPair at) {
    const int first = 1;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx = 0;
        int ny = 0;
        if (engine.Adjacent(d, at.x, at.y, nx, ny) && !engine.stacks(nx, ny).head &&
            engine.StackMoveCheck(at.x, at.y, nx, ny, &first, 1))
            return HexPair{nx, ny};
    }
    return HexPair{-1, -1};
}

// The stack of the side to move furthest from the enemy whose top unit may step into an empty neighbour.
void SelectUnit(Play& play) {
    Control& engine = play.engine;
    int best = -1;
    for (int x = 0; x < engine.width; ++x)
        for (int y = 0; y < engine.height; ++y) {
            if (engine.OccupyingSide(x, y) != engine.side || FreeStep(engine, HexPair{x, y}).x < 0)
                continue;
            int nearest = 1000;
            for (int ex = 0; ex < engine.width; ++ex)
                for (int ey = 0; ey < engine.height; ++ey)
                    if (engine.OccupyingSide(ex, ey) == OtherSide(engine.side))
                        nearest = std::min(nearest, HexDistance(x, y, ex, ey));
            if (nearest > best) {
                best = nearest;
                play.at = HexPair{x, y};
            }
        }
    ASSERT_GE(best, 0);
    Press(play, play.at);
    const int first = 0;
    play.window.SelectUnits(play.at.x, play.at.y, &first, 1);
    play.unitId = engine.stacks(play.at.x, play.at.y).head->value.unit->id;
    EXPECT_EQ(std::vector<int>{0}, play.window.Panel()->SelectedIndices());
}

void StepByRightClick(Play& play) {
    Control& engine = play.engine;
    const HexPair to = FreeStep(engine, play.at);
    ASSERT_GE(to.x, 0);
    const size_t before = play.sent.size();
    play.window.View()->OnRButtonDown(PointOf(play.window, to));
    EXPECT_EQ(1, PositionOf(engine, to, play.unitId));
    EXPECT_TRUE(SentSince(play, before, "x " + HexText(play.at) + " " + HexText(to)));
    EXPECT_TRUE(SentSince(play, before, "P " + HexText(to)));
    play.at = to;
}

// Another unit of the side walks by a drag to a hex it reaches, at least two hexes away.
void WalkByDrag(Play& play) {
    Control& engine = play.engine;
    const int first = 1;
    HexPair from{-1, -1};
    HexPair to{-1, -1};
    for (int x = 0; x < engine.width && to.x < 0; ++x)
        for (int y = 0; y < engine.height && to.x < 0; ++y) {
            if (engine.OccupyingSide(x, y) != engine.side || (x == play.at.x && y == play.at.y))
                continue;
            std::vector<PathHex> reachable;
            engine.ReachableHexes(x, y, &first, 1, reachable);
            for (const PathHex& hex : reachable)
                if (HexDistance(x, y, hex.x, hex.y) >= 2 && !engine.stacks(hex.x, hex.y).head) {
                    from = HexPair{x, y};
                    to = HexPair{hex.x, hex.y};
                    break;
                }
        }
    ASSERT_GE(to.x, 0);
    play.at = from;
    play.unitId = engine.stacks(from.x, from.y).head->value.unit->id;
    const size_t before = play.sent.size();
    Press(play, play.at);
    const int line = 0;
    play.window.SelectUnits(play.at.x, play.at.y, &line, 1);
    play.window.View()->OnLButtonUp(PointOf(play.window, to));
    EXPECT_EQ(1, PositionOf(engine, to, play.unitId)) << play.window.StatusBar()->PaneText(0).toStdString();
    EXPECT_TRUE(SentSince(play, before, "x " + HexText(play.at)));
    play.at = to;
}

void NextPhaseUntil(Play& play, int side, int phase) {
    for (int tries = 0; tries < 12 && (play.engine.side != side || play.engine.phase != phase); ++tries)
        ASSERT_TRUE(play.window.Commands().Execute(202));
    ASSERT_EQ(side, play.engine.side);
    ASSERT_EQ(phase, play.engine.phase);
}

class UnitsEndToEndTest : public tvktest::AIMenuFixture {
protected:
    void SetUp() override {
        tvktest::AIMenuFixture::SetUp();
        GameSettings::Instance().save.Set(false);
        GameSettings::Instance().ask.Set(false);
        std::filesystem::create_directories(home + "/Logs");
        qx::SetLogPaths(home + "/Logs/error.log", home + "/Logs/engine.log", home + "/Logs/ai.log");
    }
    void TearDown() override {
        windows.clear();
        qx::CloseLogFiles();
        qx::SetLogPaths("", "", "");
        GameSettings::Instance().save.Set(true);
        tvktest::AIMenuFixture::TearDown();
    }

    // Plays the steps on a fresh demo window from one seed; the saved battle at the end.
    std::string PlayDemo(const std::vector<PlayStep>& steps, std::vector<std::string>& transcript) {
        windows.clear();
        sent.clear();
        seed = 1;
        SetRandomSeed(4242);
        MainWindow& window = ShowDemo(MakeWindow(std::make_unique<tvktest::FullSender>(sent)));
        qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
        qx::_isai[0] = qx::_isai[1] = false;
        Play play{window, window.Engine(), sent, -1, HexPair{-1, -1}, {}};
        for (const PlayStep& step : steps) {
            play.transcript.push_back(step.name);
            step.run(play);
            if (::testing::Test::HasFatalFailure())
                break;
        }
        transcript = play.transcript;
        transcript.insert(transcript.end(), sent.begin(), sent.end());
        std::ostringstream battle;
        EXPECT_TRUE(window.Engine().Write(battle));
        return battle.str();
    }

    std::string Log(const char* name) {
        qx::FlushLogFiles();
        return test_support::ReadText(home + "/Logs/" + name);
    }
};

TEST_F(UnitsEndToEndTest, TheDemoPlayedByMouseAndCommandsRepeatsFromOneSeedWithoutErrors) {
    int side = -1;
    const std::vector<PlayStep> steps = {
        {"select a unit",
         [&side](Play& play) {
             side = play.engine.side;
             SelectUnit(play);
         }},
        {"step by a right click", StepByRightClick},
        {"walk by a drag", WalkByDrag},
        {"next phases until the side's assault phase",
         [&side](Play& play) { NextPhaseUntil(play, side, AssaultPhase); }},
    };
    std::vector<std::string> first;
    const std::string battle = PlayDemo(steps, first);
    ASSERT_FALSE(HasFailure());
    std::vector<std::string> second;
    EXPECT_EQ(battle, PlayDemo(steps, second));
    EXPECT_EQ(first, second);
    for (const std::string& line : first)
        std::printf("%s\n", line.c_str());
    EXPECT_EQ(Log("engine.log").find("ERROR"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home + "/Logs/error.log")) << Log("error.log").substr(0, 2000);
}

} // namespace
