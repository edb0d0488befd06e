// The unit state and engineer commands in the demo window: what each sends when the engine carries it
// out, the engine's refusal shown with nothing sent, the question before a removal, the bridge dialogs'
// directions, the engineers' damage next to the hot spot, the keys and the greyed saved costs.
#include "BattleStateSupport.h"
#include "BridgeBuildDialog.h"
#include "BridgeDamageDialog.h"
#include "Draw.h"
#include "HexInfo.h"
#include "LastBox.h"
#include "MapStatus.h"
#include "TvkTestSupport.h"
#include "UnitItem.h"

#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every draw of the game's random source gives 0.99 while it lives: no trip fire, no foiled attempt.
class HighRandom : public Random {
public:
    // The script is in force from construction to destruction, so a test only has to keep one of
    // these on its stack. The destructor sets the script to null rather than to an earlier one, so
    // two must not overlap: the first to go would end the script for both.
    HighRandom() { GlobalRandom().Script(this); }
    ~HighRandom() override { GlobalRandom().Script(nullptr); }
    // A copy's destructor would take the script away while the first object is still alive, so
    // copying is ruled out.
    HighRandom(const HighRandom&) = delete;
    HighRandom& operator=(const HighRandom&) = delete;
    double Next() override { return 0.99; }
};

// Demo hexes: single units of the side to move (side 1) and of the other side.
const QPoint Own(28, 11);      // takes the stack, facing, travel, foot, patrol and clearing commands
const QPoint Digger(30, 7);    // may dig in
const QPoint OnRail(33, 24);   // may change to rail mode
const QPoint Engineer(34, 19); // an engineer company
const QPoint Enemy(26, 18);    // the other side's engineers

using EngineCall = std::function<CharString(Control&, int x, int y, const int* units, int count)>;

// Wraps a Move command with the common (x, y, units, count) signature so that a table can hold it
// next to lambdas. Commands that take a further argument, such as CombineCmd or BridgeBuildCmd,
// don't fit this pointer type and need a lambda of their own.
EngineCall Call(CharString (Move::*command)(int, int, const int*, int)) {
    return [command](Control& engine, int x, int y, const int* units, int count) {
        return (engine.*command)(x, y, units, count);
    };
}

// Shared ground for the tests: Demo makes the window once, then Fresh puts it back to a known
// state before each case and Unphase, where needed, follows Fresh. Messages sent by the window
// collect in sent, and idle holds the status text against which "no message shown" is checked.
class UnitsStateTest : public tvktest::WindowFixture {
protected:
    // The window's sender writes into sent, which the tests compare with the expected messages.
    // The side is checked because the hexes above are chosen for side 1 to move. It is an EXPECT
    // since ASSERT can't be used in a function that returns a value.
    MainWindow& Demo() {
        MainWindow& window = ShowDemo(MakeWindow(std::make_unique<tvktest::FullSender>(sent)));
        EXPECT_EQ(window.Engine().side, 1);
        return window;
    }

    // The demo again, the hex current with its top unit selected, nothing sent or changed yet.
    void Fresh(MainWindow& window, QPoint hex, bool select = true) {
        // Loading comes first because it replaces what the previous case changed in the engine,
        // including option flags and hexsides set by hand. Anything a test sets up in the engine
        // must therefore come after Fresh.
        LoadDemo(window);
        window.SelectHex(hex.x(), hex.y(), false);
        if (select) {
            // SelectUnits counts from 0, so this is the top unit. The engine's commands and
            // StackCounter count from 1, so the same unit is 1 there.
            const int first = 0;
            window.SelectUnits(hex.x(), hex.y(), &first, 1);
        }
        // The traces of loading and selecting are wiped last, so that whatever a test finds
        // afterwards comes from the command alone. The message must be cleared before idle is
        // read, or idle would hold that message.
        window.SetModified(false);
        window.ClearMessage();
        idle = Status(window);
        sent.clear();
        sounds.played.clear();
    }

