// The movement commands of the game window on the demo battle: steps with their wired-bridge
// demolitions and messages, walks along the reachable-hexes path, column moves and A/I orders given
// with Alt, moves inside a stack, undo and its refusals, the direction keys, the selection dialog, and
// commands that find the selected units where they now stand.
#include "CompoundItem.h"
#include "Draw.h"
#include "EventPump.h"
#include "FakeSession.h"
#include "HexInfo.h"
#include "MapStatus.h"
#include "PathHex.h"
#include "Random.h"
#include "SelectionDialog.h"
#include "TripFireAt.h"
#include "TvkTestSupport.h"
#include "UnitItem.h"
#include "UnitList.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeySequence>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

using tvktest::TripFireAt;

// A stack of the side to move and a neighbour its top unit may step into.
struct StepPlace {
    HexPair from;
    HexPair to;
};

// Keeps each message the window sends as its summary, and whole for another machine to read.
class RelaySender : public ActionSender {
public:
    RelaySender(std::vector<std::string>& summaries, std::vector<std::string>& texts)
        : summaries_(summaries), texts_(texts) {}
    void Write(const std::string& text) override {
        summaries_.push_back(tvktest::MessageSummary(text));
        texts_.push_back(text);
    }

private:
    std::vector<std::string>& summaries_;
    std::vector<std::string>& texts_;
};

class UnitsMoveTest : public tvktest::WindowFixture {
protected:
    MainWindow& Demo() {
        WindowServices services;
        services.player = std::make_unique<tvktest::RecordingPlayer>(sounds);
        services.sender = std::make_unique<RelaySender>(sent, texts);
        services.screenWidth = [this]() { return screenWidth; };
        services.activeMaximised = [this]() { return maximised; };
        services.altDown = [this]() { return alt; };
        services.shiftDown = [this]() { return shift; };
        Keep(std::make_unique<MainWindow>(std::move(services)));
        windows.back()->SetPlayMode(ModemMenu::RecordBattle);
        // The battle's draws (the weather among them) from one seed, so that every run sees one battle.
        GlobalRandom();
        SetRandomSeed(4242);
        MainWindow& window = ShowDemo(*windows.back());
        window.Engine().phase = MovementPhase;
        sent.clear();
        texts.clear();
        return window;
    }

    // The other machine of a network battle with the mover, which hosts it and plays the side to move:
    // it takes the mover's battle as it stands, and then reads what the mover sends (Relay).
    MainWindow& OtherMachine(MainWindow& mover) {
        MainWindow& other = ShowDemo(MakeWindow(std::make_unique<SilentSender>()));
        other.SetPlayMode(ModemMenu::NetworkCaller);
        other.AttachSession(std::make_unique<FakeSession>(2, false));
        other.OnNetworkText(1, mover.FullStateText());
        // The host (1) plays the side to move, this machine (2) the other.
        const int side = mover.Engine().side;
        const uint32_t ids[2] = {side == 0 ? 1u : 2u, side == 0 ? 2u : 1u};
        for (int listSide = 0; listSide < 2; ++listSide) {
            MultiPlayer player;
            player.id = ids[listSide];
            ListAppend(other.Players(listSide), player);
        }
        texts.clear();
        return other;
    }
    void Relay(MainWindow& other) {
        for (const std::string& text : texts)
            other.OnNetworkText(1, text);
        texts.clear();
    }
    static std::string Counters(const Control& engine, HexPair hex) {
        std::ostringstream out;
        for (const ListNode<Counter>* node = engine.stacks(hex.x, hex.y).head; node; node = node->next) {
            node->value.Write(out);
            out << '\n';
        }
        return out.str();
    }

    static int NearestEnemy(const Control& engine, int x, int y) {
        int nearest = 1000;
        for (int ex = 0; ex < engine.width; ++ex)
            for (int ey = 0; ey < engine.height; ++ey)
                if (engine.OccupyingSide(ex, ey) == OtherSide(engine.side))
                    nearest = std::min(nearest, HexDistance(x, y, ex, ey));
        return nearest;
    }

