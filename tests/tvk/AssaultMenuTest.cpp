// The Assault menu in the demo window: an assault begun on an enemy hex, units added to it, its odds
// shown and the assault resolved or cancelled, and the drop of units that plans an assault in one go,
// with the refusals that leave no plan behind.
#include "Draw.h"
#include "HexInfo.h"
#include "LastBox.h"
#include "MapStatus.h"
#include "Random.h"
#include "TvkTestSupport.h"
#include "UnitItem.h"

#include <QApplication>
#include <QKeySequence>
#include <optional>
#include <string>
#include <vector>

namespace {

// The assault and report messages, their letter apart from their fields.
class AssaultSender : public ActionSender {
public:
    explicit AssaultSender(std::vector<std::string>& log) : log_(log) {}
    void Write(const std::string& text) override {
        if (!text.empty() && (text[0] == 'a' || text[0] == 'O'))
            log_.push_back(text.substr(0, 1) + " " + text.substr(1));
    }

private:
    std::vector<std::string>& log_;
};

// The game's random source while it lives: any draw is a fault of the test's action.
class NoDraws : public Random {
public:
    NoDraws() { GlobalRandom().Script(this); }
    ~NoDraws() override { GlobalRandom().Script(nullptr); }
    NoDraws(const NoDraws&) = delete;
    NoDraws& operator=(const NoDraws&) = delete;
    double Next() override {
        ADD_FAILURE() << "a random draw";
        return 0.99;
    }
};

// The game's random source while it lives: every draw is high, so no trip fire finds a firer.
class HighDraws : public Random {
public:
    HighDraws() { GlobalRandom().Script(this); }
    ~HighDraws() override { GlobalRandom().Script(nullptr); }
    HighDraws(const HighDraws&) = delete;
    HighDraws& operator=(const HighDraws&) = delete;
    double Next() override { return 0.99; }
};

// An attacker of the side to move beside an enemy stack put next to it.
struct Ground {
    QPoint from;
    int attacker; // position from 0 in the from hex
    int hq;       // a headquarters' position in the from hex, -1 none
    QPoint enemy;
};

class AssaultMenuTest : public tvktest::WindowFixture {
protected:
    MainWindow& Demo() {
        MainWindow& window = ShowDemo(MakeWindow(std::make_unique<AssaultSender>(sent)));
        Control& engine = window.Engine();
        if ((engine.optionFlags & OptionManualDefensiveFire) != 0)
            engine.phase = AssaultPhase;
        return window;
    }

    static const Counter* EnemyCounter(Control& engine) {
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y)
                for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next)
                    if (node->value.unit && node->value.Side() == OtherSide(engine.side))
                        return &node->value;
        return nullptr;
    }

    // The first stack of the side to move with a unit that may assault an empty neighbour, where a copy
    // of an enemy counter is then placed.
    static std::optional<Ground> PlaceEnemy(Control& engine) {
        const Counter* enemySource = EnemyCounter(engine);
        if (!enemySource)
            return std::nullopt;
        const Counter enemy = *enemySource;
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y) {
                if (engine.OccupyingSide(x, y) != engine.side)
                    continue;
                for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
                    int nx = 0;
                    int ny = 0;
                    if (!engine.Adjacent(d, x, y, nx, ny) || engine.stacks(nx, ny).head)
                        continue;
                    ListAppend(engine.stacks(nx, ny), enemy);
                    if (engine.SetDefend(nx, ny).Length() == 0) {
                        int index = 0;
                        int hq = -1;
                        int attacker = -1;
                        for (const ListNode<Counter>* node = engine.stacks(x, y).head; node;
                             node = node->next, ++index) {
                            if (node->value.unit && node->value.unit->IsHQ() && hq == -1)
                                hq = index;
                            if (attacker == -1 && engine.CanAttack(x, y, node->value))
                                attacker = index;
                        }
                        engine.AssaultReset();
                        if (attacker != -1)
                            return Ground{QPoint(x, y), attacker, hq, QPoint(nx, ny)};
                    }
                    ListFreeAll(engine.stacks(nx, ny));
                }
            }
        return std::nullopt;
    }

    static const Counter& At(MainWindow& window, QPoint hex, int index) {
        return *window.StackCounter(hex.x(), hex.y(), index + 1);
    }
    static bool Committed(MainWindow& window, QPoint hex, int index) {
        return (At(window, hex, index).workFlags & WorkAssaultCommitted) != 0;
    }
    static std::string Status(MainWindow& window) { return window.StatusBar()->PaneText(0).toStdString(); }
    std::string LastBox() const { return ui.Questions().empty() ? "" : test_support::LastBox(ui).text; }
    std::string LastCaption() const {
        return ui.Questions().empty() ? "" : test_support::LastBox(ui).caption;
    }

    std::vector<std::string> sent;
};

