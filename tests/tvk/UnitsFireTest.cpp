// Direct fire in the demo window: a shot turns its firers and sends the fire, its result and the report;
// refusals and a cancelled choice of the target leave the units as they were and send nothing; repeated
// fire ends; the special weapons are checked like any other fire; the kind-of-fire and hex-target dialogs.
#include "AltFireDialog.h"
#include "Draw.h"
#include "EventPump.h"
#include "HexInfo.h"
#include "HexTargetDialog.h"
#include "MapStatus.h"
#include "Random.h"
#include "TargetDialog.h"
#include "TargetList.h"
#include "TvkTestSupport.h"
#include "UnitItem.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <bit>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// A unit of the side to move and an empty neighbour where copies of an enemy counter stand.
struct Ground {
    // Hex of the firing side, where PlaceTarget found a unit that may fire.
    HexPair from;
    int firer; // position from 1 in the from hex
    // Neighbour of the from hex that held no counters before PlaceTarget filled it.
    HexPair target;
    // The DirectionSet value from the from hex to the target, kept as an int with one bit set. Aim
    // turns it back into a DirectionSet, and the chemical weapon test takes its bit position to
    // find a button.
    int direction;
};

// Counts the shots a repeated fire asks for, each spending nothing.
class IdleShotWindow : public MainWindow {
public:
    using MainWindow::MainWindow;
    int shots = 0;

private:
    // Only the count changes. The firers, the target and the sender are left alone, so the caller
    // sees the same state after the shot as before it.
    void FireOnce(const int*, int, int, int, int, int, int) override { ++shots; }
};