    static int DistinctUnits(const Control& engine, int x, int y) {
        std::vector<int> ids;
        for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next)
            if (node->value.unit && std::find(ids.begin(), ids.end(), node->value.unit->id) == ids.end())
                ids.push_back(node->value.unit->id);
        return static_cast<int>(ids.size());
    }

    // The stack of at least `units` units of the side to move, furthest from the enemy, whose top unit
    // may each step into an empty neighbour; trip fire stays out of the way there.
    static std::optional<StepPlace> FindStep(Control& engine, int units = 1) {
        std::optional<StepPlace> best;
        int bestDistance = -1;
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y) {
                if (engine.OccupyingSide(x, y) != engine.side || DistinctUnits(engine, x, y) < units)
                    continue;
                const int distance = NearestEnemy(engine, x, y);
                if (distance <= bestDistance)
                    continue;
                for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
                    int nx = 0;
                    int ny = 0;
                    if (!engine.Adjacent(d, x, y, nx, ny) || engine.stacks(nx, ny).head)
                        continue;
                    bool mobile = true;
                    for (int position = 1; position <= units && mobile; ++position)
                        mobile = engine.StackMoveCheck(x, y, nx, ny, &position, 1);
                    if (mobile) {
                        best = StepPlace{{x, y}, {nx, ny}};
                        bestDistance = distance;
                        break;
                    }
                }
            }
        return best;
    }

    // A step place whose stack holds at least `units` distinct units of the side to move, each able to
    // make the step: units from elsewhere are brought in.
    static std::optional<StepPlace> FindStack(Control& engine, int units) {
        std::optional<StepPlace> place = FindStep(engine);
        if (!place)
            return place;
        List<Counter>& stack = engine.stacks(place->from.x, place->from.y);
        for (int x = 0; x < engine.width && DistinctUnits(engine, place->from.x, place->from.y) < units; ++x)
            for (int y = 0; y < engine.height && DistinctUnits(engine, place->from.x, place->from.y) < units;
                 ++y) {
                if ((x == place->from.x && y == place->from.y) || engine.OccupyingSide(x, y) != engine.side)
                    continue;
                List<Counter>& other = engine.stacks(x, y);
                const Counter brought = other.head->value;
                ListAppend(stack, brought);
                const int position = ListCount(stack);
                if (engine.StackMoveCheck(place->from.x, place->from.y, place->to.x, place->to.y, &position,
                                          1))
                    ListRemove(other, other.head);
                else
                    ListRemove(stack, ListNodeAt(stack, 0));
            }
        if (DistinctUnits(engine, place->from.x, place->from.y) < units)
            return std::nullopt;
        return place;
    }

    // A stack that may move and a target `steps` hexes across its row toward the map's middle, with the
    // path its column searches there.
    struct ColumnMove {
        HexPair from;
        HexPair target;
        std::vector<HexPair> path;
    };
    static std::optional<ColumnMove> FindColumnMove(Control& engine, int steps) {
        const std::optional<StepPlace> place = FindStep(engine);
        if (!place)
            return std::nullopt;
        const HexPair from = place->from;
        const HexPair target{from.x + (from.x < engine.width / 2 ? steps : -steps), from.y};
        return ColumnMove{from, target, ColumnPath(engine, from, target)};
    }

    // The hexes of the path a column searches from the stack to the target, the stack's own first. The
    // search only knows the mines the side has seen: under the other side's fog of war, none it has not.
    static std::vector<HexPair> ColumnPath(Control& engine, HexPair from, HexPair target) {
        engine.fogOfWar[OtherSide(engine.side)] = true;
        HexPositions path;
        engine.LegacyFastPath(from.x, from.y, target.x, target.y, nullptr, 0, path, false, true);
        std::vector<HexPair> hexes;
        for (const ListNode<HexPair>* node = path.head; node; node = node->next)
            hexes.push_back(node->value);
        ListFreeAll(path);
        return hexes;
    }

    // An empty hex two hexes from the target hex, at least two from every hex of the path, from which
    // the target hex is in sight.
    static std::optional<HexPair> FirerPost(Control& engine, const std::vector<HexPair>& path,
                                            HexPair target) {
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y) {
                if (HexDistance(x, y, target.x, target.y) != 2 || engine.stacks(x, y).head ||
                    !engine.CanSee(x, y, target.x, target.y, false))
                    continue;
                if (std::all_of(path.begin(), path.end(),
                                [x, y](HexPair hex) { return HexDistance(x, y, hex.x, hex.y) >= 2; }))
                    return HexPair{x, y};
            }
        return std::nullopt;
    }

    // A direct-fire unit of the other side brought to the hex, fresh and reaching two hexes, and the
    // firing left to the rules rather than to a player.
    static bool BringFirer(Control& engine, HexPair at) {
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y) {
                if (engine.OccupyingSide(x, y) != OtherSide(engine.side))
                    continue;
                List<Counter>& stack = engine.stacks(x, y);
                for (ListNode<Counter>* node = stack.head; node; node = node->next) {
                    UnitItem& unit = *node->value.unit;
                    if (unit.IsHQ() || !unit.HasAttack() || (unit.flags & UnitIndirectFire))
                        continue;
                    Counter firer = node->value;
                    firer.flags = 0;
                    firer.workFlags = 0;
                    firer.moved = 0;
                    ListAppend(engine.stacks(at.x, at.y), firer);
                    ListRemove(stack, node);
                    for (int* value : {&unit.softAttack, &unit.hardAttack})
                        *value = std::max(*value, 1);
                    for (int* value : {&unit.softRange, &unit.hardRange})
                        *value = std::max(*value, 2);
                    unit.softMinRange = 0;
                    unit.hardMinRange = 0;
                    engine.optionFlags &= ~OptionManualDefensiveFire;
                    return true;
                }
            }
        return false;
    }

    static void Select(MainWindow& window, HexPair hex, std::vector<int> lines) {
        window.SelectUnits(hex.x, hex.y, lines.data(), static_cast<int>(lines.size()));
    }
    static int IdAt(const Control& engine, HexPair hex, int position) {
        const ListNode<Counter>* node = ListNodeAt(engine.stacks(hex.x, hex.y), position);
        return node && node->value.unit ? node->value.unit->id : -1;
    }
    static std::string Status(MainWindow& window) { return window.StatusBar()->PaneText(0).toStdString(); }
    static std::string MoveLine(HexPair from, HexPair to) {
        return "x " + std::to_string(from.x) + " " + std::to_string(from.y) + " " + std::to_string(to.x) +
               " " + std::to_string(to.y);
    }
    std::vector<std::string> Sent(const std::string& kind) const {
        std::vector<std::string> lines;
        for (const std::string& line : sent)
            if (line.rfind(kind + " ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    static QPoint At(MainWindow& window, HexPair hex) {
        const Draw& view = *window.View();
        return QPoint(view.HexCentreX(hex.x, hex.y) - view.ScrollPixelX(),
                      view.HexCentreY(hex.x, hex.y) - view.ScrollPixelY());
    }

    // A right click on the hex with Alt held: a column move of the selected stack, or an order.
    void AltClick(MainWindow& window, HexPair hex) {
        alt = true;
        window.View()->OnRButtonDown(At(window, hex));
        alt = false;
    }

    // Every unit standing at the hex could still have gone on.
    static void ExpectMovementLeft(const Control& engine, HexPair hex) {
        for (const ListNode<Counter>* node = engine.stacks(hex.x, hex.y).head; node; node = node->next)
            EXPECT_LT(node->value.moved, engine.MovementAllowance(node->value)) << "the units could go on";
    }

    // The formation a column of the counter's stack belongs to: its unit's, up to below the corps.
    static const Item* ColumnOrg(const Counter& counter) {
        const Item* org = counter.unit->parent;
        while (org && org->parent && org->parent->echelon >= EchelonD)
            org = org->parent;
        return org;
    }
    static bool Mobile(Control& engine, HexPair at, int position) {
        for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
            int nx = 0;
            int ny = 0;
            if (engine.Adjacent(d, at.x, at.y, nx, ny) && !engine.stacks(nx, ny).head &&
                engine.StackMoveCheck(at.x, at.y, nx, ny, &position, 1))
                return true;
        }
        return false;
    }
    // Three counters of the side to move that a column of the first one's stack takes along, each able to
    // move where it stands, taken off the map.
    static std::vector<Counter> TakeThreeOfAFormation(Control& engine) {
        struct Found {
            HexPair at;
            ListNode<Counter>* node;
        };
        std::vector<Found> all;
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y) {
                if (engine.OccupyingSide(x, y) != engine.side)
                    continue;
                int position = 1;
                for (ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next, ++position)
                    if (node->value.unit && !node->value.unit->IsHQ() && Mobile(engine, {x, y}, position))
                        all.push_back({{x, y}, node});
            }
        for (const Found& lead : all) {
            std::vector<Found> taken{lead};
            const Item* org = ColumnOrg(lead.node->value);
            for (const Found& other : all)
                if (taken.size() < 3 && other.node != lead.node && engine.InOrgOfSide(org, other.node->value))
                    taken.push_back(other);
            if (taken.size() < 3)
                continue;
            std::vector<Counter> counters;
            for (const Found& found : taken) {
                counters.push_back(found.node->value);
                counters.back().moved = 0;
                ListRemove(engine.stacks(found.at.x, found.at.y), found.node);
            }
            return counters;
        }
        return {};
    }
    // Off the enemy, and no stack but the column's own in the hex or next to it.
    static bool Clear(const Control& engine, HexPair hex, const std::vector<HexPair>& own = {}) {
        if (!engine.OnMap(hex.x, hex.y) || NearestEnemy(engine, hex.x, hex.y) < 4)
            return false;
        for (int x = hex.x - 1; x <= hex.x + 1; ++x)
            for (int y = hex.y - 1; y <= hex.y + 1; ++y) {
                const bool ours =
                    std::any_of(own.begin(), own.end(), [x, y](HexPair mine) { return SameHex(mine, x, y); });
                if (engine.OnMap(x, y) && HexDistance(x, y, hex.x, hex.y) <= 1 && !ours &&
                    engine.stacks(x, y).head)
                    return false;
            }
        return true;
    }
    static bool SameHex(HexPair hex, int x, int y) { return hex.x == x && hex.y == y; }

    // A column of three stacks of one formation: the leading one, the first follower a hex below it and
    // the second a hex below that; no other stack near them or their way across the row to the target.
    struct ThreeStacks {
        HexPair lead;
        HexPair first;
        HexPair second;
        HexPair target;
        std::vector<HexPair> path;
    };
    static std::optional<ThreeStacks> LayThreeStacks(Control& engine) {
        const std::vector<Counter> counters = TakeThreeOfAFormation(engine);
        if (counters.size() != 3)
            return std::nullopt;
        // Two hexes off the map's edges, where a unit of the other side finds room beside the column.
        for (int x = 2; x + 2 < engine.width; ++x)
            for (int y = 2; y + 4 < engine.height; ++y) {
                ThreeStacks column{
                    {x, y}, {x, y + 1}, {x, y + 2}, {x + (x < engine.width / 2 ? 3 : -3), y}, {}};
                if (!Clear(engine, column.lead) || !Clear(engine, column.first) ||
                    !Clear(engine, column.second) || !Clear(engine, column.target))
                    continue;
                const HexPair hexes[3] = {column.lead, column.first, column.second};
                for (int i = 0; i < 3; ++i)
                    ListAppend(engine.stacks(hexes[i].x, hexes[i].y), counters[static_cast<size_t>(i)]);
                column.path = ColumnPath(engine, column.lead, column.target);
                const std::vector<HexPair> own(hexes, hexes + 3);
                int one = 1;
                if (column.path.size() >= 4 &&
                    std::all_of(column.path.begin() + 1, column.path.end(),
                                [&engine, &own](HexPair hex) { return Clear(engine, hex, own); }) &&
                    engine.StackMoveCheck(x, y, column.path[1].x, column.path[1].y, &one, 1) &&
                    engine.StackMoveCheck(x, y + 1, x, y, &one, 1) &&
                    engine.StackMoveCheck(x, y + 2, x, y + 1, &one, 1))
                    return column;
                for (const HexPair hex : hexes)
                    ListFreeAll(engine.stacks(hex.x, hex.y));
            }
        return std::nullopt;
    }

    std::vector<std::string> sent;
    std::vector<std::string> texts;
    bool alt = false;
    bool shift = false;
};

