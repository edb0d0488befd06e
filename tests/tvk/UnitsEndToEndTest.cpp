// The demo battle played through the game window as a person plays it: hexes and units chosen with the
// mouse, a step by a right click, a walk by a drag, fire and a plotted gun, an engineer's assault over
// the river by a right click and the Assault commands, the arrived groups placed from the Arrived
// dialog, the phases ended with Next; the schedule, strength and objective dialogs are read on the way.
// The play is a list of steps so that more kinds of action can be appended; played twice from one seed
// it gives the same battle and the same messages, and nothing is logged as an error.
#include "AIMenuFixture.h"
#include "ArrivedDialog.h"
#include "ArtDialog.h"
#include "BattleStateSupport.h"
#include "Draw.h"
#include "HexInfo.h"
#include "LastBox.h"
#include "MapStatus.h"
#include "ObjectiveDialog.h"
#include "PathHex.h"
#include "ScheduleDialog.h"
#include "StrengthDialog.h"
#include "UnitItem.h"

#include <QListWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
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

bool SentSince(const Play& play, size_t first, const std::string& prefix) {
    for (size_t i = first; i < play.sent.size(); ++i)
        if (play.sent[i].rfind(prefix, 0) == 0)
            return true;
    return false;
}

std::string HexText(HexPair hex) {
    return std::to_string(hex.x) + " " + std::to_string(hex.y);
}

QTreeWidgetItem* EntryOf(QTreeWidget& tree, const Item* item) {
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if ((*it)->data(0, StrengthDialog::ItemRole).value<void*>() == item)
            return *it;
    return nullptr;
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
    EXPECT_EQ(1, tvktest::PositionOf(engine, to, play.unitId));
    EXPECT_TRUE(SentSince(play, before, "x " + HexText(play.at) + " " + HexText(to)));
    EXPECT_TRUE(SentSince(play, before, "P " + HexText(to)));
    play.at = to;
}

// A unit of the side that has not moved walks by a drag to a hex it reaches, at least two hexes away. It
// starts away from the enemy: next to it the reach the flood shows leaves the zones of control out.
void WalkByDrag(Play& play) {
    Control& engine = play.engine;
    const int first = 1;
    HexPair from{-1, -1};
    HexPair to{-1, -1};
    const auto nextToEnemy = [&](int x, int y) {
        for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
            int nx = 0;
            int ny = 0;
            if (engine.Adjacent(d, x, y, nx, ny) && engine.OccupyingSide(nx, ny) == OtherSide(engine.side))
                return true;
        }
        return false;
    };
    for (int x = 0; x < engine.width && to.x < 0; ++x)
        for (int y = 0; y < engine.height && to.x < 0; ++y) {
            if (engine.OccupyingSide(x, y) != engine.side || engine.stacks(x, y).head->value.moved > 0 ||
                nextToEnemy(x, y))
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
    EXPECT_EQ(1, tvktest::PositionOf(engine, to, play.unitId))
        << HexText(from) << " to " << HexText(to) << ": "
        << play.window.StatusBar()->PaneText(0).toStdString();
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
    // Not direct artillery: the shot takes a target unit at random, with no dialog.
    const size_t before = play.sent.size();
    const int dialogs = ui.DialogsRun();
    play.window.View()->OnRButtonDown(PointOf(play.window, shot.target));
    EXPECT_EQ(ui.DialogsRun(), dialogs);
    ASSERT_LT(before, play.sent.size()) << play.window.StatusBar()->PaneText(0).toStdString();
    EXPECT_EQ(play.sent[before], "fire " + HexText(shot.from) + " " + HexText(shot.target));
    // The result: the firer's hex first.
    EXPECT_TRUE(SentSince(play, before, "state " + HexText(shot.from)));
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
    const int position = tvktest::PositionOf(engine, HexPair{gun.x, gun.y}, gun.unitId);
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

// An engineer on foot may assault across a river without a bridge when it starts its turn in travel
// mode: the unit, the empty hex on the bank it walks to this turn and the known enemy hex over the river.
struct Crossing {
    HexPair from{-1, -1};
    int position = 0;
    HexPair bank{-1, -1};
    HexPair enemy{-1, -1};
    int unitId = -1;
};

int HexStrength(const Control& engine, HexPair hex) {
    int strength = 0;
    for (const ListNode<Counter>* node = engine.stacks(hex.x, hex.y).head; node; node = node->next)
        strength += node->value.strength;
    return strength;
}

// Of the crossings the side's engineers can reach this turn, the one facing the weakest enemy hex.
Crossing FindCrossing(Control& engine) {
    Crossing best;
    int weakest = 0;
    for (int x = 0; x < engine.width; ++x)
        for (int y = 0; y < engine.height; ++y) {
            if (engine.OccupyingSide(x, y) != engine.side)
                continue;
            for (int position = 1; position <= engine.StackCount(x, y); ++position) {
                const Counter& counter = *engine.CounterAt(x, y, position);
                const UnitItem& unit = *counter.unit;
                if (unit.type != TypeENG || unit.IsBridgeVehicle() || !unit.IsFootMobile() ||
                    counter.moved > 0 || !engine.CanAttack(counter))
                    continue;
                std::vector<PathHex> reachable;
                engine.ReachableHexes(x, y, &position, 1, reachable);
                for (const PathHex& hex : reachable) {
                    if (engine.stacks(hex.x, hex.y).head)
                        continue;
                    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
                        HexPair enemy{-1, -1};
                        if (!engine.Adjacent(d, hex.x, hex.y, enemy.x, enemy.y) ||
                            engine.OccupyingSide(enemy.x, enemy.y) != OtherSide(engine.side) ||
                            !engine.HexEnemyKnown(enemy.x, enemy.y) ||
                            !engine.HasRiverHexside(hex.x, hex.y, enemy.x, enemy.y))
                            continue;
                        const int strength = HexStrength(engine, enemy);
                        if (best.unitId < 0 || strength < weakest) {
                            best = Crossing{HexPair{x, y}, position, HexPair{hex.x, hex.y}, enemy, unit.id};
                            weakest = strength;
                        }
                    }
                }
            }
        }
    return best;
}