// The usual order in a test is Demo, PlaceTarget, Aim, then DirectFire or a command. What the shot
// did is read from three places: the lines in sent, the firer's facing and flags, and the status
// bar or the view's message.
class UnitsFireTest : public tvktest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // With the delays at zero a shot does not hold up the test run.
        qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
        GameSettings::Instance().onmap.Set(true);
        // A fixed seed makes the random results repeat from run to run. It is set once for each
        // test, so the cases looped inside one test do not set it again.
        SetRandomSeed(4242);
    }
    void TearDown() override {
        ApplyTitle(0);
        WindowFixture::TearDown();
    }

    // Shows the demo and forces the offensive fire phase, because fire in another phase is refused
    // with "Can only fire during fire phases". A test that wants another phase must set it after
    // this call.
    MainWindow& Demo(MainWindow& window) {
        ShowDemo(window);
        Control& engine = window.Engine();
        engine.phase = OffensiveFirePhase;
        // SetUp has already cleared the delays, but that was before ShowDemo. Clearing them again
        // here keeps them at zero whatever showing the demo leaves in them.
        qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
        return window;
    }
    // Makes a new window on each call, with a sender that writes to sent. The list is shared by
    // all windows of a test, which is why looped cases clear it before they call this.
    MainWindow& Demo() { return Demo(MakeWindow(std::make_unique<tvktest::FullSender>(sent))); }
    // The demo in a window that sees Alt held.
    template <class Window> Window& AltDemo() {
        // The services are filled in by hand here because altDown has to answer true, which makes
        // DirectFire repeat its shots. The window type is a parameter so that IdleShotWindow can
        // take the place of MainWindow.
        WindowServices services;
        services.player = std::make_unique<tvktest::RecordingPlayer>(sounds);
        services.sender = std::make_unique<tvktest::FullSender>(sent);
        // This lambda and the next read the fixture's members when they are called, not now, so a
        // later change to screenWidth or maximised reaches the window. The fixture must outlive
        // the window for that.
        services.screenWidth = [this]() { return screenWidth; };
        services.activeMaximised = [this]() { return maximised; };
        services.altDown = []() { return true; };
        auto window = std::make_unique<Window>(std::move(services));
        window->SetPlayMode(ModemMenu::RecordBattle);
        // The reference is taken before the move, since the local pointer is empty once Keep has
        // taken ownership.
        Window& made = *window;
        Keep(std::move(window));
        Demo(made);
        return made;
    }

    // Searches column by column and each stack from its head for the first counter of the other
    // side that has a unit and is not an HQ. The pointer leads into the stack's own node, so it is
    // good only while that node lives.
    static const Counter* EnemyCounter(const Control& engine) {
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y)
                for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next)
                    if (node->value.unit && node->value.Side() == OtherSide(engine.side) &&
                        !node->value.unit->IsHQ())
                        return &node->value;
        return nullptr;
    }

    // The first unit of the side to move that may fire at copies of an enemy counter put in an empty
    // neighbour; the copies stay there.
    static std::optional<Ground> PlaceTarget(Control& engine, int copies) {
        // Null means the map holds no suitable enemy, and then nothing has been changed.
        const Counter* source = EnemyCounter(engine);
        if (!source)
            return std::nullopt;
        // A copy of the counter, so the stacks can be appended to and freed below without relying
        // on the node it came from.
        const Counter enemy = *source;
        for (int x = 0; x < engine.width; ++x)
            for (int y = 0; y < engine.height; ++y) {
                // Only hexes held by the side to move can supply a firer.
                if (engine.OccupyingSide(x, y) != engine.side)
                    continue;
                for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
                    int nx = 0;
                    int ny = 0;
                    // A neighbour off the map is skipped, and so is one that holds any counter.
                    // Only an empty hex can later be cleared with ListFreeAll without losing
                    // counters that belong to the demo.
                    if (!engine.Adjacent(d, x, y, nx, ny) || engine.stacks(nx, ny).head)
                        continue;
                    // The enemies go in before any firer is tried, because FireCmd is asked about
                    // fire at this very hex.
                    for (int i = 0; i < copies; ++i)
                        ListAppend(engine.stacks(nx, ny), enemy);
                    const int count = engine.StackCount(x, y);
                    // Positions count from 1, so a stack of three is tried as 1, 2, 3.
                    for (int position = 1; position <= count; ++position) {
                        const Counter* firer = engine.CounterAt(x, y, position);
                        // HQs and counters with the CounterFacing flag are passed over as firers.
                        if (firer->unit->IsHQ() || (firer->flags & CounterFacing))
                            continue;
                        // An empty text from FireCmd means there is no objection to the fire; any
                        // other text is a refusal. The address of position with a count of 1
                        // serves as a list of one firer.
                        if (std::string(engine.FireCmd(x, y, &position, 1, nx, ny, FireNormal)).empty())
                            return Ground{HexPair{x, y}, position, HexPair{nx, ny}, static_cast<int>(d)};
                    }
                    // No unit here may fire at this neighbour, so the hex is emptied again before
                    // the next direction is tried. Without this, stray enemies would pile up
                    // around the map and change later checks.
                    ListFreeAll(engine.stacks(nx, ny));
                }
            }
        return std::nullopt;
    }

    // The firer selected on the hot spot, facing away from its target.
    static Counter& Aim(MainWindow& window, const Ground& ground) {
        window.SelectHex(ground.from.x, ground.from.y, false);
        // The panel's selection counts from 0 while positions count from 1, so position 1 becomes
        // index 0.
        const int index = ground.firer - 1;
        window.SelectUnits(ground.from.x, ground.from.y, &index, 1);
        Counter& firer = *window.Engine().CounterAt(ground.from.x, ground.from.y, ground.firer);
        // Three of the six steps round a hex give the opposite side: a target that lies Up leaves
        // the firer facing Down. A shot must then change the facing, and a refusal must not, which
        // is what the tests compare.
        firer.facing = DirectionSet(ground.direction).Clockwise().Clockwise().Clockwise();
        return firer;
    }

    // The first pane of the status bar, where the refusal texts appear.
    static std::string Status(MainWindow& window) { return window.StatusBar()->PaneText(0).toStdString(); }

    // Builds the coordinates in the order of the sender's fire line. Fire from hex 3 4 at hex 3 5
    // gives "3 4 3 5".
    static std::string Hexes(const Ground& ground) {
        return std::to_string(ground.from.x) + " " + std::to_string(ground.from.y) + " " +
               std::to_string(ground.target.x) + " " + std::to_string(ground.target.y);
    }

    std::vector<std::string> sent;
};