TEST_F(UnitsMoveTest, AStepOntoAWiredBridgeMovesShowsTheDemolitionAndSendsTheMoveThenTheStep) {
    struct Case {
        int chance;
        const char* phrase;
        bool blown;
    };
    for (const Case& c :
         {Case{100, "Demolition Triggered", true}, Case{0, "Demolition not Triggered", false}}) {
        MainWindow& window = Demo();
        Control& engine = window.Engine();
        const std::optional<StepPlace> place = FindStep(engine);
        ASSERT_TRUE(place);
        const int id = IdAt(engine, place->from, 1);
        // A small bridge on a side of the destination the units do not cross.
        const DirectionSet wired =
            DirectionSet(place->to.x, place->to.y, place->from.x, place->from.y).Clockwise();
        engine.pdata.wiredBridgeSide = engine.side;
        engine.pdata.smallBridgeWiredValue = c.chance;
        engine.SetWiredBridge(place->to.x, place->to.y, wired);
        Select(window, place->from, {0});

        window.StepOrOrder(place->to.x, place->to.y);

        EXPECT_EQ(1, tvktest::PositionOf(engine, place->to, id)) << c.phrase;
        EXPECT_EQ(c.phrase, std::string(window.View()->Message().c_str()));
        EXPECT_EQ(QPoint(place->to.x, place->to.y), window.View()->MessageHex());
        EXPECT_EQ(c.blown, engine.bridgeDamage(place->to.x, place->to.y).Contains(wired)) << c.phrase;
        ASSERT_GE(sent.size(), 2u) << c.phrase;
        EXPECT_EQ(MoveLine(place->from, place->to), sent[0]);
        EXPECT_EQ("P " + std::to_string(place->to.x) + " " + std::to_string(place->to.y) + " 1", sent[1]);
        // The moved unit stays selected at its new hex, ready for the next step.
        EXPECT_EQ(QPoint(place->to.x, place->to.y), window.Panel()->ShownHex());
        EXPECT_EQ(std::vector<int>{0}, window.Panel()->SelectedIndices());
        windows.clear();
    }
}