// Where the unit stands on the map; none (-1, -1).
HexPair WhereIs(const Control& engine, int id) {
    for (int x = 0; x < engine.width; ++x)
        for (int y = 0; y < engine.height; ++y)
            if (tvktest::PositionOf(engine, HexPair{x, y}, id) > 0)
                return HexPair{x, y};
    return HexPair{-1, -1};
}

void WalkToTheBank(Play& play, Crossing& crossing) {
    Control& engine = play.engine;
    crossing = FindCrossing(engine);
    ASSERT_GE(crossing.unitId, 0) << "no engineer of the side reaches a river bank facing a known enemy";
    play.at = crossing.from;
    play.unitId = crossing.unitId;
    const size_t before = play.sent.size();
    Press(play, play.at);
    const int line = crossing.position - 1;
    play.window.SelectUnits(play.at.x, play.at.y, &line, 1);
    play.window.View()->OnLButtonUp(PointOf(play.window, crossing.bank));
    ASSERT_GT(tvktest::PositionOf(engine, crossing.bank, crossing.unitId), 0)
        << play.window.StatusBar()->PaneText(0).toStdString();
    EXPECT_TRUE(SentSince(play, before, "x " + HexText(crossing.from)));
    play.at = crossing.bank;
    play.transcript.push_back("  engineer " + std::to_string(crossing.unitId) + " walks " +
                              HexText(crossing.from) + " to " + HexText(crossing.bank) + " facing " +
                              HexText(crossing.enemy));
}

// At the start of its next turn, before it moves, the engineer goes into travel mode by command.
void EngineerToTravelMode(Play& play, const Crossing& crossing) {
    Control& engine = play.engine;
    Press(play, crossing.bank);
    const int line = tvktest::PositionOf(engine, crossing.bank, crossing.unitId) - 1;
    ASSERT_GE(line, 0) << "the engineer left the bank";
    play.window.SelectUnits(crossing.bank.x, crossing.bank.y, &line, 1);
    ASSERT_TRUE(play.window.Commands().Execute(305));
    const Counter* engineer = engine.FindCounter(crossing.bank.x, crossing.bank.y, crossing.unitId);
    ASSERT_NE(engineer, nullptr);
    EXPECT_TRUE(engineer->flags & CounterTravel) << play.window.StatusBar()->PaneText(0).toStdString();
    EXPECT_EQ(engineer->moved, 0);
}