    // Play without phases, in which saved movement costs are offered.
    void Unphase(MainWindow& window) {
        // Clears just this one option bit and leaves the others as they are. Call it after Fresh,
        // which loads the demo with the bit set again. The idle text is read anew so that later
        // comparisons use the status line as it is after the change.
        window.Engine().optionFlags &= ~OptionManualDefensiveFire;
        window.ClearMessage();
        idle = Status(window);
    }

    static std::string Status(MainWindow& window) { return window.StatusBar()->PaneText(0).toStdString(); }
    // Builds the text expected from the sender, for example "state 28 11" for At("state", Own).
    static std::string At(const char* kind, QPoint hex) {
        return std::string(kind) + " " + std::to_string(hex.x()) + " " + std::to_string(hex.y());
    }

    std::vector<std::string> sent;
    std::string idle; // the status line with no message shown
};

// Each command must send exactly one message, naming its own hex, and leave the status line idle
// and the window marked as modified. The whole vector is compared, so an extra message fails as
// surely as a missing one.
TEST_F(UnitsStateTest, EachRowCarriedOutSendsItsMessages) {
    MainWindow& window = Demo();
    HighRandom quiet;
    struct Row {
        int id;
        QPoint hex;
        const char* kind; // "state" for 'g', "o" for 'o'
    };
    // Changing to rail mode and digging in have hexes of their own, as their units must be able to
    // do it. All the other rows can share Own.
    const Row rows[] = {
        {301, Own, "state"}, {302, Own, "state"}, {303, Own, "o"},     {304, Own, "o"},
        {305, Own, "o"},     {306, OnRail, "o"},  {307, Own, "state"}, {308, Digger, "state"},
        {313, Own, "state"}, {314, Own, "state"}, {402, Own, "state"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        Fresh(window, row.hex);
        // Row 307 needs this: saving costs is greyed in phased play, and Execute would then return
        // false.
        Unphase(window);
        EXPECT_TRUE(window.Commands().Execute(row.id));
        EXPECT_EQ(Status(window), idle);
        EXPECT_EQ(sent, std::vector<std::string>{At(row.kind, row.hex)});
        EXPECT_TRUE(window.IsModified());
    }
}

// Under remote control each command says why it does nothing, and changes and sends nothing.
TEST_F(UnitsStateTest, UnderRemoteControlEachCommandSaysWhy) {
    MainWindow& window = Demo();
    const char* const change = "Cannot change units while under Remote Control";
    const char* const move = "Cannot move units while under Remote Control";
    const char* const mode = "Cannot change Travel or Rail Mode while under Remote Control";
    const char* const rail = "Cannot damage rail while under Remote Control";
    const char* const ferry = "Cannot damage ferry while under Remote Control";
    const char* const mines = "Cannot perform minefield or rubble operations while under Remote Control";
    // Commands that share a text, such as 309 with 405 and 310 with 406, are still listed one by
    // one, so each id is shown to be guarded.
    const struct {
        int id;
        const char* text;
    } rows[] = {
        {301, change},
        {302, change},
        {303, move},
        {304, move},
        {305, mode},
        {306, mode},
        {307, "Cannot buy bullet under Remote Control"},
        {308, "Cannot toggle digging-in while under Remote Control"},
        {309, rail},
        {405, rail},
        {310, ferry},
        {406, ferry},
        {311, "Cannot Combine/Breakdown while under Remote Control"},
        {312, "Cannot perform Recon Spotting while under Remote Control"},
        {313, "Cannot change to On-Foot while under Remote Control"},
        {314, "Cannot toggle Patrolling while under Remote Control"},
        {315, "May not remove units under Remote Control"},
        {401, "Cannot change bridge operations under Remote Control"},
        {402, mines},
        {403, mines},
        {404, "Cannot damage bridge or AT ditch while under Remote Control"},
        {407, "Cannot abandon bridge while under Remote Control"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        Fresh(window, Own);
        Unphase(window);
        // A snapshot of the engine's state, taken after the set-up and compared after the command.
        // It catches a change that neither sends a message nor marks the window as modified.
        const std::string before = tvktest::NormalState(window.Engine());
        // This flag is what puts the window under remote control here. It is set only around the
        // command, so that the next row's Fresh runs without it.
        window.tripFireInProgress = true;
        window.Commands().Execute(row.id);
        window.tripFireInProgress = false;
        EXPECT_EQ(Status(window), row.text);
        EXPECT_TRUE(sent.empty());
        EXPECT_FALSE(window.IsModified());
        EXPECT_EQ(tvktest::NormalState(window.Engine()), before);
    }
}

// The expected text isn't written out. The command runs through the window first, then the same
// engine function is called directly with the same hex and unit, and the status line must show
// what it returns. A refusal changes nothing, so the second call meets the same conditions as the
// first.
TEST_F(UnitsStateTest, AnEngineRefusalIsShownAndNothingIsSent) {
    MainWindow& window = Demo();
    struct Row {
        int id;
        EngineCall call;
    };
    // Each row pairs a command id with the engine function it should end up in. 405 and 406 repeat
    // the functions of 309 and 310, so both ids of a pair must show the same refusal.
    const Row rows[] = {
        {301, Call(&Move::ToTopCmd)},
        {302, Call(&Move::ToBottomCmd)},
        {303, Call(&Move::TurnClockwiseCmd)},
        {304, Call(&Move::TurnCounterclockwiseCmd)},
        {305, Call(&Move::TravelModeCmd)},
        {306, Call(&Move::RailModeCmd)},
        {307, Call(&Move::SaveCostsCmd)},
        {308, Call(&Move::DigInCmd)},
        {309, Call(&Move::DamageRailCmd)},
        {310, Call(&Move::DamageFerryCmd)},
        {311, [](Control& e, int x, int y, const int* u, int n) { return e.CombineCmd(x, y, u, n, false); }},
        {312,
         [](Control& e, int x, int y, const int* u, int n) {
             // The caller owns the list that ReconSpotCmd fills, so it is freed here. The text is
             // kept first, as it is the only result the test needs.
             HexPositions found;
             const CharString text = e.ReconSpotCmd(x, y, u, n, found);
             ListFreeAll(found);
             return text;
         }},
        {313, Call(&Move::OnFootCmd)},
        {314, Call(&Move::PatrolCmd)},
        {315, Call(&Move::RemoveCmd)},
        {401, [](Control& e, int x, int y, const int* u, int n) { return e.BridgeBuildCmd(x, y, u, n, 64); }},
        {402, Call(&Move::ClearObstaclesCmd)},
        {403, Call(&Move::LayMinesCmd)},
        {405, Call(&Move::DamageRailCmd)},
        {406, Call(&Move::DamageFerryCmd)},
        {407, Call(&Move::AbandonBridgeCmd)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        Fresh(window, Enemy);
        Control& engine = window.Engine();
        Unphase(window);
        // Removal asks before it calls the engine. Without a Yes the command would end at the
        // question and no refusal would be shown.
        if (row.id == 315)
            ui.AnswerBox(IDYES);
        // The count runs on from row to row, so it is compared with its value just before the
        // command and not with zero.
        const int dialogs = ui.DialogsRun();
        EXPECT_TRUE(window.Commands().Execute(row.id));
        // The top unit, counted from 1 as the engine does. It is the one Fresh selected as index
        // 0.
        const int unit = 1;
        const CharString refusal = row.call(engine, Enemy.x(), Enemy.y(), &unit, 1);
        // An empty text means that the engine accepted the command, so the row would prove nothing
        // about refusals.
        EXPECT_GT(refusal.Length(), 0);
        EXPECT_EQ(Status(window), refusal.c_str());
        EXPECT_TRUE(sent.empty());
        EXPECT_FALSE(window.IsModified());
        EXPECT_EQ(ui.DialogsRun(), dialogs); // no bridge direction to choose
    }
}

// Runs each command twice, by key and by id, and expects the same status text. The enemy hex suits
// this because the commands are refused there: each leaves a message to compare, and the first run
// doesn't alter what the second one meets.
TEST_F(UnitsStateTest, TheKeysRunTheirCommands) {
    MainWindow& window = Demo();
    const std::pair<QKeySequence, int> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Y), 301},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), 302},
        {QKeySequence(Qt::CTRL | Qt::Key_T), 305},
        {QKeySequence(Qt::CTRL | Qt::Key_W), 306},
        {QKeySequence(Qt::CTRL | Qt::Key_D), 308},
        {QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Asterisk)), 309},
        {QKeySequence(Qt::CTRL | Qt::Key_V), 310},
        {QKeySequence(Qt::CTRL | Qt::Key_R), 312},
        {QKeySequence(Qt::CTRL | Qt::Key_F), 313},
        {QKeySequence(Qt::CTRL | Qt::Key_L), 314},
        {QKeySequence(Qt::CTRL | Qt::Key_H), 401},
        {QKeySequence(Qt::CTRL | Qt::Key_G), 402},
        {QKeySequence(Qt::CTRL | Qt::Key_M), 403},
    };
    for (const auto& [key, id] : keys) {
        SCOPED_TRACE(id);
        Fresh(window, Enemy);
        EXPECT_TRUE(window.Commands().TranslateKey(key));
        const std::string byKey = Status(window);
        // Clears the text left by the key, so that the second reading can only come from Execute.
        window.ShowMessage("");
        window.Commands().Execute(id);
        // Without this check a key that did nothing could pass, since two empty texts are equal.
        EXPECT_FALSE(byKey.empty());
        EXPECT_EQ(byKey, Status(window));
    }
}