TEST_F(UnitsMoveTest, AWalkFollowsTheShownReachableHexesPath) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const std::optional<StepPlace> place = FindStep(engine);
    ASSERT_TRUE(place);
    const int id = IdAt(engine, place->from, 1);
    Select(window, place->from, {0});
    window.View()->SetOverlayMode(Draw::OverlayReachable);
    window.ShowReachableHexes();

    // A destination at least three steps away, one whose shown path differs from a new search when
    // there is one.
    std::vector<HexPair> chosen;
    for (const PathHex& hex : window.ReachableTable()) {
        HexPositions shown;
        MinPath::PathFrom(shown, window.ReachableTable(), place->from.x, place->from.y, hex.x, hex.y);
        std::vector<HexPair> path;
        for (const ListNode<HexPair>* node = shown.head; node; node = node->next)
            path.push_back(node->value);
        ListFreeAll(shown);
        if (path.size() < 4)
            continue;
        const int first = 1;
        HexPositions searched;
        engine.FastPath(place->from.x, place->from.y, hex.x, hex.y, &first, 1, searched, false, true);
        bool differs = ListCount(searched) != static_cast<int>(path.size());
        int i = 0;
        for (const ListNode<HexPair>* node = searched.head; node && !differs; node = node->next, ++i)
            differs = node->value.x != path[static_cast<size_t>(i)].x ||
                      node->value.y != path[static_cast<size_t>(i)].y;
        ListFreeAll(searched);
        if (chosen.empty() || differs)
            chosen = path;
        if (differs)
            break;
    }
    ASSERT_FALSE(chosen.empty());

    window.WalkOrOrder(chosen.back().x, chosen.back().y);

    std::vector<std::string> expected;
    for (size_t i = 1; i < chosen.size(); ++i)
        expected.push_back(MoveLine(chosen[i - 1], chosen[i]));
    EXPECT_EQ(expected, Sent("x"));
    EXPECT_EQ(1, tvktest::PositionOf(engine, chosen.back(), id));
}