// The engineer on the bank assaults the enemy hex over the river by a right click in move mode; the
// odds are asked for and the assault is resolved by command.
void AssaultOverTheRiver(Play& play, qx::ScriptedUiServices& ui, const Crossing& crossing) {
    Control& engine = play.engine;
    const HexPair enemy = crossing.enemy;
    ASSERT_EQ(engine.OccupyingSide(enemy.x, enemy.y), OtherSide(engine.side)) << "the enemy left the hex";
    play.window.SetMode(true);
    Press(play, crossing.bank);
    const int line = tvktest::PositionOf(engine, crossing.bank, crossing.unitId) - 1;
    ASSERT_GE(line, 0) << "the engineer left the bank";
    play.window.SelectUnits(crossing.bank.x, crossing.bank.y, &line, 1);
    const size_t asked = ui.Questions().size();
    play.window.View()->OnRButtonDown(PointOf(play.window, enemy));
    ASSERT_EQ(ui.Questions().size(), asked + 1);
    const auto status = test_support::LastBox(ui);
    EXPECT_EQ(status.caption, "Assault Status");
    EXPECT_EQ(status.text, engine.AssaultOdds().c_str()) << "the engineer is committed without a refusal";
    ASSERT_EQ(engine.defendX, enemy.x);
    ASSERT_EQ(engine.defendY, enemy.y);
    const Counter* engineer = engine.FindCounter(crossing.bank.x, crossing.bank.y, crossing.unitId);
    ASSERT_NE(engineer, nullptr);
    EXPECT_TRUE(engineer->workFlags & WorkAssaultCommitted);
    std::string odds = status.text;
    for (size_t at = odds.find('\n'); at != std::string::npos; at = odds.find('\n', at))
        odds.replace(at, 1, "; ");
    play.transcript.push_back("  " + odds);

    ASSERT_TRUE(play.window.Commands().Execute(505));
    ASSERT_EQ(ui.Questions().size(), asked + 2);
    EXPECT_EQ(test_support::LastBox(ui).caption, "Assault Odds");
    EXPECT_EQ(test_support::LastBox(ui).text, status.text);

    std::vector<std::pair<int, int>> strengths; // unit id and strength, the engineer first
    strengths.emplace_back(crossing.unitId, engineer->strength);
    for (const ListNode<Counter>* node = engine.stacks(enemy.x, enemy.y).head; node; node = node->next)
        strengths.emplace_back(node->value.unit->id, node->value.strength);
    const size_t before = play.sent.size();
    ASSERT_TRUE(play.window.Commands().Execute(504));
    for (const auto& [id, strength] : strengths) {
        const HexPair at = WhereIs(engine, id);
        const Counter* counter = at.x >= 0 ? engine.FindCounter(at.x, at.y, id) : nullptr;
        play.transcript.push_back(
            "  unit " + std::to_string(id) + ": " + std::to_string(strength) + " -> " +
            (counter ? std::to_string(counter->strength) + " at " + HexText(at) : "gone"));
    }
    EXPECT_EQ(engine.defendX, -1) << "the plan is carried out";
    ASSERT_LT(before, play.sent.size()) << play.window.StatusBar()->PaneText(0).toStdString();
    EXPECT_TRUE(SentSince(play, before, "assault " + HexText(enemy)));
    EXPECT_TRUE(SentSince(play, before, "report " + HexText(enemy) + " "));
    const HexPair now = WhereIs(engine, crossing.unitId);
    if (now.x >= 0) {
        const Counter* after = engine.FindCounter(now.x, now.y, crossing.unitId);
        EXPECT_TRUE(after->flags & CounterAssaulted);
        EXPECT_FALSE(after->workFlags & WorkAssaultCommitted);
        play.transcript.push_back("  the engineer stands at " + HexText(now));
    }
}

std::vector<std::string> Rows(const QListWidget& list) {
    std::vector<std::string> rows;
    for (int row = 0; row < list.count(); ++row)
        rows.push_back(list.item(row)->text().toStdString());
    return rows;
}

// The rows of the Scheduled and the Arrived dialog, opened by their commands.
struct ScheduleView {
    std::vector<std::string> scheduled;
    std::vector<std::string> arrived;
};