// Each case differs only in how well the firing side sees the target hex. The messages sent must
// be the same in all of them, while the text on the map must hide the result unless the hex is
// spotted.
TEST_F(UnitsFireTest, AShotTurnsTheFirerAndSendsTheFireItsResultAndTheReport) {
    struct Case {
        int spotted;
        bool seen; // the firing player reads the engine's report
    };
    // A hex only detected (state 2) shows no more than one never seen.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
        sent.clear();
        MainWindow& window = Demo();
        Control& engine = window.Engine();
        const std::optional<Ground> ground = PlaceTarget(engine, 1);
        // Stops the test here when no firer was found, before the optional is read.
        ASSERT_TRUE(ground);
        // Spotting is kept for each side, so the value goes into the map of the side that fires.
        engine.spotted[engine.side](ground->target.x, ground->target.y) = c.spotted;
        Counter& firer = Aim(window, *ground);
        const DirectionSet facing = firer.facing;

        window.DirectFire(ground->target.x, ground->target.y);

        // An assertion that ends the test, since the elements 0 to 2 are read below.
        ASSERT_GE(sent.size(), 3u) << c.spotted;
        EXPECT_EQ(sent[0], "fire " + Hexes(*ground));
        // The result: the firer's hex, the target's area, the side state; then the report at the target.
        EXPECT_EQ(sent[1], "state " + std::to_string(ground->from.x) + " " + std::to_string(ground->from.y));
        EXPECT_EQ(sent[2],
                  "state " + std::to_string(ground->target.x) + " " + std::to_string(ground->target.y));
        // The closing space matters: without it a report for hex 4 52 would also pass as one for
        // hex 4 5.
        const std::string reportHex =
            "report " + std::to_string(ground->target.x) + " " + std::to_string(ground->target.y) + " ";
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix. The last line is used because the number of state lines before the report is not
        // fixed here.
        EXPECT_EQ(sent.back().rfind(reportHex, 0), 0u) << sent.back();
        const Counter* after = engine.CounterAt(ground->from.x, ground->from.y, ground->firer);
        ASSERT_NE(after, nullptr);
        EXPECT_NE(after->facing, facing);
        EXPECT_NE(after->flags & CounterFired, 0u);
        const std::string shown = window.View()->Message().c_str();
        EXPECT_EQ(window.View()->MessageHex(), QPoint(ground->target.x, ground->target.y));
        if (c.seen) {
            EXPECT_NE(shown, "Fire on empty or unspotted hex");
            // The player's text must carry no markup left over from the report.
            EXPECT_EQ(shown.find('<'), std::string::npos) << shown;
        } else {
            EXPECT_EQ(shown, "Fire on empty or unspotted hex");
        }
        EXPECT_EQ(sent[2].find('<'), std::string::npos) << sent[2];
    }
}

TEST_F(UnitsFireTest, AnIndirectShotAtAnEmptyHexFiresAtTheHexWithoutATargetUnit) {
    MainWindow& window = Demo();
    Control& engine = window.Engine();
    const std::optional<Ground> ground = PlaceTarget(engine, 1);
    ASSERT_TRUE(ground);
    // The enemy was needed only to find a unit that may fire. With it removed the hex is empty
    // again, but the firer and the direction still hold.
    ListFreeAll(engine.stacks(ground->target.x, ground->target.y));
    Counter& firer = Aim(window, *ground);
    firer.unit->flags |= UnitIndirectFire;
    // Ranges from 0 to 4 for hard and soft targets cover the neighbouring hex at distance 1,
    // whatever unit PlaceTarget picked.
    firer.unit->hardRange = firer.unit->softRange = 4;
    firer.unit->hardMinRange = firer.unit->softMinRange = 0;

    window.DirectFire(ground->target.x, ground->target.y);

    ASSERT_GE(sent.size(), 3u) << Status(window);
    EXPECT_EQ(sent[0], "fire " + Hexes(*ground));
    EXPECT_EQ(sent[1], "state " + std::to_string(ground->from.x) + " " + std::to_string(ground->from.y));
    EXPECT_STREQ(window.View()->Message().c_str(), "Fire on empty or unspotted hex");
    EXPECT_NE(firer.flags & CounterFired, 0u);
}