// Mines stop a walk and a column at the first hex, and the trip-fire check still runs there.
TEST_F(UnitsMoveTest, MinesStopAWalkOrAColumnAtTheFirstHexAndTripFireIsStillChecked) {
    for (const bool column : {false, true}) {
        SCOPED_TRACE(column ? "column" : "walk");
        MainWindow& window = Demo();
        Control& engine = window.Engine();
        const std::optional<StepPlace> place = FindStep(engine);
        ASSERT_TRUE(place);
        if (column)
            window.SelectHex(place->from.x, place->from.y, true);
        else
            Select(window, place->from, {0});
        // The path shown before the mines were laid, which the move follows as it is.
        window.View()->SetOverlayMode(Draw::OverlayReachable);
        window.ShowReachableHexes();
        HexPair target{-1, -1};
        for (const PathHex& hex : window.ReachableTable()) {
            HexPositions shown;
            MinPath::PathFrom(shown, window.ReachableTable(), place->from.x, place->from.y, hex.x, hex.y);
            const int steps = ListCount(shown);
            ListFreeAll(shown);
            if (steps >= 4) {
                target = HexPair{hex.x, hex.y};
                break;
            }
        }
        if (column) {
            // No path is shown for a whole stack: the column searches its own, which goes around mines
            // the side knows of. Under the other side's fog of war, mines in hexes nobody has spotted
            // are not known.
            target = HexPair{place->from.x + (place->from.x < engine.width / 2 ? 3 : -3), place->from.y};
            engine.fogOfWar[OtherSide(engine.side)] = true;
        }
        ASSERT_GE(target.x, 0);
        // Every empty neighbour is mined: whichever way the move goes, its first step sets mines off.
        for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
            int nx = 0;
            int ny = 0;
            if (!engine.Adjacent(d, place->from.x, place->from.y, nx, ny) || engine.stacks(nx, ny).head)
                continue;
            engine.SetHexFlag(nx, ny, HexMines3);
            engine.spotted[0](nx, ny) = 0;
            engine.spotted[1](nx, ny) = 0;
        }

        engine.moverHex = HexPair{};
        const std::string status = Status(window);
        if (column) {
            AltClick(window, target);
        } else {
            window.WalkOrOrder(target.x, target.y);
        }

        const std::vector<std::string> moves = Sent("x");
        ASSERT_EQ(moves.size(), 1u) << Status(window);
        std::istringstream in(moves[0].substr(2));
        HexPair from;
        HexPair entered;
        in >> from.x >> from.y >> entered.x >> entered.y;
        EXPECT_EQ(from.x, place->from.x);
        EXPECT_EQ(from.y, place->from.y);
        ASSERT_TRUE(engine.HexFlag(entered.x, entered.y, HexMines3));
        // The trip-fire search ran for the hex entered, and no further step was tried: a refused one
        // would have left its text.
        EXPECT_EQ(engine.moverHex.x, entered.x);
        EXPECT_EQ(engine.moverHex.y, entered.y);
        EXPECT_EQ(Status(window), status);
        windows.clear();
    }
}

// A column stopped at the first hex it enters by mines that leave its units movement ends there: no
// further step is made or sent, though the units could still go on.
TEST_F(UnitsMoveTest, AColumnStoppedAtItsFirstHexEndsThereAndSendsNoFurtherStep) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const std::optional<ColumnMove> column = FindColumnMove(engine, 3);
    ASSERT_TRUE(column);
    ASSERT_GE(column->path.size(), 3u);
    const HexPair from = column->from;
    const HexPair target = column->target;
    const HexPair first = column->path[1];
    // The lightest mines around the stack: their attack costs a third of the allowance.
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        int nx = 0;
        int ny = 0;
        if (!engine.Adjacent(d, from.x, from.y, nx, ny) || engine.stacks(nx, ny).head)
            continue;
        engine.SetHexFlag(nx, ny, HexMines1);
        engine.spotted[0](nx, ny) = 0;
        engine.spotted[1](nx, ny) = 0;
    }
    // Fast units: after the first step and the mines they have the allowance for the rest of the way.
    for (ListNode<Counter>* node = engine.stacks(from.x, from.y).head; node; node = node->next)
        node->value.unit->speed *= 4;
    window.SelectHex(from.x, from.y, true);
    const std::string status = Status(window);

    AltClick(window, target);

    EXPECT_EQ(Sent("x"), std::vector<std::string>{MoveLine(from, first)}) << Status(window);
    EXPECT_EQ(Status(window), status);
    ASSERT_EQ(engine.OccupyingSide(first.x, first.y), engine.side);
    ExpectMovementLeft(engine, first);
}