// The Assault menu's commands row by row: the string table's prompt and tool tip, and the key that runs
// the command, which the tool tip names.
TEST_F(AssaultMenuTest, CommandsCarryTheirPromptsTipsAndKeys) {
    MainWindow& window = MakeWindow();
    tvktest::ExpectPromptsAndTips(
        window, {
                    {501, "Initiate assault against current Hot Spot\nBegin Assault", {}},
                    {502, "Cancel current assault (Ctrl+K)\nCancel Assault (Ctrl+K)",
                     QKeySequence(Qt::CTRL | Qt::Key_K)},
                    {503, "Add selected units to current assault (Ctrl+J)\nAdd to Assault (Ctrl+J)",
                     QKeySequence(Qt::CTRL | Qt::Key_J)},
                    {504, "Resolve current assault (Ctrl+P)\nResolve Assault (Ctrl+P)",
                     QKeySequence(Qt::CTRL | Qt::Key_P)},
                    {505, "Display assault odds\nAssault Odds", {}},
                });
}

TEST_F(AssaultMenuTest, AnAssaultIsBegunAddedToShownAndResolvedWithTheOverlayBack) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const std::optional<Ground> ground = PlaceEnemy(engine);
    ASSERT_TRUE(ground);

    window.SelectHex(ground->enemy.x(), ground->enemy.y(), false);
    window.View()->SetAssaultMode(false);
    window.OnBeginAssault();
    EXPECT_EQ(engine.defendX, ground->enemy.x());
    EXPECT_EQ(engine.defendY, ground->enemy.y());
    EXPECT_TRUE(window.View()->AssaultModeOn());

    window.SelectHex(ground->from.x(), ground->from.y(), false);
    window.SelectUnits(ground->from.x(), ground->from.y(), &ground->attacker, 1);
    window.ShowMessage("");
    window.OnAddAssault();
    EXPECT_EQ(Status(window), "");
    EXPECT_TRUE(Committed(window, ground->from, ground->attacker));
    EXPECT_TRUE(window.IsModified());

    window.OnShowOdds();
    EXPECT_EQ(LastCaption(), "Assault Odds");
    EXPECT_TRUE(LastBox().rfind("Attacking at ", 0) == 0 || LastBox() == "Assault Overrun") << LastBox();

    window.View()->SetOverlayMode(Draw::OverlayCommandRange);
    window.OnResolve();
    EXPECT_EQ(engine.defendX, -1);
    EXPECT_FALSE(window.View()->AssaultModeOn());
    EXPECT_EQ(window.View()->Overlay(), Draw::OverlayCommandRange);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2],
              "a " + std::to_string(ground->enemy.x()) + " " + std::to_string(ground->enemy.y()) + " 0");
    EXPECT_EQ(sent.back().rfind(
                  "O " + std::to_string(ground->enemy.x()) + " " + std::to_string(ground->enemy.y()), 0),
              0u);
    // The resolved hex becomes current with all its units selected.
    const QPoint current(window.View()->CurrentX(), window.View()->CurrentY());
    EXPECT_EQ(current, ground->enemy);
    EXPECT_EQ(static_cast<int>(window.Panel()->SelectedIndices().size()),
              ListCount(engine.stacks(current.x(), current.y())));
}

// A unit disrupted after it joined (as by trip fire) drops out of the assault: with no unit left,
// "Resolve Assault" answers that no attacking units have been selected, and the hex stays the one planned.
TEST_F(AssaultMenuTest, AUnitDisruptedAfterJoiningLeavesNoAttackerToResolve) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const std::optional<Ground> ground = PlaceEnemy(engine);
    ASSERT_TRUE(ground);
    const int fx = ground->from.x();
    const int fy = ground->from.y();
    window.InitAssault(ground->enemy.x(), ground->enemy.y());
    window.SelectHex(fx, fy, false);
    window.SelectUnits(fx, fy, &ground->attacker, 1);
    {
        const HighDraws high;
        window.OnAddAssault();
    }
    ASSERT_TRUE(Committed(window, ground->from, ground->attacker));
    ASSERT_TRUE(engine.Disrupt(ListNodeAt(engine.stacks(fx, fy), ground->attacker + 1)->value, fx, fy));
    window.OnResolve();
    EXPECT_EQ(Status(window), "No attacking units have been selected");
    EXPECT_EQ(QPoint(engine.defendX, engine.defendY), ground->enemy);
    EXPECT_FALSE(Committed(window, ground->from, ground->attacker));
}