TEST_F(UnitsFireTest, RefusalsShowTheirTextLeaveTheFirerAsItWasAndSendNothing) {
    struct Case {
        const char* text;
        // Spoils one condition just before the shot. Clearing the selection needs the window,
        // which the function does not get, so it sets selectNone and the loop does the work.
        std::function<void(Control&, Counter&, bool& selectNone)> setup;
    };
    const Case cases[] = {
        {"Siege Gun units cannot fire direct", [](Control&, Counter& c, bool&) { c.unit->type = TypeSG; }},
        {"Units with plotted fire cannot fire direct",
         [](Control&, Counter& c, bool&) { c.flags |= CounterPlotted; }},
        {"Can only fire during fire phases", [](Control& e, Counter&, bool&) { e.phase = MovementPhase; }},
        {"No units have been selected to fire", [](Control&, Counter&, bool& none) { none = true; }},
    };
    for (const Case& c : cases) {
        sent.clear();
        MainWindow& window = Demo();
        Control& engine = window.Engine();
        const std::optional<Ground> ground = PlaceTarget(engine, 1);
        ASSERT_TRUE(ground);
        Counter& firer = Aim(window, *ground);
        const DirectionSet facing = firer.facing;
        // The first case overwrites the type in the unit that the counter points to, so the old
        // value is kept and put back at the end of the loop.
        const int type = firer.unit->type;
        bool selectNone = false;
        c.setup(engine, firer, selectNone);
        if (selectNone)
            window.Panel()->SelectAll(false);

        window.DirectFire(ground->target.x, ground->target.y);

        EXPECT_EQ(Status(window), c.text);
        EXPECT_TRUE(sent.empty()) << c.text;
        // A refusal must come before the firer is turned, not just before the fire is sent.
        EXPECT_EQ(firer.facing, facing) << c.text;
        EXPECT_EQ(firer.flags & CounterFired, 0u) << c.text;
        firer.unit->type = type;
    }
}

TEST_F(UnitsFireTest, DirectFireInsideANestedPumpDoesNothing) {
    MainWindow& window = Demo();
    const std::optional<Ground> ground = PlaceTarget(window.Engine(), 1);
    ASSERT_TRUE(ground);
    Counter& firer = Aim(window, *ground);
    const DirectionSet facing = firer.facing;
    // Shows that the queued call ran, and ran while the pump was busy. Without it the test would
    // also pass if the call never happened.
    bool reached = false;
    // Queued, so nothing runs until PumpEvents below handles the window's events; DirectFire is
    // then called from inside the pump. The captures by reference hold because the pump runs
    // before this function returns.
    QMetaObject::invokeMethod(
        &window,
        [&]() {
            reached = qx::PumpBusy();
            window.DirectFire(ground->target.x, ground->target.y);
        },
        Qt::QueuedConnection);

    qx::PumpEvents();

    EXPECT_TRUE(reached);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(firer.facing, facing);
    EXPECT_EQ(firer.flags & CounterFired, 0u);
}