// Opens both dialogs and checks that they list what the engine holds: every scheduled group, and the
// side's arrived groups with their hexes.
ScheduleView ViewSchedule(Play& play, qx::ScriptedUiServices& ui) {
    Control& engine = play.engine;
    ScheduleView view;
    ui.AnswerDialog([&view](QDialog& dialog) {
        view.scheduled = Rows(*dynamic_cast<ScheduleDialog&>(dialog).List());
        return IDOK;
    });
    EXPECT_TRUE(play.window.Commands().Execute(601));
    ui.AnswerDialog([&view](QDialog& dialog) {
        view.arrived = Rows(*dynamic_cast<ArrivedDialog&>(dialog).List());
        return IDCANCEL;
    });
    EXPECT_TRUE(play.window.Commands().Execute(602));
    EXPECT_EQ(view.scheduled.size(), static_cast<size_t>(ListCount(engine.scheduled)));
    const List<Reinforce>& arrived = engine.reinforcements[engine.side];
    EXPECT_EQ(view.arrived.size(), static_cast<size_t>(ListCount(arrived)));
    size_t row = 0;
    for (const ListNode<Reinforce>* group = arrived.head; group && row < view.arrived.size();
         group = group->next, ++row) {
        const std::string at = AtHexText(group->value.arrival.x, group->value.arrival.y);
        const std::string& shown = view.arrived[row];
        EXPECT_TRUE(shown.size() > at.size() && shown.compare(shown.size() - at.size(), at.size(), at) == 0)
            << shown;
    }
    play.transcript.push_back("  " + std::to_string(view.scheduled.size()) + " scheduled, " +
                              std::to_string(view.arrived.size()) + " arrived");
    for (const std::string& line : view.arrived)
        play.transcript.push_back("    " + line);
    return view;
}

// The next phases until the side's Movement phase with at least the number of arrived groups; the
// groups that arrived have left the schedule's rows and joined the arrived ones.
void ArrivalsBy(Play& play, qx::ScriptedUiServices& ui, int side, int groups, ScheduleView& view) {
    const ScheduleView earlier = view;
    const Control& engine = play.engine;
    for (int tries = 0; tries < 200 && (engine.side != side || engine.phase != MovementPhase ||
                                        ListCount(engine.reinforcements[side]) < groups);
         ++tries)
        ASSERT_TRUE(play.window.Commands().Execute(202));
    ASSERT_EQ(engine.side, side);
    ASSERT_EQ(engine.phase, MovementPhase);
    play.transcript.push_back("  turn " + std::to_string(engine.turn) + ", " + engine.Date::Text());
    view = ViewSchedule(play, ui);
    EXPECT_LT(view.scheduled.size(), earlier.scheduled.size());
    EXPECT_GT(view.arrived.size(), earlier.arrived.size());
}

// The units of an arrived group.
struct Arrival {
    std::vector<int> ids;
};

std::vector<Arrival> Arrivals(const Control& engine) {
    std::vector<Arrival> arrivals;
    for (const ListNode<Reinforce>* group = engine.reinforcements[engine.side].head; group;
         group = group->next) {
        arrivals.emplace_back();
        for (const ListNode<Counter>* counter = group->value.counters.head; counter; counter = counter->next)
            arrivals.back().ids.push_back(counter->value.unit->id);
    }
    return arrivals;
}

// Every unit of the group stands on the map, and the placement was sent as a move onto its hex.
void ExpectPlaced(const Play& play, const Arrival& group, size_t since) {
    for (const int id : group.ids) {
        const HexPair at = WhereIs(play.engine, id);
        ASSERT_GE(at.x, 0) << "unit " << id << " was not placed";
        EXPECT_TRUE(SentSince(play, since, "x " + HexText(at) + " " + HexText(at))) << id;
    }
}

// The second row's group is placed by a double click, the rest by Place All, which closes the dialog.
void PlaceArrivals(Play& play, qx::ScriptedUiServices& ui) {
    Control& engine = play.engine;
    const std::vector<Arrival> groups = Arrivals(engine);
    ASSERT_GE(groups.size(), 2u);
    const size_t before = play.sent.size();
    int rowsLeft = -1;
    bool open = true;
    std::vector<int> selected;
    HexPair current{-1, -1};
    ui.AnswerDialog([&](QDialog& shown) {
        auto& dialog = dynamic_cast<ArrivedDialog&>(shown);
        dialog.List()->setCurrentRow(1);
        dialog.DoubleClick();
        rowsLeft = dialog.List()->count();
        selected = play.window.Panel()->SelectedIndices();
        current = HexPair{play.window.View()->CurrentX(), play.window.View()->CurrentY()};
        dialog.PlaceAll();
        open = dialog.isVisible();
        return IDCANCEL;
    });
    ASSERT_TRUE(play.window.Commands().Execute(602));
    EXPECT_EQ(rowsLeft, static_cast<int>(groups.size()) - 1);
    EXPECT_FALSE(open) << "Place All closes the dialog once every group is down";
    EXPECT_EQ(engine.reinforcements[engine.side].head, nullptr);
    const HexPair doubled = WhereIs(engine, groups[1].ids.front());
    EXPECT_EQ(current.x, doubled.x);
    EXPECT_EQ(current.y, doubled.y);
    EXPECT_EQ(selected.size(), groups[1].ids.size()) << "the placed units are the hex's selection";
    for (const Arrival& group : groups)
        ExpectPlaced(play, group, before);
    std::vector<std::string> reinforced;
    for (size_t i = before; i < play.sent.size(); ++i)
        if (play.sent[i].rfind("reinforce ", 0) == 0)
            reinforced.push_back(play.sent[i]);
    std::vector<std::string> expected{"reinforce 2"};
    expected.resize(groups.size(), "reinforce 1");
    EXPECT_EQ(reinforced, expected);
}