TEST_F(AssaultMenuTest, ARefusedResolutionStillRestoresTheOverlayAndSelectsEveryUnit) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const std::optional<Ground> ground = PlaceEnemy(engine);
    ASSERT_TRUE(ground);
    window.SelectHex(ground->from.x(), ground->from.y(), false);
    window.View()->SetOverlayMode(Draw::OverlayCommandRange);
    window.OnResolve();
    EXPECT_EQ(Status(window), "No defending hex has been specified");
    EXPECT_EQ(window.View()->Overlay(), Draw::OverlayCommandRange);
    EXPECT_EQ(static_cast<int>(window.Panel()->SelectedIndices().size()),
              ListCount(engine.stacks(ground->from.x(), ground->from.y())));
    EXPECT_TRUE(sent.empty());

    // A plan without attackers is refused by the engine's own check.
    window.InitAssault(ground->enemy.x(), ground->enemy.y());
    window.OnResolve();
    EXPECT_EQ(Status(window), "No attacking units have been selected");
    EXPECT_EQ(engine.defendX, ground->enemy.x());
}

TEST_F(AssaultMenuTest, CancelDropsThePlanAndItsMarksAndBeginRefusesOwnUnits) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const std::optional<Ground> ground = PlaceEnemy(engine);
    ASSERT_TRUE(ground);
    window.InitAssault(ground->enemy.x(), ground->enemy.y());
    window.SelectHex(ground->from.x(), ground->from.y(), false);
    window.SelectUnits(ground->from.x(), ground->from.y(), &ground->attacker, 1);
    window.OnAddAssault();
    ASSERT_TRUE(Committed(window, ground->from, ground->attacker));

    EXPECT_TRUE(window.Commands().Execute(502));
    EXPECT_EQ(engine.defendX, -1);
    EXPECT_FALSE(Committed(window, ground->from, ground->attacker));

    window.InitAssault(ground->from.x(), ground->from.y());
    EXPECT_EQ(Status(window), "Cannot assault against own units");
    EXPECT_EQ(engine.defendX, -1);

    window.tripFireInProgress = true;
    window.InitAssault(ground->enemy.x(), ground->enemy.y());
    window.OnCancelAssault();
    window.OnShowOdds();
    window.tripFireInProgress = false;
    EXPECT_EQ(Status(window), "Cannot clear assault when under Remote Control");
    EXPECT_EQ(engine.defendX, -1);
    EXPECT_EQ(LastBox(), "No defending hex has been specified");
}

TEST_F(AssaultMenuTest, ADropOfRefusedUnitsLeavesNoPlanItSetButKeepsAPlanThatWasThere) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const std::optional<Ground> ground = PlaceEnemy(engine);
    ASSERT_TRUE(ground);
    const int fx = ground->from.x();
    const int fy = ground->from.y();
    const int ex = ground->enemy.x();
    const int ey = ground->enemy.y();
    CharString text;
    bool changed = true;

    // Nothing selected, on a new target and on the planned one.
    window.SemiAutoAssault(text, fx, fy, nullptr, 0, ex, ey, changed);
    EXPECT_EQ(std::string(text.c_str()), "No attacking units have been selected");
    EXPECT_FALSE(changed);
    EXPECT_EQ(engine.defendX, -1);
    window.InitAssault(ex, ey);
    window.SemiAutoAssault(text, fx, fy, nullptr, 0, ex, ey, changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(engine.defendX, ex);
    engine.AssaultReset();

    // A target the engine refuses plans nothing.
    window.SemiAutoAssault(text, fx, fy, nullptr, 0, fx, fy, changed);
    EXPECT_EQ(std::string(text.c_str()), "Cannot assault against own units");
    EXPECT_FALSE(changed);
    EXPECT_EQ(engine.defendX, -1);

    if (ground->hq == -1)
        return;
    // A headquarters alone is refused on its own line.
    const int hq = ground->hq + 1;
    window.SemiAutoAssault(text, fx, fy, &hq, 1, ex, ey, changed);
    EXPECT_EQ(std::string(text.c_str()), "HQ units cannot assault\n");
    EXPECT_FALSE(changed);
    EXPECT_EQ(engine.defendX, -1);

    // With an accepted unit beside it, the refusal keeps its line and the odds follow.
    const int both[2] = {hq, ground->attacker + 1};
    window.SemiAutoAssault(text, fx, fy, both, 2, ex, ey, changed);
    const std::string gathered = text.c_str();
    EXPECT_TRUE(changed);
    EXPECT_EQ(gathered.rfind("HQ units cannot assault\n", 0), 0u) << gathered;
    EXPECT_TRUE(gathered.find("Attacking at ") != std::string::npos ||
                gathered.find("Assault Overrun") != std::string::npos)
        << gathered;
    EXPECT_EQ(engine.defendX, ex);
    EXPECT_TRUE(Committed(window, ground->from, ground->attacker));
    EXPECT_FALSE(Committed(window, ground->from, ground->hq));
}