TEST_F(UnitsFireTest, TheTargetUnitIsChosenFromTheUnitsTheFirersMayHit) {
    // Outside the First World War, a spotted stack of two lets the player choose. A unit of the firer's
    // own side in the stack may not be chosen: OK on its line fires at nothing.
    struct Case {
        const char* name;
        // Lines count from 0: the two enemy copies are 0 and 1, and the firer's own unit, appended
        // last, is 2.
        int row; // the line chosen; -1 cancels
        bool fires;
    };
    for (const Case c : {Case{"cancelled", -1, false}, Case{"own unit", 2, false}, Case{"enemy", 1, true}}) {
        sent.clear();
        MainWindow& window = Demo();
        Control& engine = window.Engine();
        SetTitleEra(0);
        const std::optional<Ground> ground = PlaceTarget(engine, 2);
        ASSERT_TRUE(ground);
        // Adds a copy of the firer's own counter behind the two enemies, which gives the list its
        // third line, the greyed one.
        ListAppend(engine.stacks(ground->target.x, ground->target.y),
                   *engine.CounterAt(ground->from.x, ground->from.y, ground->firer));
        engine.spotted[engine.side](ground->target.x, ground->target.y) = 1;
        Counter& firer = Aim(window, *ground);
        const DirectionSet facing = firer.facing;
        std::vector<std::string> lines;
        std::vector<bool> greyed;
        // Starts at -2 because a list without a current row reports -1, so a dialog that never ran
        // can be told from one with nothing chosen.
        int initial = -2;
        // Set up before the shot, since DirectFire does not return until the dialog has been
        // answered. The lines are copied out here because the dialog's list should not be used
        // after it closes.
        ui.AnswerDialog([&](QDialog& dialog) {
            TargetList* list = static_cast<TargetDialog&>(dialog).UnitList();
            for (int i = 0; i < list->count(); ++i) {
                lines.push_back(list->item(i)->text().toStdString());
                greyed.push_back(list->IsItemGreyed(i));
            }
            initial = list->currentRow();
            if (c.row < 0)
                return IDCANCEL;
            // Picks the line even when it is greyed, so the own unit case shows that OK on such a
            // line is refused as well.
            list->setCurrentRow(c.row);
            return IDOK;
        });

        window.DirectFire(ground->target.x, ground->target.y);

        ASSERT_EQ(lines.size(), 3u) << c.name;
        EXPECT_EQ(lines[0].rfind("[", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("] "), std::string::npos) << lines[0];
        EXPECT_EQ(greyed, (std::vector<bool>{false, false, true})) << c.name;
        EXPECT_EQ(initial, 0) << c.name;
        if (c.fires) {
            ASSERT_FALSE(sent.empty()) << c.name;
            EXPECT_EQ(sent[0], "fire " + Hexes(*ground));
            EXPECT_NE(firer.facing, facing) << c.name;
        } else {
            // Cancel and OK on the own unit must end alike: nothing sent, the firer neither turned
            // nor marked as fired.
            EXPECT_TRUE(sent.empty()) << c.name;
            EXPECT_EQ(firer.facing, facing) << c.name;
            EXPECT_EQ(firer.flags & CounterFired, 0u) << c.name;
        }
    }
}

TEST_F(UnitsFireTest, RepeatedFireEndsWhenTheGroupCanNoLongerFireOrTheTargetIsGone) {
    MainWindow& window = AltDemo<MainWindow>();
    Control& engine = window.Engine();
    // Clears this one option and leaves the other bits as they were.
    engine.optionFlags &= ~OptionManualDefensiveFire;
    const std::optional<Ground> ground = PlaceTarget(engine, 1);
    ASSERT_TRUE(ground);
    Aim(window, *ground);
    // Kept only to compare identity afterwards. It is never read through, as the unit may be gone
    // by then.
    const UnitItem* target = engine.CounterAt(ground->target.x, ground->target.y, 1)->unit;

    window.DirectFire(ground->target.x, ground->target.y);

    int shots = 0;
    // Counts only the lines that begin with "fire "; the state and report lines between them are
    // not shots.
    for (const std::string& line : sent)
        shots += line.rfind("fire ", 0) == 0 ? 1 : 0;
    EXPECT_GE(shots, 1);
    const Counter* still = engine.CounterAt(ground->target.x, ground->target.y, 1);
    const int position = ground->firer;
    const bool canFire = engine.CanGroupFire(ground->from.x, ground->from.y, &position, 1, ground->target.x,
                                             ground->target.y, FireNormal, false);
    // The number of shots depends on the results, so the test checks the reason for stopping
    // instead: the group may no longer fire, the hex is empty, or another unit now stands first in
    // it. The null test comes before still is read.
    EXPECT_TRUE(!canFire || !still || still->unit != target) << shots << " shots";
}

TEST_F(UnitsFireTest, RepeatedFireStopsWithAWarningWhenAShotSpendsNothing) {
    const std::string log = folder.path().toStdString() + "/engine.log";
    // The log paths are global, so all three are saved here and put back before the texts are
    // checked.
    const std::string errorLog = qx::ErrorLogPath();
    const std::string engineLog = qx::EngineLogPath();
    const std::string aiLog = qx::AILogPath();
    qx::SetLogPaths("", log, "");
    // This window's shots change nothing, so neither of the usual reasons to stop can ever arise.
    IdleShotWindow& window = AltDemo<IdleShotWindow>();
    const std::optional<Ground> ground = PlaceTarget(window.Engine(), 1);
    ASSERT_TRUE(ground);
    Aim(window, *ground);

    window.DirectFire(ground->target.x, ground->target.y);

    // One shot without effect is enough to stop; a second would mean the repeat does not notice
    // that nothing was spent.
    EXPECT_EQ(window.shots, 1);
    // Writes out what is still buffered, while the path still leads to the file read below.
    qx::FlushLogFiles();
    qx::SetLogPaths(errorLog, engineLog, aiLog);
    const std::string text = test_support::ReadText(log);
    EXPECT_NE(text.find("WARNING"), std::string::npos) << text;
    EXPECT_NE(text.find("repeated fire stopped"), std::string::npos) << text;
}

TEST_F(UnitsFireTest, AChemicalWeaponIsCheckedBeforeItFiresAndTheKindOfFireIsRestored) {
    struct Case {
        const char* name;
        int phase;
        bool fires;
    };
    for (const Case c : {Case{"outside the fire phases", MovementPhase, false},
                         Case{"in the fire phase", OffensiveFirePhase, true}}) {
        sent.clear();
        MainWindow& window = Demo();
        Control& engine = window.Engine();
        const std::optional<Ground> ground = PlaceTarget(engine, 1);
        ASSERT_TRUE(ground);
        Counter& firer = Aim(window, *ground);
        const DirectionSet facing = firer.facing;
        firer.flags2 |= CounterChemical;
        firer.unit->flags |= UnitIndirectFire;
        firer.unit->hardRange = firer.unit->softRange = 4;
        firer.unit->hardMinRange = firer.unit->softMinRange = 0;
        engine.persistentChemicalLimit[engine.side] = 2;
        // Set after Demo, which has forced the fire phase, and before the command runs.
        engine.phase = c.phase;
        // A kind other than the chemical one, so that the check after the command can tell a
        // restored value from one left behind by the shot.
        window.specialWeapon = FireArtilleryMines;
        // Turns the direction's single bit into a button number. A value of 8 has three zero bits
        // below its one, so the button is 102 + 3 = 105, which is Down; a value of 1 gives 102,
        // which is Up.
        const int button = 102 + std::countr_zero(static_cast<unsigned>(ground->direction));
        ui.AnswerDialog([button](QDialog& dialog) {
            dialog.findChild<QRadioButton*>(QString::number(button))->click();
            return IDOK;
        });

        window.Commands().Execute(317);

        // Holds in both cases: the kind is put back after a refusal as well as after a shot.
        EXPECT_EQ(window.specialWeapon, FireArtilleryMines) << c.name;
        if (c.fires) {
            ASSERT_FALSE(sent.empty()) << c.name;
            EXPECT_EQ(sent[0], "fire " + Hexes(*ground));
            EXPECT_NE(firer.facing, facing) << c.name;
        } else {
            EXPECT_EQ(Status(window), "Can only fire during fire phases");
            EXPECT_TRUE(sent.empty()) << c.name;
            EXPECT_EQ(firer.facing, facing) << c.name;
        }
    }
}

TEST_F(UnitsFireTest, TheKindOfFireIsAskedOnlyWhenAlternateFireIsOnAndAFirerHasIndirectFire) {
    struct Case {
        bool alternateOn;
        bool indirect;
        bool asked;
    };
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        sent.clear();
        MainWindow& window = Demo();
        Control& engine = window.Engine();
        const std::optional<Ground> ground = PlaceTarget(engine, 1);
        ASSERT_TRUE(ground);
        Counter& firer = Aim(window, *ground);
        // The indirect column of the table takes effect through the UnitWMD flag.
        if (c.indirect)
            firer.unit->flags |= UnitWMD;
        const int side = engine.side;
        // With every limit at zero except the nuclear one, the dialog has to enable just 1030 and
        // 1033 of the five buttons checked below.
        engine.persistentChemicalLimit[side] = engine.nonPersistentChemicalLimit[side] = 0;
        engine.artilleryMineLimit[side] = 0;
        engine.nuclearLimit[side] = 1;
        // The command switches alternate fire on from its initial off state; the case that skips
        // it expects it to be still off.
        if (c.alternateOn)
            window.Commands().Execute(319);
        EXPECT_EQ(window.AlternateFireOn(), c.alternateOn);
        // Brings the menu action up to date before its check mark is read.
        window.Commands().Update(319);
        EXPECT_EQ(window.Commands().Action(319)->isChecked(), c.alternateOn) << "the menu's check mark";
        std::vector<bool> enabled;
        // An answer is supplied in every case, even where no dialog is expected. Whether one was
        // asked for is settled by the count of dialogs run.
        ui.AnswerDialog([&enabled](QDialog& dialog) {
            for (const int id : {1030, 1031, 1032, 1033, 1039})
                enabled.push_back(dialog.findChild<QPushButton*>(QString::number(id))->isEnabled());
            return IDCANCEL;
        });
        // The count covers the whole test, so only the difference over this shot is compared.
        const int before = ui.DialogsRun();

        window.DirectFire(ground->target.x, ground->target.y);

        EXPECT_EQ(ui.DialogsRun() - before, c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(enabled, (std::vector<bool>{true, false, false, true, false}));
            EXPECT_TRUE(sent.empty()) << "a cancelled fire mission";
        } else {
            // Without the question the shot goes ahead at once as normal fire.
            EXPECT_FALSE(sent.empty());
        }
    }
}

TEST_F(UnitsFireTest, TheHexTargetDialogOffersOnlyDirectionsOnTheMap) {
    MainWindow& window = Demo();
    // Hex 0 0 lies in the top row and the first column, so one dialog shows directions blocked by
    // both edges.
    HexTargetDialog corner(&window, window.Engine(), 0, 0);
    corner.Create();
    // Before any click the result is None, and button 101 is the one checked.
    EXPECT_EQ(corner.Result(), DirectionSet::None);
    EXPECT_TRUE(corner.findChild<QRadioButton*>("101")->isChecked());
    EXPECT_FALSE(corner.findChild<QRadioButton*>("102")->isEnabled()) << "Up from the top row";
    EXPECT_FALSE(corner.findChild<QRadioButton*>("107")->isEnabled()) << "Up Left from the first column";
    EXPECT_TRUE(corner.findChild<QRadioButton*>("105")->isEnabled()) << "Down";
    // A click, as a player would make it, has to carry the choice through to Result.
    corner.findChild<QRadioButton*>("105")->click();
    EXPECT_EQ(corner.Result(), DirectionSet::Down);
}

} // namespace