TEST_F(UnitsStateTest, SavingMovementCostsIsGreyedInPhasedPlay) {
    MainWindow& window = Demo();
    Fresh(window, Own);
    // The demo must start in phased play, or the greyed state below would have nothing to do with
    // the option.
    ASSERT_NE(window.Engine().optionFlags & OptionManualDefensiveFire, 0);
    window.Commands().Update(307);
    EXPECT_FALSE(window.Commands().Action(307)->isEnabled());
    // A greyed command isn't carried out even when called by its id: Execute returns false.
    EXPECT_FALSE(window.Commands().Execute(307));
    EXPECT_TRUE(sent.empty());

    // The option is changed in the engine directly, so the command has to be updated again before
    // its enabled state is read.
    window.Engine().optionFlags &= ~OptionManualDefensiveFire;
    window.Commands().Update(307);
    EXPECT_TRUE(window.Commands().Action(307)->isEnabled());
}

TEST_F(UnitsStateTest, RemovalAsksFirstAndNoChangesNothing) {
    MainWindow& window = Demo();
    Fresh(window, Own);
    const int before = ListCount(window.Engine().stacks(Own.x(), Own.y()));
    // The answer has to be in place before the command runs, because the question is put and
    // answered inside that call.
    ui.AnswerBox(IDNO);
    window.OnRemoveFromMap();
    // This is an ASSERT because the lines below read the last box, which must exist.
    ASSERT_FALSE(ui.Questions().empty());
    EXPECT_EQ(test_support::LastBox(ui).text, "OK to remove selected units from map?");
    EXPECT_EQ(test_support::LastBox(ui).caption, "Remove Dialog");
    EXPECT_EQ(test_support::LastBox(ui).type, unsigned{MB_ICONQUESTION | MB_YESNO});
    EXPECT_EQ(ListCount(window.Engine().stacks(Own.x(), Own.y())), before);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(window.IsModified());
    EXPECT_EQ(Status(window), idle);

    // Under remote control nothing is asked.
    const size_t asked = ui.Questions().size();
    // No answer is prepared this time. The guard must come before the question, so the number of
    // questions stays the same.
    window.tripFireInProgress = true;
    window.OnRemoveFromMap();
    window.tripFireInProgress = false;
    EXPECT_EQ(ui.Questions().size(), asked);
    EXPECT_EQ(Status(window), "May not remove units under Remote Control");
}