// A refused unit's line gives its own reason alone: a unit that cannot enter the defending hex for a
// reason the move check leaves unnamed (no movement at the ground's rate) does not take up the reason of
// the unit refused before it.
TEST_F(AssaultMenuTest, EachRefusalCarriesOnlyItsOwnReason) {
    struct Row {
        const char* name;
        bool disruptedFirst;
        const char* text;
    };
    const Row rows[] = {
        {"alone", false, "Units cannot make move into defending hex\n"},
        {"after a disrupted unit", true,
         "Cannot assault with Disrupted units\nUnits cannot make move into defending hex\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MainWindow& window = Demo();
        Control& engine = window.Engine();
        const std::optional<Ground> ground = PlaceEnemy(engine);
        ASSERT_TRUE(ground);
        List<Counter>& stack = engine.stacks(ground->from.x(), ground->from.y());
        Counter disrupted = At(window, ground->from, ground->attacker);
        disrupted.flags |= CounterDisrupted;
        ListAppend(stack, disrupted);
        const int mobility = disrupted.unit->mobility;
        for (const int column : {mobility, static_cast<int>(MobilityFT)})
            engine.pdata.moveMod[engine.condition][column] = 0;
        std::vector<int> units = {ground->attacker + 1};
        if (row.disruptedFirst)
            units.insert(units.begin(), ListCount(stack));
        CharString text;
        bool changed = true;
        window.SemiAutoAssault(text, ground->from.x(), ground->from.y(), units.data(),
                               static_cast<int>(units.size()), ground->enemy.x(), ground->enemy.y(), changed);
        EXPECT_EQ(std::string(text.c_str()), row.text);
        EXPECT_FALSE(changed);
        windows.clear();
    }
}

// Each group the engine refuses, whether its first unit or the whole hex is refused: the plan, the marks,
// the window's changed state and the messages stay as they were, and no trip fire is sought (a search
// notes the mover's hex and draws).
TEST_F(AssaultMenuTest, AddingARefusedGroupChangesNothingAndSeeksNoTripFire) {
    struct Row {
        const char* name;
        bool planned;
        bool committedBefore;
        uint32_t flags;
        const char* status;
    };
    const Row rows[] = {
        {"no plan", false, false, 0, "No defending hex has been specified"},
        {"a unit already committed", true, true, 0, "Unit is already commited to assault"},
        {"a disrupted unit", true, false, CounterDisrupted, "Cannot assault with Disrupted units"},
        {"a broken unit", true, false, CounterBroken, "Cannot assault with Broken units"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MainWindow& window = Demo();
        Control& engine = window.Engine();
        const std::optional<Ground> ground = PlaceEnemy(engine);
        ASSERT_TRUE(ground);
        const int fx = ground->from.x();
        const int fy = ground->from.y();
        if (row.planned)
            window.InitAssault(ground->enemy.x(), ground->enemy.y());
        window.SelectHex(fx, fy, false);
        window.SelectUnits(fx, fy, &ground->attacker, 1);
        if (row.committedBefore) {
            window.OnAddAssault();
            ASSERT_TRUE(Committed(window, ground->from, ground->attacker));
        }
        ListNodeAt(engine.stacks(fx, fy), ground->attacker + 1)->value.flags |= row.flags;
        std::vector<uint32_t> marks;
        for (const ListNode<Counter>* node = engine.stacks(fx, fy).head; node; node = node->next)
            marks.push_back(node->value.workFlags);
        const QPoint defending(engine.defendX, engine.defendY);
        const int attackers = engine.attackerCount;
        const std::string odds = engine.AssaultOdds().c_str();
        window.SetModified(false);
        sent.clear();
        engine.moverHex = HexPair{-7, -7};
        {
            const NoDraws noDraws;
            window.OnAddAssault();
        }
        EXPECT_EQ(Status(window), row.status);
        EXPECT_EQ(QPoint(engine.defendX, engine.defendY), defending);
        std::vector<uint32_t> after;
        for (const ListNode<Counter>* node = engine.stacks(fx, fy).head; node; node = node->next)
            after.push_back(node->value.workFlags);
        EXPECT_EQ(after, marks);
        EXPECT_EQ(engine.attackerCount, attackers);
        EXPECT_EQ(std::string(engine.AssaultOdds().c_str()), odds);
        EXPECT_FALSE(window.IsModified());
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(engine.moverHex.x, -7);
        EXPECT_EQ(engine.moverHex.y, -7);
        windows.clear();
    }
}

// A drop on another enemy hex while a plan stands: when it commits nothing the plan stays as it was
// (its defending hex, its attackers and its odds); when it commits a unit, the new hex replaces it.
TEST_F(AssaultMenuTest, ADropOnAnotherHexReplacesAStandingPlanOnlyWhenItCommitsAUnit) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const std::optional<Ground> ground = PlaceEnemy(engine);
    ASSERT_TRUE(ground);
    const int fx = ground->from.x();
    const int fy = ground->from.y();
    // A second enemy stack beside the attackers.
    QPoint other(-1, -1);
    const Counter enemy = engine.stacks(ground->enemy.x(), ground->enemy.y()).head->value;
    for (DirectionSet d = DirectionSet::Up; d.More() && other.x() < 0; d.Next()) {
        int nx = 0;
        int ny = 0;
        if (engine.Adjacent(d, fx, fy, nx, ny) && !engine.stacks(nx, ny).head) {
            ListAppend(engine.stacks(nx, ny), enemy);
            if (engine.SetDefend(nx, ny).Length() == 0)
                other = QPoint(nx, ny);
            else
                ListFreeAll(engine.stacks(nx, ny));
            engine.AssaultReset();
        }
    }
    if (other.x() < 0)
        GTEST_SKIP() << "no second hex to assault beside the attackers";

    window.InitAssault(ground->enemy.x(), ground->enemy.y());
    window.SelectHex(fx, fy, false);
    window.SelectUnits(fx, fy, &ground->attacker, 1);
    window.OnAddAssault();
    ASSERT_TRUE(Committed(window, ground->from, ground->attacker));
    const std::string odds = engine.AssaultOdds().c_str();

    CharString text;
    bool changed = true;
    window.SemiAutoAssault(text, fx, fy, nullptr, 0, other.x(), other.y(), changed);
    EXPECT_EQ(std::string(text.c_str()), "No attacking units have been selected");
    EXPECT_FALSE(changed);
    EXPECT_EQ(QPoint(engine.defendX, engine.defendY), ground->enemy) << "the standing plan stays";
    EXPECT_TRUE(Committed(window, ground->from, ground->attacker));
    EXPECT_EQ(std::string(engine.AssaultOdds().c_str()), odds);

    const int attacker = ground->attacker + 1;
    window.SemiAutoAssault(text, fx, fy, &attacker, 1, other.x(), other.y(), changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(QPoint(engine.defendX, engine.defendY), other) << "the new hex replaced the plan";
    EXPECT_TRUE(Committed(window, ground->from, ground->attacker)) << "now against the new hex";
    EXPECT_EQ(engine.attackerCount, 1);
}

// The hex above the attackers and the one below lie in one column: a drop on the second is still a drop
// on another hex, which takes over the plan when it commits a unit.
TEST_F(AssaultMenuTest, ADropOnAnotherHexOfThePlansColumnTakesOverThePlan) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const Counter* enemySource = EnemyCounter(engine);
    ASSERT_NE(enemySource, nullptr);
    const Counter enemy = *enemySource;
    QPoint from(-1, -1);
    QPoint above;
    QPoint below;
    int attacker = -1;
    for (int x = 0; x < engine.width && from.x() < 0; ++x)
        for (int y = 0; y < engine.height && from.x() < 0; ++y) {
            int ux = 0, uy = 0, dx = 0, dy = 0;
            if (engine.OccupyingSide(x, y) != engine.side ||
                !engine.Adjacent(DirectionSet::Up, x, y, ux, uy) ||
                !engine.Adjacent(DirectionSet::Down, x, y, dx, dy) || engine.stacks(ux, uy).head ||
                engine.stacks(dx, dy).head)
                continue;
            ListAppend(engine.stacks(ux, uy), enemy);
            ListAppend(engine.stacks(dx, dy), enemy);
            const bool both =
                engine.SetDefend(ux, uy).Length() == 0 && engine.SetDefend(dx, dy).Length() == 0;
            int index = 0;
            for (const ListNode<Counter>* node = engine.stacks(x, y).head; node && both && attacker == -1;
                 node = node->next, ++index)
                if (engine.CanAttack(x, y, node->value))
                    attacker = index;
            engine.AssaultReset();
            if (both && attacker != -1) {
                from = QPoint(x, y);
                above = QPoint(ux, uy);
                below = QPoint(dx, dy);
            } else {
                ListFreeAll(engine.stacks(ux, uy));
                ListFreeAll(engine.stacks(dx, dy));
                attacker = -1;
            }
        }
    if (from.x() < 0)
        GTEST_SKIP() << "no stack with assaultable hexes above and below";
    ASSERT_EQ(above.x(), below.x());

    window.InitAssault(above.x(), above.y());
    ASSERT_EQ(QPoint(engine.defendX, engine.defendY), above);
    CharString text;
    bool changed = false;
    const int position = attacker + 1;
    window.SemiAutoAssault(text, from.x(), from.y(), &position, 1, below.x(), below.y(), changed);
    EXPECT_TRUE(changed) << text.c_str();
    EXPECT_EQ(QPoint(engine.defendX, engine.defendY), below);
    EXPECT_TRUE(Committed(window, from, attacker));
}

// The defender broken, the assault takes the hex and the attackers' wired bridge beside it blows: the
// phrase goes to the peer once, for the bridge's hex, before the assault; the report is cut before it.
TEST_F(AssaultMenuTest, ADemolitionInAResolvedAssaultIsSentOnceForItsHexAndCutFromTheReport) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    qx::_delay = qx::_delay_isai = 0;
    const std::optional<Ground> ground = PlaceEnemy(engine);
    ASSERT_TRUE(ground);
    const int fx = ground->from.x();
    const int fy = ground->from.y();
    const int ex = ground->enemy.x();
    const int ey = ground->enemy.y();
    for (ListNode<Counter>* node = engine.stacks(ex, ey).head; node; node = node->next)
        node->value.flags |= CounterBroken;
    engine.pdata.wiredBridgeSide = engine.side;
    engine.pdata.bigBridgeWiredValue = 100;
    engine.SetHexFlag(fx, fy, HexBridgeWired);
    window.InitAssault(ex, ey);
    window.SelectHex(fx, fy, false);
    window.SelectUnits(fx, fy, &ground->attacker, 1);
    window.OnAddAssault();
    ASSERT_TRUE(Committed(window, ground->from, ground->attacker));
    sent.clear();
    window.OnResolve();
    const std::string phrase = "O " + std::to_string(fx) + " " + std::to_string(fy) + " Demolition Triggered";
    ASSERT_EQ(sent.size(), 3u) << (sent.empty() ? "" : sent.front());
    EXPECT_EQ(sent[0], phrase);
    EXPECT_EQ(sent[1], "a " + std::to_string(ex) + " " + std::to_string(ey) + " 0");
    EXPECT_EQ(sent[2].rfind("O " + std::to_string(ex) + " " + std::to_string(ey) + " ", 0), 0u);
    EXPECT_EQ(sent[2].find("Demolition"), std::string::npos) << sent[2];
    EXPECT_TRUE(engine.HexFlag(fx, fy, HexBridgeDamaged));
    qx::_demolition = {-1, -1};
    qx::_demodesc.clear();
}

} // namespace
