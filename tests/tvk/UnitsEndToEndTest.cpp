// The demo battle played through the game window as a person plays it: hexes and units chosen with the
// mouse, a step by a right click, a walk by a drag, the phases ended with Next. The play is a list of
// steps so that more kinds of action can be appended; played twice from one seed it gives the same
// battle, and nothing is logged as an error.
#include "AIMenuFixture.h"
#include "ArtDialog.h"
#include "Draw.h"
#include "HexInfo.h"
#include "MapStatus.h"
#include "PathHex.h"
#include "TargetDialog.h"
#include "TargetList.h"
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

// The first unit of the side that may fire straight at a spotted enemy hex: its hex, position from 1 and
// the target; none leaves the firer at (-1, -1).
struct Shot {
    HexPair from{-1, -1};
    int position = 0;
    HexPair target{-1, -1};
};

Shot FindShot(Control& engine) {
    for (int x = 0; x < engine.width; ++x)
        for (int y = 0; y < engine.height; ++y) {
            if (engine.OccupyingSide(x, y) != engine.side)
                continue;
            for (int position = 1; position <= engine.StackCount(x, y); ++position)
                for (int tx = 0; tx < engine.width; ++tx)
                    for (int ty = 0; ty < engine.height; ++ty)
                        if (engine.OccupyingSide(tx, ty) == OtherSide(engine.side) &&
                            engine.spotted[engine.side](tx, ty) &&
                            std::string(engine.FireCmd(x, y, &position, 1, tx, ty, FireNormal)).empty())
                            return Shot{HexPair{x, y}, position, HexPair{tx, ty}};
        }
    return Shot{};
}

void DirectFireByRightClick(Play& play, qx::ScriptedUiServices& ui) {
    Control& engine = play.engine;
    const Shot shot = FindShot(engine);
    ASSERT_GE(shot.from.x, 0) << "no unit of the side has a spotted enemy in range";
    play.at = shot.from;
    play.unitId = engine.CounterAt(shot.from.x, shot.from.y, shot.position)->unit->id;
    play.window.SetMode(false);
    Press(play, play.at);
    const int index = shot.position - 1;
    play.window.SelectUnits(play.at.x, play.at.y, &index, 1);
    ui.AnswerDialog([](QDialog& dialog) {
        static_cast<TargetDialog&>(dialog).UnitList()->setCurrentRow(0);
        return IDOK;
    });
    const size_t before = play.sent.size();
    play.window.View()->OnRButtonDown(PointOf(play.window, shot.target));
    ASSERT_LT(before, play.sent.size()) << play.window.StatusBar()->PaneText(0).toStdString();
    EXPECT_EQ(play.sent[before], "fire " + HexText(shot.from) + " " + HexText(shot.target) + " " +
                                     std::to_string(shot.position));
    EXPECT_TRUE(SentSince(play, before, "result " + HexText(shot.from) + " " + HexText(shot.target)));
    const Counter* firer = engine.FindCounter(play.at.x, play.at.y, play.unitId);
    ASSERT_NE(firer, nullptr);
    EXPECT_TRUE(firer->flags & CounterFired);
}

void NextPhaseUntil(Play& play, int side, int phase) {
    for (int tries = 0; tries < 12 && (play.engine.side != side || play.engine.phase != phase); ++tries)
        ASSERT_TRUE(play.window.Commands().Execute(202));
    ASSERT_EQ(side, play.engine.side);
    ASSERT_EQ(phase, play.engine.phase);
}

bool PlotMarked(const Control& engine, int side, HexPair hex) {
    return engine.HexFlag(hex.x, hex.y, side == 0 ? HexPlotMark0 : HexPlotMark1);
}

int PlotMarks(const Control& engine, int side) {
    int marked = 0;
    for (int x = 0; x < engine.width; ++x)
        for (int y = 0; y < engine.height; ++y)
            marked += PlotMarked(engine, side, HexPair{x, y}) ? 1 : 0;
    return marked;
}

// A hex the gun may fire at: a spotted enemy hex when one is in range, else an empty hex; none (-1, -1).
HexPair GunTarget(Control& engine, const ArtEntry& gun) {
    const int position = PositionOf(engine, HexPair{gun.x, gun.y}, gun.unitId);
    HexPair empty{-1, -1};
    for (int x = 0; x < engine.width; ++x)
        for (int y = 0; y < engine.height; ++y) {
            const bool enemy =
                engine.OccupyingSide(x, y) == OtherSide(engine.side) && engine.spotted[engine.side](x, y);
            if ((!enemy && (engine.stacks(x, y).head || empty.x >= 0)) ||
                !std::string(engine.FireCmd(gun.x, gun.y, &position, 1, x, y, FireNormal)).empty())
                continue;
            if (enemy)
                return HexPair{x, y};
            empty = HexPair{x, y};
        }
    return empty;
}