// A column stopped further along its path, at the second hex it enters, ends there as well: the step
// into that hex is sent and no further one, though the units could go on.
TEST_F(UnitsMoveTest, AColumnStoppedAtALaterHexEndsThereAndSendsNoFurtherStep) {
    struct Row {
        const char* what;
        // Lays what stops the column at the second hex of the path; the draws the stop needs, when it
        // needs any, come from the returned source while the move lasts.
        std::function<std::unique_ptr<Random>(Control&, const std::vector<HexPair>&)> stop;
    };
    const Row rows[] = {
        {"mines",
         [](Control& engine, const std::vector<HexPair>& path) {
             const HexPair at = path[2];
             engine.SetHexFlag(at.x, at.y, HexMines1);
             engine.spotted[0](at.x, at.y) = 0;
             engine.spotted[1](at.x, at.y) = 0;
             return std::unique_ptr<Random>();
         }},
        {"trip fire",
         [](Control& engine, const std::vector<HexPair>& path) {
             const HexPair at = path[2];
             // Two hexes off the second hex and off every other hex of the path: no zone of control
             // touches the way, and the firer sees the hex it fires into.
             const std::optional<HexPair> post = FirerPost(engine, path, at);
             if (!post || !BringFirer(engine, *post)) {
                 ADD_FAILURE() << "no enemy unit could be brought two hexes off the second hex";
                 return std::unique_ptr<Random>();
             }
             return std::unique_ptr<Random>(std::make_unique<TripFireAt>(engine, at));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MainWindow& window = Demo();
        Control& engine = window.Engine();
        const std::optional<ColumnMove> column = FindColumnMove(engine, 4);
        ASSERT_TRUE(column);
        ASSERT_GE(column->path.size(), 4u);
        const HexPair from = column->from;
        const HexPair target = column->target;
        const HexPair first = column->path[1];
        const HexPair second = column->path[2];
        const std::unique_ptr<Random> draws = row.stop(engine, column->path);
        ASSERT_FALSE(HasFailure());
        // What stops the column does not turn its search off the first hexes of the way.
        const std::vector<HexPair> taken = ColumnPath(engine, from, target);
        ASSERT_GE(taken.size(), 4u);
        ASSERT_EQ(MoveLine(taken[1], taken[2]), MoveLine(first, second));
        // Fast units: past the stop they have the allowance for the rest of the way.
        for (ListNode<Counter>* node = engine.stacks(from.x, from.y).head; node; node = node->next)
            node->value.unit->speed *= 4;
        window.SelectHex(from.x, from.y, true);

        AltClick(window, target);

        EXPECT_EQ(Sent("x"), (std::vector<std::string>{MoveLine(from, first), MoveLine(first, second)}))
            << Status(window);
        ASSERT_EQ(engine.OccupyingSide(second.x, second.y), engine.side);
        ExpectMovementLeft(engine, second);
        windows.clear();
    }
}

// A column of three stacks across the row, played on one machine of a network battle and read on the
// other: however the column ends, every hex it changed holds the same counters on both. A follower stopped
// by mines or trip fire ends the column there: no further step is made or sent, and no refusal shown.
TEST_F(UnitsMoveTest, EveryHexAColumnChangedReachesTheOtherMachineHoweverTheColumnEnds) {
    struct Row {
        const char* what;
        // Readies the column's end; the draws it needs, when it needs any, come from the returned source
        // while the move lasts.
        std::function<std::unique_ptr<Random>(Control&, const ThreeStacks&)> end;
        bool stopped;   // a follower stopped at the leading stack's first hex
        bool lastStays; // the second follower never moved
    };
    const Row rows[] = {
        {"plain", [](Control&, const ThreeStacks&) { return std::unique_ptr<Random>(); }, false, false},
        {"the second follower refused",
         [](Control& engine, const ThreeStacks& column) {
             Counter& last = engine.stacks(column.second.x, column.second.y).head->value;
             last.moved = engine.MovementAllowance(last);
             return std::unique_ptr<Random>();
         },
         false, true},
        {"mines stop the first follower",
         [](Control& engine, const ThreeStacks& column) {
             engine.SetHexFlag(column.lead.x, column.lead.y, HexMines1);
             engine.spotted[0](column.lead.x, column.lead.y) = 0;
             engine.spotted[1](column.lead.x, column.lead.y) = 0;
             return std::unique_ptr<Random>();
         },
         true, true},
        {"trip fire stops the first follower",
         [](Control& engine, const ThreeStacks& column) {
             std::vector<HexPair> way = column.path;
             way.push_back(column.first);
             way.push_back(column.second);
             const std::optional<HexPair> post = FirerPost(engine, way, column.lead);
             if (!post || !BringFirer(engine, *post)) {
                 ADD_FAILURE() << "no enemy unit could be brought two hexes off the column";
                 return std::unique_ptr<Random>();
             }
             return std::unique_ptr<Random>(std::make_unique<TripFireAt>(engine, column.lead));
         },
         true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MainWindow& mover = Demo();
        Control& engine = mover.Engine();
        const std::optional<ThreeStacks> column = LayThreeStacks(engine);
        ASSERT_TRUE(column);
        const bool failedBefore = HasFailure();
        const std::unique_ptr<Random> draws = row.end(engine, *column);
        ASSERT_EQ(HasFailure(), failedBefore);
        MainWindow& other = OtherMachine(mover);
        std::vector<HexPair> hexes = column->path;
        hexes.push_back(column->first);
        hexes.push_back(column->second);
        for (const HexPair hex : hexes)
            ASSERT_EQ(Counters(other.Engine(), hex), Counters(engine, hex))
                << "before, at " << hex.x << "," << hex.y;
        mover.SelectHex(column->lead.x, column->lead.y, true);

        AltClick(mover, column->target);
        Relay(other);

        EXPECT_EQ(engine.stacks(column->first.x, column->first.y).head, nullptr) << "the column moved";
        EXPECT_EQ(engine.stacks(column->second.x, column->second.y).head != nullptr, row.lastStays);
        for (const HexPair hex : hexes)
            EXPECT_EQ(Counters(other.Engine(), hex), Counters(engine, hex)) << "at " << hex.x << "," << hex.y;
        EXPECT_EQ(Status(mover).find("non-adjacent"), std::string::npos) << Status(mover);
        if (row.stopped) {
            EXPECT_EQ(Sent("x"), std::vector<std::string>{MoveLine(column->lead, column->path[1])});
            ASSERT_NE(engine.stacks(column->lead.x, column->lead.y).head, nullptr);
            EXPECT_EQ(engine.OccupyingSide(column->lead.x, column->lead.y), engine.side);
        }
        windows.clear();
    }
}

TEST_F(UnitsMoveTest, UndoPutsTheUnitsBackUnlessRemoteControlAMultiPlayerModeOrFogOfWarRefuses) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const std::optional<StepPlace> place = FindStep(engine);
    ASSERT_TRUE(place);
    const int id = IdAt(engine, place->from, 1);
    Select(window, place->from, {0});
    window.StepOrOrder(place->to.x, place->to.y);
    ASSERT_EQ(1, tvktest::PositionOf(engine, place->to, id));
    const int side = engine.side;

    struct Case {
        const char* name;
        int mode;
        int localSide;
        bool fog;
        const char* refusal;
    };
    // Undo stays refused in every play mode but none, recording included.
    const Case cases[] = {
        {"remote control", ModemMenu::HotSeat, OtherSide(side), false,
         "Cannot move units while under Remote Control"},
        {"hot-seat", ModemMenu::HotSeat, side, false, "No movement undo when using modems"},
        {"recording", ModemMenu::RecordBattle, side, false, "No movement undo when using modems"},
        {"fog of war", ModemMenu::NoMode, 0, true, "No movement undo when FOW is in effect"},
    };
    for (const Case& c : cases) {
        window.SetPlayMode(c.mode);
        window.SetLocalSide(c.localSide);
        engine.fogOfWar[OtherSide(side)] = c.fog;
        sent.clear();
        window.Commands().Execute(320);
        EXPECT_EQ(c.refusal, Status(window)) << c.name;
        EXPECT_EQ(1, tvktest::PositionOf(engine, place->to, id)) << c.name;
    }
    window.SetPlayMode(ModemMenu::NoMode);
    engine.fogOfWar[OtherSide(side)] = false;
    sent.clear();
    window.Commands().Execute(320);
    EXPECT_EQ(0, tvktest::PositionOf(engine, place->to, id));
    EXPECT_EQ(1, tvktest::PositionOf(engine, place->from, id));
    EXPECT_TRUE(sent.empty());
}

TEST_F(UnitsMoveTest, AltGivesTheFormationTheOrderAndShiftCarriesItsFlagToEverySubordinate) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    // A unit on the map whose ordered formation has subordinate formations with headquarters.
    HexPair hex{-1, -1};
    int line = -1;
    int subordinates = 0;
    const std::function<int(const Item&)> countBelow = [&countBelow](const Item& formation) {
        int count = 0;
        if (formation.IsUnit())
            return count;
        for (const ListNode<Item*>* node = static_cast<const CompoundItem&>(formation).children.head; node;
             node = node->next)
            if (node->value->HasHQ())
                count += 1 + countBelow(*node->value);
        return count;
    };
    for (int x = 0; x < engine.width && line < 0; ++x)
        for (int y = 0; y < engine.height && line < 0; ++y) {
            if (engine.OccupyingSide(x, y) != engine.side)
                continue;
            int index = 0;
            for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next, ++index) {
                const Item* formation = node->value.unit;
                while (formation && formation->parent && !formation->HasHQ())
                    formation = formation->parent;
                if (formation && countBelow(*formation) > 0) {
                    hex = HexPair{x, y};
                    line = index;
                    subordinates = countBelow(*formation);
                    break;
                }
            }
        }
    ASSERT_GE(line, 0);
    const HexPair target{hex.x < engine.width / 2 ? hex.x + 3 : hex.x - 3, hex.y};
    const std::string order = "H " + std::to_string(target.x) + " " + std::to_string(target.y) + " ";

    alt = true;
    for (const bool withShift : {false, true}) {
        shift = withShift;
        Select(window, hex, {line});
        sent.clear();
        window.StepOrOrder(target.x, target.y);
        std::vector<std::string> expected{order + "1"};
        expected.insert(expected.end(), static_cast<size_t>(subordinates), order + (withShift ? "1" : "0"));
        EXPECT_EQ(expected, sent) << "shift " << withShift;
        EXPECT_TRUE(Sent("x").empty());
    }
}