// The strength trees show what the engine holds of every unit on the map and of every eliminated one.
void ExpectStrengths(const Control& engine, const StrengthDialog& dialog, int& checked) {
    for (int x = 0; x < engine.width; ++x)
        for (int y = 0; y < engine.height; ++y)
            for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next) {
                const Counter& counter = node->value;
                QTreeWidgetItem* entry = EntryOf(*dialog.Tree(counter.Side()), counter.unit);
                ASSERT_NE(entry, nullptr) << counter.unit->name.c_str();
                const std::string shown = entry->text(0).toStdString();
                const std::string present =
                    std::string(counter.unit->name.c_str()) + " (" + std::to_string(counter.strength) + " ";
                EXPECT_EQ(shown.rfind(present, 0), 0u) << shown;
                ++checked;
            }
    for (const ListNode<Counter>* node = engine.eliminated.head; node; node = node->next) {
        QTreeWidgetItem* entry = EntryOf(*dialog.Tree(node->value.Side()), node->value.unit);
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(entry->text(0).toStdString().find(" *** Eliminated *** "), std::string::npos)
            << entry->text(0).toStdString();
    }
}

// The objectives list shows every objective as the engine has it.
void ExpectObjectives(const Control& engine, const ObjectiveDialog& dialog) {
    int objectives = 0;
    for (int x = 0; x < engine.width; ++x)
        for (int y = 0; y < engine.height; ++y)
            objectives += engine.objectives(x, y).type != ObjectiveNone ? 1 : 0;
    EXPECT_EQ(dialog.List()->count(), objectives);
    for (int row = 0; row < dialog.List()->count(); ++row) {
        const QPoint hex = dialog.List()->item(row)->data(HexListDialog::HexRole).toPoint();
        EXPECT_EQ(dialog.List()->item(row)->text().toStdString(),
                  ObjectiveDialog::Row(engine, hex.x(), hex.y()));
    }
}

void StrengthAndObjectivesAgree(Play& play, qx::ScriptedUiServices& ui) {
    const Control& engine = play.engine;
    int checked = 0;
    ui.AnswerDialog([&](QDialog& shown) {
        ExpectStrengths(engine, dynamic_cast<StrengthDialog&>(shown), checked);
        return IDOK;
    });
    ASSERT_TRUE(play.window.Commands().Execute(701));
    EXPECT_GT(checked, 0);
    ui.AnswerDialog([&](QDialog& shown) {
        ExpectObjectives(engine, dynamic_cast<ObjectiveDialog&>(shown));
        return IDOK;
    });
    ASSERT_TRUE(play.window.Commands().Execute(702));
    play.transcript.push_back("  " + std::to_string(checked) + " units on the map agree");
}

class UnitsEndToEndTest : public tvktest::LoggedAIMenuFixture {
protected:
    UnitsEndToEndTest() : LoggedAIMenuFixture(false) {}