TEST_F(UnitsStateTest, CombineWithAltSendsTheHexStateAndKeepsTheFirstSelected) {
    // The window's altDown service holds a reference to this variable, so changing it later in the
    // test acts on the window already made. That is also why the window is built by hand here and
    // not through Demo.
    bool alt = true;
    WindowServices services;
    services.player = std::make_unique<tvktest::RecordingPlayer>(sounds);
    services.sender = std::make_unique<tvktest::FullSender>(sent);
    services.screenWidth = [this]() { return screenWidth; };
    services.activeMaximised = [this]() { return maximised; };
    services.altDown = [&alt]() { return alt; };
    // Keep hands the window to the fixture, after which it is reached as the last entry of
    // windows.
    Keep(std::make_unique<MainWindow>(std::move(services)));
    windows.back()->SetPlayMode(ModemMenu::RecordBattle);
    MainWindow& window = ShowDemo(*windows.back());

    // Nothing is selected, yet with Alt held the command still goes through and sends the state of
    // the hex. The same call without Alt is refused at the end of the test.
    Fresh(window, Own, false);
    window.OnCombineBreakdown();
    EXPECT_EQ(Status(window), idle);
    EXPECT_EQ(sent, std::vector<std::string>{At("state", Own)});

    Fresh(window, Own);
    window.OnCombineBreakdown();
    EXPECT_EQ(sent, std::vector<std::string>{At("state", Own)});
    // The command must leave the first unit selected, which the panel reports as index 0.
    EXPECT_EQ(window.Panel()->SelectedIndices(), std::vector<int>{0});

    // Without Alt and without units the engine refuses.
    alt = false;
    Fresh(window, Own, false);
    window.OnCombineBreakdown();
    EXPECT_EQ(Status(window), "No units have been selected to Combine/Breakdown");
    EXPECT_TRUE(sent.empty());
}