TEST_F(UnitsMoveTest, AltWithNoUnitSelectedMovesTheStackAsAColumnTowardTheClickedHex) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const std::optional<StepPlace> place = FindStep(engine);
    ASSERT_TRUE(place);
    const int id = IdAt(engine, place->from, 1);
    const HexPair target{place->from.x + (place->from.x < engine.width / 2 ? 3 : -3), place->from.y};
    window.SelectHex(place->from.x, place->from.y, true);
    ASSERT_TRUE(window.Panel()->SelectedIndices().empty());

    alt = true;
    window.View()->OnRButtonDown(At(window, target));

    const std::vector<std::string> moves = Sent("x");
    ASSERT_FALSE(moves.empty()) << Status(window);
    const auto hexes = [](const std::string& line) {
        std::istringstream in(line.substr(2));
        HexPair from;
        HexPair to;
        in >> from.x >> from.y >> to.x >> to.y;
        return std::make_pair(from, to);
    };
    EXPECT_EQ(place->from.x, hexes(moves.front()).first.x);
    EXPECT_EQ(place->from.y, hexes(moves.front()).first.y);
    const HexPair reached = hexes(moves.back()).second;
    EXPECT_EQ(1, tvktest::PositionOf(engine, reached, id));
    EXPECT_LT(HexDistance(reached.x, reached.y, target.x, target.y),
              HexDistance(place->from.x, place->from.y, target.x, target.y));
    EXPECT_TRUE(Sent("H").empty());
}

TEST_F(UnitsMoveTest, ADirectionKeyAtTheMapEdgeDoesNothing) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const Counter own = *engine.TopCounter(FindStep(engine)->from.x, FindStep(engine)->from.y);
    ListFreeAll(engine.stacks(0, 0));
    engine.PlaceCounter(own, 0, 0);
    const int id = own.unit->id;
    Select(window, HexPair{0, 0}, {0});
    window.ShowMessage("kept");
    // Down Left, Up Left and Up lead off the map from the corner.
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_7, Qt::Key_8}) {
        EXPECT_TRUE(window.Commands().TranslateKey(QKeySequence(Qt::KeypadModifier | key))) << key;
        EXPECT_EQ(1, tvktest::PositionOf(engine, HexPair{0, 0}, id)) << key;
        EXPECT_EQ("kept", Status(window)) << key;
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(UnitsMoveTest, CommandsFindTheSelectedUnitsWhereTheyNowStand) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const std::optional<StepPlace> place = FindStack(engine, 3);
    ASSERT_TRUE(place);
    List<Counter>& stack = engine.stacks(place->from.x, place->from.y);
    const int first = IdAt(engine, place->from, 1);
    const int second = IdAt(engine, place->from, 2);
    const int third = IdAt(engine, place->from, 3);

    // The first unit selected, then sent to the bottom of the stack behind the panel's back.
    Select(window, place->from, {0});
    const Counter moved = stack.head->value;
    ListRemove(stack, stack.head);
    ListAppend(stack, moved);
    window.StepOrOrder(place->to.x, place->to.y);
    EXPECT_EQ(1, tvktest::PositionOf(engine, place->to, first));
    EXPECT_EQ(0, tvktest::PositionOf(engine, place->to, second));

    // Two units selected (now the second and third), the first of them eliminated: only the other moves.
    window.SetPlayMode(ModemMenu::NoMode);
    window.Commands().Execute(320);
    window.SetPlayMode(ModemMenu::RecordBattle);
    ASSERT_EQ(0, engine.StackCount(place->to.x, place->to.y));
    Select(window, place->from, {0, 1});
    ListRemove(stack, stack.head);
    window.StepOrOrder(place->to.x, place->to.y);
    EXPECT_EQ(1, tvktest::PositionOf(engine, place->to, third));
    EXPECT_EQ(1, engine.StackCount(place->to.x, place->to.y));
    EXPECT_EQ(0, tvktest::PositionOf(engine, place->to, first));
}