    // Plays the steps on a fresh demo window from one seed; the saved battle at the end.
    // Recorded into the log when one is named.
    std::string PlayDemo(const std::vector<PlayStep>& steps, std::vector<std::string>& transcript,
                         const std::string& log = "") {
        windows.clear();
        sent.clear();
        seed = 1;
        SetRandomSeed(4242);
        MainWindow& window = ShowDemo(MakeWindow(std::make_unique<tvktest::FullSender>(sent)));
        qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
        qx::_isai[0] = qx::_isai[1] = false;
        if (!log.empty()) {
            EXPECT_TRUE(window.OpenLogPath(log));
            window.SendAll();
        }
        Play play{window, window.Engine(), sent, -1, HexPair{-1, -1}, {}};
        for (const PlayStep& step : steps) {
            play.transcript.push_back(step.name);
            step.run(play);
            if (::testing::Test::HasFatalFailure())
                break;
        }
        if (!log.empty()) {
            window.CloseMode();
            recordedState = tvktest::NormalState(window.Engine());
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

    // What the steps of the scripted play remember from one to the next.
    struct Script {
        int side = -1;
        HexPair gun{-1, -1};
        int gunId = -1;
        Crossing crossing;
        ScheduleView schedule;
    };

    std::vector<PlayStep> Steps(Script& script) {
        return {
            {"the schedule at the start",
             [this, &side = script.side, &schedule = script.schedule](Play& play) {
                 side = play.engine.side;
                 schedule = ViewSchedule(play, ui);
                 EXPECT_TRUE(schedule.arrived.empty());
             }},
            {"select a unit", SelectUnit},
            {"step by a right click", StepByRightClick},
            {"walk by a drag", WalkByDrag},
            {"an engineer walks by a drag to the river bank facing the enemy",
             [&crossing = script.crossing](Play& play) { WalkToTheBank(play, crossing); }},
            {"next phases until the side's offensive fire phase",
             [&side = script.side](Play& play) { NextPhaseUntil(play, side, OffensiveFirePhase); }},
            {"direct fire by a right click in fire mode",
             [this](Play& play) { DirectFireByRightClick(play, ui); }},
            {"plot artillery from the artillery dialog",
             [&gun = script.gun, &gunId = script.gunId](Play& play) {
                 gun = HexPair{-1, -1};
                 PlotArtillery(play, gun);
                 gunId = play.unitId;
             }},
            {"next phases until the side's assault phase",
             [&side = script.side](Play& play) { NextPhaseUntil(play, side, AssaultPhase); }},
            {"next phases until the plan fires in the side's defensive fire phase",
             [&side = script.side, &gun = script.gun, &gunId = script.gunId](Play& play) {
                 PlanFires(play, side, gun, gunId);
             }},
            {"next phases until the side's next movement phase, with a group arrived",
             [this, &side = script.side, &schedule = script.schedule](Play& play) {
                 ArrivalsBy(play, ui, side, 1, schedule);
             }},
            {"the engineer changes to travel mode by command",
             [&crossing = script.crossing](Play& play) { EngineerToTravelMode(play, crossing); }},
            {"next phases until the side's assault phase, the arrived dialog cancelled",
             [this, &side = script.side](Play& play) {
                 ui.AnswerDialog(IDCANCEL);
                 NextPhaseUntil(play, side, AssaultPhase);
             }},
            {"the engineer assaults over the river by a right click; odds and resolve by command",
             [this, &crossing = script.crossing](Play& play) { AssaultOverTheRiver(play, ui, crossing); }},
            {"strength and objectives agree with the engine",
             [this](Play& play) { StrengthAndObjectivesAgree(play, ui); }},
            {"next phases until more groups have arrived",
             [this, &side = script.side, &schedule = script.schedule](Play& play) {
                 ArrivalsBy(play, ui, side, 2, schedule);
             }},
            {"one group placed by a double click, the rest by Place All",
             [this](Play& play) { PlaceArrivals(play, ui); }},
        };
    }

    std::string recordedState; // the battle as PlayDemo's recording ended
};

TEST_F(UnitsEndToEndTest, TheDemoPlayedByMouseAndCommandsRepeatsFromOneSeedWithoutErrors) {
    Script script;
    const std::vector<PlayStep> steps = Steps(script);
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

// The same play recorded, then replayed in a fresh window, ends in the same battle.
TEST_F(UnitsEndToEndTest, TheScriptedPlayRecordedReplaysInAFreshWindowToTheSameBattle) {
    Script script;
    const std::filesystem::path output = QX_TEST_OUTPUT;
    std::filesystem::create_directories(output);
    const std::string path = (output / "unit-commands.btr").string();
    std::vector<std::string> transcript;
    PlayDemo(Steps(script), transcript, path);
    ASSERT_FALSE(HasFailure());
    MainWindow& viewer = ReplayedWindow(path);
    ASSERT_FALSE(viewer.IsReplaying()) << "the replay ended";
    const std::string diff = tvktest::FirstDifference(recordedState, tvktest::NormalState(viewer.Engine()));
    EXPECT_TRUE(diff.empty()) << diff;
}

} // namespace