TEST_F(UnitsStateTest, DiggingInSoundsOnlyAtSlowActionSpeeds) {
    MainWindow& window = Demo();
    // The two delays lie on either side of the limit: 1024 must play the sound and 1023 must not.
    // The digging-in itself is carried out and sent at both.
    for (const int delay : {1024, 1023}) {
        SCOPED_TRACE(delay);
        Fresh(window, Digger);
        qx::_delay = delay;
        window.OnToggleDiggingIn();
        ASSERT_EQ(sent, std::vector<std::string>{At("state", Digger)});
        // The empty check comes first because back() must not be called on an empty vector, which
        // is what a silent run may leave.
        const bool dug = !sounds.played.empty() && sounds.played.back().ends_with("Dig.wav");
        EXPECT_EQ(dug, delay >= 1024);
        EXPECT_EQ(window.Panel()->SelectedIndices(), std::vector<int>{0});
    }
}

// Buttons are numbered 0 to 5, with UpRight at 1 and Down at 3. Only those two are given, so only
// they are enabled, and the dialog opens with button 1 already chosen. Without a click the result
// is UpRight; a click on button 3 makes it Down.
TEST_F(UnitsStateTest, TheBuildDialogOffersOnlyTheGivenDirections) {
    MainWindow& window = Demo();
    for (const bool pickDown : {false, true}) {
        BridgeBuildDialog dialog(DirectionSet::UpRight | DirectionSet::Down, &window);
        std::vector<bool> enabled;
        // The function runs while the dialog is open, so the buttons are read as the user would
        // find them. Its return value is what DoModal gives back.
        ui.AnswerDialog([&](QDialog&) {
            for (int i = 0; i < 6; ++i)
                enabled.push_back(dialog.Button(i)->isEnabled());
            EXPECT_TRUE(dialog.Button(1)->isChecked());
            if (pickDown)
                dialog.Button(3)->click();
            return IDOK;
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.windowTitle(), "Bridge Build Dialog");
        EXPECT_EQ(enabled, (std::vector<bool>{false, true, false, true, false, false}));
        EXPECT_EQ(dialog.Direction(), pickDown ? DirectionSet::Down : DirectionSet::UpRight);
    }
}

// With no direction to offer, the command skips the dialog and passes the selected unit to the
// engine with 64 as the direction. The engine's refusal then becomes the status text, which the
// test checks by making the same call itself.
TEST_F(UnitsStateTest, BridgeOperationsWithoutDirectionsAskTheEngineWithNone) {
    MainWindow& window = Demo();
    Fresh(window, Own);
    Unphase(window);
    const int dialogs = ui.DialogsRun();
    window.OnBridgeOperations();
    EXPECT_EQ(ui.DialogsRun(), dialogs);
    const int unit = 1;
    EXPECT_EQ(Status(window), window.Engine().BridgeBuildCmd(Own.x(), Own.y(), &unit, 1, 64).c_str());
    EXPECT_TRUE(sent.empty());
}

TEST_F(UnitsStateTest, TheDamageDialogOffersTheUndamagedTargetsAndNoOKWithoutOne) {
    MainWindow& window = Demo();
    Fresh(window, Own);
    Control& engine = window.Engine();
    // The first half depends on this hex having no target, so the test stops here if the demo has
    // one.
    ASSERT_EQ(BridgeDamageDialog::Targets(engine, Own.x(), Own.y()).Value(), 0);
    {
        BridgeDamageDialog dialog(engine, Own.x(), Own.y(), &window);
        ui.AnswerDialog([&](QDialog&) {
            // Control 1 is the OK button. With no target it is disabled along with all six
            // direction buttons, which leaves Cancel as the way out.
            EXPECT_FALSE(dialog.Control(1)->isEnabled());
            for (int i = 0; i < 6; ++i)
                EXPECT_FALSE(dialog.Button(i)->isEnabled());
            return IDCANCEL;
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialog.windowTitle(), "Bridge Damage Dialog");
    }
    // Two hexsides get a ditch and one of them, UpLeft, is then marked as damaged. Down and UpLeft
    // less the damaged UpLeft leaves Down as the single target.
    engine.SetTankDitch(Own.x(), Own.y(), DirectionSet::Down | DirectionSet::UpLeft);
    engine.SetBridgeDamage(Own.x(), Own.y(), DirectionSet::UpLeft);
    EXPECT_EQ(BridgeDamageDialog::Targets(engine, Own.x(), Own.y()).Value(), DirectionSet::Down);
    BridgeDamageDialog dialog(engine, Own.x(), Own.y(), &window);
    ui.AnswerDialog([&](QDialog&) {
        EXPECT_TRUE(dialog.Control(1)->isEnabled());
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The answer clicks no direction button, so the dialog must have chosen the only target by
    // itself.
    EXPECT_EQ(dialog.Direction(), DirectionSet::Down);
}

// Follows the command through its stages in order: the check for something to damage, the dialog,
// the engine's refusal, and at last an attempt that is carried out. The dialog count is never
// reset, so it is expected to go from 0 to 1 to 2.
TEST_F(UnitsStateTest, DamageNextToTheHotSpotChecksFirstAndStopsAtCancelOrRefusal) {
    MainWindow& window = Demo();
    HighRandom quiet;
    // Nothing to damage: no dialog.
    Fresh(window, Digger);
    window.OnDamageBridgeFerryOrATDitch();
    EXPECT_EQ(Status(window), "No valid bridge or ferry or AT ditch exists adjacent to current Hot Spot hex");
    EXPECT_EQ(ui.DialogsRun(), 0);

    // A trail runs through the hex, so the dialog comes, but no hexside may be chosen: only Cancel.
    Fresh(window, Own);
    // Starts as true so that the later check for false can pass only if the dialog really opened
    // and the function ran.
    bool okEnabled = true;
    ui.AnswerDialog([&okEnabled](QDialog& dialog) {
        // The command makes this dialog itself, so the test only gets it as a QDialog and has to
        // cast it to reach its controls by number.
        okEnabled = static_cast<CSmartDialog&>(dialog).Control(1)->isEnabled();
        return IDCANCEL;
    });
    window.OnDamageBridgeFerryOrATDitch();
    EXPECT_EQ(ui.DialogsRun(), 1);
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(sent.empty());

    // Cancel changes nothing and shows nothing.
    Fresh(window, Own);
    // The ditch gives the dialog a hexside to choose, so that leaving it here is a true cancel. It
    // must be set after Fresh, which would load the demo over it.
    window.Engine().SetTankDitch(Own.x(), Own.y(), DirectionSet::Down);
    ui.AnswerDialog(IDCANCEL);
    window.OnDamageBridgeFerryOrATDitch();
    EXPECT_EQ(ui.DialogsRun(), 2);
    EXPECT_EQ(Status(window), idle);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(window.IsModified());

    // No engineer among the selected units: the refusal ends the command.
    ui.AnswerDialog(IDOK);
    // There is no Fresh before this step: the cancelled command changed nothing, so the ditch and
    // the selection are still there. This time OK is answered and the engine gets to judge the
    // unit.
    window.OnDamageBridgeFerryOrATDitch();
    EXPECT_EQ(Status(window),
              "No valid engineer units have been selected for damage, else insufficient Movement Points");
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(window.IsModified());
    EXPECT_TRUE(ui.Questions().empty()); // no "Damage Attempt" box

    // Engineers make the attempt.
    Fresh(window, Engineer);
    // The same ditch as before, now next to engineers, so the only thing that differs from the
    // refused case is the unit.
    window.Engine().SetTankDitch(Engineer.x(), Engineer.y(), DirectionSet::Down);
    ui.AnswerDialog(IDOK);
    window.OnDamageBridgeFerryOrATDitch();
    EXPECT_EQ(Status(window), idle);
    EXPECT_EQ(sent, std::vector<std::string>{At("state", Engineer)});
    EXPECT_TRUE(window.IsModified());
    // The attempt uses up the unit's whole turn: the points it has moved must equal its full
    // movement allowance.
    EXPECT_EQ(window.StackCounter(Engineer.x(), Engineer.y(), 1)->moved,
              window.Engine().MovementAllowance(*window.StackCounter(Engineer.x(), Engineer.y(), 1)));
}

} // namespace

namespace {

// Counters that leave the stack between the selection and the command (trip fire, a fire report) must not
// hand their places to the counters below them.
TEST_F(UnitsStateTest, AfterAnEliminationToTopMovesOnlyTheSelectedSurvivor) {
    // Builds a stack of three on Own, selects the first and third, then removes the first. The
    // third moves up to second place, so the old indices 0 and 2 no longer fit: 0 would now mean
    // the unselected counter and 2 would lie past the end.
    MainWindow& window = Demo();
    Fresh(window, Own, false);
    Control& engine = window.Engine();
    for (const QPoint from : {OnRail, Digger}) {
        // Appending puts the counters below Own's unit, so the one from OnRail becomes second and
        // the one from Digger third. The source stack is freed only afterwards, because the
        // counter is read from it.
        ListAppend(engine.stacks(Own.x(), Own.y()), *engine.TopCounter(from.x(), from.y()));
        ListFreeAll(engine.stacks(from.x(), from.y()));
    }
    // Units are remembered by their pointers since their positions change below. StackCounter
    // counts from 1, so position 3 is index 2 in the selection.
    const UnitItem* survivor = window.StackCounter(Own.x(), Own.y(), 3)->unit;
    const UnitItem* other = window.StackCounter(Own.x(), Own.y(), 2)->unit;
    const int selected[] = {0, 2};
    window.SelectUnits(Own.x(), Own.y(), selected, 2);

    engine.EliminateCounter(Own.x(), Own.y(), *engine.TopCounter(Own.x(), Own.y()));
    // Has to run after the elimination and before the command, so that the selection is matched to
    // the counters that are left.
    window.UpdateSelected();
    window.OnToTopOfStack();
    // Before the command the order was other, survivor. It must now be survivor, other. Had the
    // old index 0 been used, the unselected counter would have stayed on top.
    EXPECT_EQ(window.StackCounter(Own.x(), Own.y(), 1)->unit, survivor);
    EXPECT_EQ(window.StackCounter(Own.x(), Own.y(), 2)->unit, other);
    EXPECT_EQ(sent, std::vector<std::string>{At("state", Own)});
}

} // namespace