// Opens the artillery dialog, chooses a gun that has not fired and plots it by a right click on its target.
void PlotArtillery(Play& play, HexPair& plotted) {
    Control& engine = play.engine;
    ASSERT_TRUE(play.window.Commands().Execute(316));
    ArtDialog& dialog = *play.window.ArtilleryDialog();
    ASSERT_TRUE(dialog.isVisible());
    for (int line = 0; line < dialog.List()->EntryCount() && plotted.x < 0; ++line) {
        const ArtEntry gun = *dialog.List()->Entry(line);
        if (gun.unitId == play.unitId)
            continue;
        const HexPair target = GunTarget(engine, gun);
        if (target.x < 0)
            continue;
        dialog.List()->setCurrentRow(line);
        const size_t before = play.sent.size();
        play.window.View()->OnRButtonDown(PointOf(play.window, target));
        const Counter* counter = engine.FindCounter(gun.x, gun.y, gun.unitId);
        ASSERT_NE(counter, nullptr);
        ASSERT_TRUE(counter->flags & CounterPlotted) << play.window.StatusBar()->PaneText(0).toStdString();
        EXPECT_EQ(counter->plotted.x, target.x);
        EXPECT_EQ(counter->plotted.y, target.y);
        EXPECT_TRUE(PlotMarked(engine, engine.side, target));
        EXPECT_EQ(std::vector<std::string>(play.sent.begin() + static_cast<long>(before), play.sent.end()),
                  (std::vector<std::string>{"state " + HexText(target),
                                            "marked " + HexText(HexPair{gun.x, gun.y})}));
        plotted = HexPair{gun.x, gun.y};
        play.unitId = gun.unitId;
        play.transcript.push_back("  gun " + std::to_string(gun.unitId) + " at " + HexText(plotted) +
                                  " plots " + HexText(target));
    }
    ASSERT_GE(plotted.x, 0) << "no gun of the side may plot";
    dialog.hide();
}

// The phases end until the side's Defensive Fire phase, where the plan fires once and leaves no mark.
void PlanFires(Play& play, int side, HexPair gun, int gunId) {
    const size_t before = play.sent.size();
    NextPhaseUntil(play, side, DefensiveFirePhase);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_TRUE(SentSince(play, before, "fire " + HexText(gun)));
    EXPECT_EQ(PlotMarks(play.engine, side), 0);
    const Counter* counter = play.engine.FindCounter(gun.x, gun.y, gunId);
    ASSERT_NE(counter, nullptr);
    EXPECT_FALSE(counter->flags & CounterPlotted);
}

class UnitsEndToEndTest : public tvktest::LoggedAIMenuFixture {
protected:
    UnitsEndToEndTest() : LoggedAIMenuFixture(false) {}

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
    HexPair gun{-1, -1};
    int gunId = -1;
    const std::vector<PlayStep> steps = {
        {"select a unit",
         [&side](Play& play) {
             side = play.engine.side;
             SelectUnit(play);
         }},
        {"step by a right click", StepByRightClick},
        {"walk by a drag", WalkByDrag},
        {"next phases until the side's offensive fire phase",
         [&side](Play& play) { NextPhaseUntil(play, side, OffensiveFirePhase); }},
        {"direct fire by a right click in fire mode",
         [this](Play& play) { DirectFireByRightClick(play, ui); }},
        {"plot artillery from the artillery dialog",
         [&gun, &gunId](Play& play) {
             gun = HexPair{-1, -1};
             PlotArtillery(play, gun);
             gunId = play.unitId;
         }},
        {"next phases until the side's assault phase",
         [&side](Play& play) { NextPhaseUntil(play, side, AssaultPhase); }},
        {"next phases until the plan fires in the side's defensive fire phase",
         [&side, &gun, &gunId](Play& play) { PlanFires(play, side, gun, gunId); }},
    };
    std::vector<std::string> first;
    const std::string battle = PlayDemo(steps, first);
    for (const std::string& line : first)
        std::printf("%s\n", line.c_str());
    ASSERT_FALSE(HasFailure());
    std::vector<std::string> second;
    EXPECT_EQ(battle, PlayDemo(steps, second));
    EXPECT_EQ(first, second);
    EXPECT_EQ(Log("engine.log").find("ERROR"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home + "/Logs/error.log")) << Log("error.log").substr(0, 2000);
}

} // namespace