TEST_F(UnitsMoveTest, AStepAskedForInsideANestedPumpIsDropped) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const std::optional<StepPlace> place = FindStep(engine);
    ASSERT_TRUE(place);
    Select(window, place->from, {0});
    bool ran = false;
    QTimer::singleShot(0, &window, [&]() {
        window.StepOrOrder(place->to.x, place->to.y);
        window.WalkOrOrder(place->to.x, place->to.y);
        ran = true;
    });
    // Only the nested pump may run the timer, so that the step arrives while it is busy.
    const QDeadlineTimer deadline(60000);
    while (!ran && !deadline.hasExpired())
        qx::PumpEvents();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(0, engine.StackCount(place->to.x, place->to.y));
    window.StepOrOrder(place->to.x, place->to.y);
    EXPECT_EQ(1, engine.StackCount(place->to.x, place->to.y));
}

TEST_F(UnitsMoveTest, ForwardAndBackwardRearrangeTheSelectedUnitsAndSendTheHexUnlessNoneIsSelected) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const std::optional<StepPlace> place = FindStack(engine, 2);
    ASSERT_TRUE(place);
    const std::string hexLine = "o " + std::to_string(place->from.x) + " " + std::to_string(place->from.y);
    for (const int id : {1807, 1808}) {
        Select(window, place->from, {1});
        sent.clear();
        window.Commands().Execute(id);
        EXPECT_EQ(std::vector<std::string>{hexLine}, sent) << id;
        window.SelectHex(place->from.x, place->from.y, false);
        sent.clear();
        window.Commands().Execute(id);
        EXPECT_TRUE(sent.empty()) << id;
        EXPECT_EQ(0u, Status(window).rfind("No units have been selected to move", 0)) << Status(window);
    }
}

TEST_F(UnitsMoveTest, TheSelectionDialogListsTheStackAndItsChoiceBecomesTheSelection) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const std::optional<StepPlace> place = FindStack(engine, 2);
    ASSERT_TRUE(place);
    const int count = engine.StackCount(place->from.x, place->from.y);
    const Counter& top = engine.stacks(place->from.x, place->from.y).head->value;
    Select(window, place->from, {0});
    std::vector<std::string> rows;
    std::vector<int> preselected;
    ui.AnswerDialog([&](QDialog& dialog) {
        auto& selection = dynamic_cast<SelectionDialog&>(dialog);
        EXPECT_EQ("Selection Dialog", dialog.windowTitle().toStdString());
        UnitList& list = *selection.Units();
        for (int row = 0; row < list.count(); ++row) {
            rows.push_back(list.item(row)->text().toStdString());
            if (list.item(row)->isSelected())
                preselected.push_back(row);
        }
        list.item(1)->setSelected(true);
        return IDOK;
    });
    window.Commands().Execute(1826);
    EXPECT_EQ(static_cast<size_t>(count), rows.size());
    EXPECT_EQ(std::vector<int>{0}, preselected);
    ASSERT_FALSE(rows.empty());
    const std::string strength =
        "[" + std::to_string(top.strength) + " " + top.unit->EquipmentNoun(top.strength, false) + "] ";
    EXPECT_EQ(0u, rows[0].rfind(strength, 0)) << rows[0];
    EXPECT_EQ((std::vector<int>{0, 1}), window.Panel()->SelectedIndices());

    // Cancelled, the selection stays; on an empty hex no dialog opens.
    ui.AnswerDialog(IDCANCEL);
    window.Commands().Execute(1826);
    EXPECT_EQ((std::vector<int>{0, 1}), window.Panel()->SelectedIndices());
    const int runs = ui.DialogsRun();
    window.SelectHex(place->to.x, place->to.y, false);
    window.Commands().Execute(1826);
    EXPECT_EQ(runs, ui.DialogsRun());
    EXPECT_EQ("Hex is empty or contains unknown units", Status(window));
}

TEST(SelectionDialogPlacement, CentredOnTheCursorAndKeptInsideTheWindowAndOffTheScreenOrigin) {
    const QRect window(100, 50, 800, 600);
    const QSize size(200, 100);
    struct Case {
        QPoint cursor;
        QPoint corner;
    };
    const Case cases[] = {
        {{500, 300}, {400, 250}}, // centred
        {{880, 620}, {700, 550}}, // moved left and up into the window
        {{40, 30}, {0, 0}},       // never left of or above the origin
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.corner, SelectionDialog::PlaceAtCursor(c.cursor, size, window)) << c.cursor.x();
}

} // namespace
