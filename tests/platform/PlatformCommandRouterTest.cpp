#include "CommandRouter.h"
#include "EventPump.h"
#include "MenuKeys.h"
#include "PlatformTestSupport.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <string>
#include <vector>

namespace {

class CommandRouterTest : public platformtest::ScriptedFixture {
protected:
    QMainWindow window;
    qx::CommandRouter router{&window};
};

TEST_F(CommandRouterTest, UpdateHandlersSetTheMenuBeforeItShows) {
    bool linkGraph = false;
    router.Add(1111, [] {});
    router.AddUpdate(1111, [&](qx::CommandUi& entry) { entry.SetCheck(linkGraph ? 1 : 0); });
    router.AddUpdate(1112, [](qx::CommandUi& entry) { entry.Enable(true); }); // enabled only with a handler
    router.Add(1113, [] {});
    router.AddUpdate(1113, [](qx::CommandUi& entry) { entry.Enable(false); });
    const std::vector<qx::MenuEntry> table = {{qx::MenuPopup, "&A/I"},      {1111, "Link Graph"},
                                              {qx::MenuSeparator, nullptr}, {1112, "No Handler"},
                                              {1113, "Disabled"},           {qx::MenuPopupEnd, nullptr}};
    router.BuildMenuBar(window.menuBar(), table);
    ASSERT_EQ(window.menuBar()->actions().size(), 1);
    QMenu* menu = window.menuBar()->actions().first()->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 4);

    linkGraph = true;
    emit menu->aboutToShow();
    EXPECT_TRUE(router.Action(1111)->isChecked());
    EXPECT_TRUE(router.Action(1111)->isEnabled());
    EXPECT_TRUE(router.Action(1112)->isEnabled()) << "the update handler enabled it";
    EXPECT_FALSE(router.Action(1113)->isEnabled());

    linkGraph = false;
    emit menu->aboutToShow();
    EXPECT_FALSE(router.Action(1111)->isChecked());
}

TEST_F(CommandRouterTest, CommandWithoutHandlerIsDisabled) {
    const std::vector<qx::MenuEntry> table = {
        {qx::MenuPopup, "File"}, {101, "Open"}, {qx::MenuPopupEnd, nullptr}};
    router.BuildMenuBar(window.menuBar(), table);
    emit window.menuBar()->actions().first()->menu()->aboutToShow();
    EXPECT_FALSE(router.Action(101)->isEnabled());
    EXPECT_FALSE(router.Execute(101));
}

TEST_F(CommandRouterTest, ExecuteAsksTheUpdateHandlerFirst) {
    int runs = 0;
    bool allowed = false;
    router.Add(307, [&] { ++runs; });
    router.AddUpdate(307, [&](qx::CommandUi& entry) { entry.Enable(allowed); });
    EXPECT_FALSE(router.Execute(307));
    allowed = true;
    EXPECT_TRUE(router.Execute(307)) << "a stale disabled state must not stop an allowed command";
    EXPECT_EQ(runs, 1);
}

TEST_F(CommandRouterTest, LaterLayerReplacesHandlerAndRangesPassTheId) {
    std::vector<int> calls;
    router.AddRange(1609, 1618, [&](int id) { calls.push_back(id); });
    router.Add(1610, [&] { calls.push_back(-1); });
    EXPECT_TRUE(router.Execute(1609));
    EXPECT_TRUE(router.Execute(1610));
    EXPECT_TRUE(router.Execute(1618));
    EXPECT_FALSE(router.Execute(1619));
    EXPECT_EQ(calls, (std::vector<int>{1609, -1, 1618}));
}

TEST_F(CommandRouterTest, PromptAndTipSplitAtTheLineFeed) {
    router.SetPrompt(201, "Advance to next phase\nNext Phase");
    router.SetPrompt(202, "Only a prompt");
    EXPECT_EQ(router.Prompt(201), "Advance to next phase");
    EXPECT_EQ(router.Tip(201), "Next Phase");
    EXPECT_EQ(router.Action(201)->statusTip(), "Advance to next phase");
    EXPECT_EQ(router.Action(201)->toolTip(), "Next Phase");
    EXPECT_EQ(router.Prompt(202), "Only a prompt");
}

// A tip names the key that runs its command, whatever key the prompt table wrote, or none.
TEST_F(CommandRouterTest, ATipNamesOnlyAKeyThatRunsItsCommand) {
    struct Case {
        const char* tip;
        const char* key; // bound to the command; none when empty
        const char* shown;
    };
    const Case cases[] = {
        {"Resolve Assault (Ctrl+P)", "Ctrl+P", "Resolve Assault (Ctrl+P)"},
        {"Activate AI (Alt ;)", "Alt+;", "Activate AI (Alt+;)"},
        {"Resolve Assault (Ctrl+P)", "", "Resolve Assault"},
        {"Top Speed (F8)", "F9", "Top Speed (F9)"},
        {"Begin Assault", "Ctrl+B", "Begin Assault"},
        {"Speed (delay)", "", "Speed (delay)"},
    };
    int id = 500;
    for (const Case& c : cases) {
        ++id;
        router.Add(id, [] {});
        router.SetPrompt(id, QString("Prompt\n") + c.tip);
        QAction* action = router.Action(id); // made before the key: its tip follows the binding
        if (*c.key)
            router.AddAccelerator(id, QKeySequence(c.key));
        EXPECT_EQ(router.Tip(id).toStdString(), c.shown) << c.tip;
        EXPECT_EQ(action->toolTip().toStdString(), c.shown) << c.tip;
    }
    // A key that moves to another command leaves the first one's tip.
    router.AddAccelerator(id, QKeySequence("Ctrl+P"));
    EXPECT_EQ(router.Action(501)->toolTip().toStdString(), "Resolve Assault");
}

TEST_F(CommandRouterTest, APromptTableSetsEachRowAndALaterRowOfAnIdWins) {
    const qx::CommandPrompt table[] = {
        {301, "To top\nTop"}, {302, "To bottom\nBottom"}, {301, "Again\nAgain"}};
    router.SetPrompts(table);
    EXPECT_EQ(router.Prompt(301), "Again");
    EXPECT_EQ(router.Tip(302), "Bottom");
    EXPECT_EQ(router.Action(302)->statusTip(), "To bottom");
}

TEST_F(CommandRouterTest, AcceleratorsRunTheirCommandAndAKeyMovesToItsLastBinding) {
    std::vector<int> calls;
    router.Add(202, [&] { calls.push_back(202); });
    router.Add(303, [&] { calls.push_back(303); });
    router.AddAccelerators(
        std::vector<qx::Accelerator>{{QKeySequence("Ctrl+N"), 202}, {QKeySequence("F5"), 202}});
    EXPECT_TRUE(router.TranslateKey(QKeySequence("Ctrl+N")));
    EXPECT_TRUE(router.TranslateKey(QKeySequence("F5")));
    router.AddAccelerator(303, QKeySequence("F5"));
    EXPECT_TRUE(router.TranslateKey(QKeySequence("F5")));
    EXPECT_FALSE(router.TranslateKey(QKeySequence("F6")));
    EXPECT_EQ(calls, (std::vector<int>{202, 202, 303}));
}

TEST_F(CommandRouterTest, GameChangingCommandsAreRefusedInsideTheNestedPump) {
    int phase = 0;
    int view = 0;
    router.Add(201, [&] { ++phase; });
    router.Add(1701, [&] { ++view; });
    router.MarkGameChanging(101, 499);
    bool busySeen = false;
    QTimer::singleShot(0, &window, [&] {
        busySeen = qx::PumpBusy();
        router.Execute(201);
        router.Execute(1701);
    });
    for (int i = 0; i < 20 && !busySeen; ++i)
        qx::PumpEvents();
    ASSERT_TRUE(busySeen);
    EXPECT_FALSE(qx::PumpBusy());
    EXPECT_EQ(phase, 0) << "a phase command ran inside a pause";
    EXPECT_EQ(view, 1);
    EXPECT_EQ(ui.Beeps(), 1);
    EXPECT_TRUE(router.Execute(201)) << "outside the pump the command runs";
    EXPECT_EQ(phase, 1);
}

// The commands that hand the game back are kept while the pump runs, said to be kept, and run in the order
// given once the pump is over, not inside it.
TEST_F(CommandRouterTest, KeptCommandsRunInOrderOnceTheNestedPumpIsOver) {
    std::vector<int> ran;
    std::vector<int> kept;
    router.AddRange(1100, 1105, [&](int id) { ran.push_back(id * (qx::PumpBusy() ? -1 : 1)); });
    router.MarkGameChanging(1100, 1109);
    router.MarkKeptWhileBusy(1100, 1105);
    router.SetKeptWhileBusy([&](int id) { kept.push_back(id); });
    bool given = false;
    QTimer::singleShot(0, &window, [&] {
        given = router.Execute(1103) && router.Execute(1100);
        qx::PumpEvents();
    });
    for (int i = 0; i < 20 && !given; ++i)
        qx::PumpEvents();
    ASSERT_TRUE(given);
    EXPECT_EQ(kept, (std::vector<int>{1103, 1100}));
    EXPECT_TRUE(platformtest::RunUntil([&] { return ran.size() >= 2; }, 30));
    EXPECT_EQ(ran, (std::vector<int>{1103, 1100})) << "run inside the pump, or lost";
    EXPECT_EQ(ui.Beeps(), 0);
    EXPECT_FALSE(router.RunKept()) << "nothing is kept twice";
}

// A kept command waits until nothing it could cut into goes on: the nested pump, a command still running
// (here one that waits in an event loop of its own after its pump, as a box would), and whatever the
// window holds it for. A command kept while the pump runs is never refused by the window: outside the
// pump it is taken where every other command that changes the game is refused.
TEST_F(CommandRouterTest, AKeptCommandWaitsForWhatItCouldCutIntoAndIsNeverRefusedOutsideThePump) {
    std::vector<std::string> events;
    bool holding = false;
    router.Add(104, [&] { events.push_back(qx::PumpBusy() ? "104 in the pump" : "104"); });
    router.Add(202, [&] { events.push_back("202"); });
    router.Add(201, [&] {
        events.push_back("201 begins");
        QTimer::singleShot(0, &window, [&] { router.Execute(104); });
        for (int i = 0; i < 20 && events.size() < 2; ++i)
            qx::PumpEvents();
        // The box of a command: its own event loop, where the kept command's timer fires too.
        QEventLoop box;
        QTimer::singleShot(100, &box, &QEventLoop::quit);
        box.exec();
        events.push_back("201 ends");
    });
    router.MarkGameChanging(101, 299);
    router.MarkKeptWhileBusy(101, 108);
    // The window refuses every command that changes the game but the one that runs first.
    router.SetRefusing([](int id) { return id != 201; });
    router.SetHoldingKept([&] { return holding; });
    router.SetKeptWhileBusy([&](int id) { events.push_back("kept " + std::to_string(id)); });

    ASSERT_TRUE(router.Execute(201));
    EXPECT_TRUE(platformtest::RunUntil([&] { return events.size() >= 4; }, 30));
    EXPECT_EQ(events, (std::vector<std::string>{"201 begins", "kept 104", "201 ends", "104"}));

    events.clear();
    holding = true;
    QTimer::singleShot(0, &window, [&] { router.Execute(104); });
    for (int i = 0; i < 20 && events.empty(); ++i)
        qx::PumpEvents();
    ASSERT_EQ(events, (std::vector<std::string>{"kept 104"}));
    bool looked = false;
    QTimer::singleShot(100, &window, [&] { looked = true; });
    ASSERT_TRUE(platformtest::RunUntil([&] { return looked; }, 30));
    EXPECT_EQ(events, (std::vector<std::string>{"kept 104"})) << "run while the window held it";
    holding = false;
    EXPECT_TRUE(platformtest::RunUntil([&] { return events.size() >= 2; }, 30));

    events.clear();
    EXPECT_TRUE(router.Execute(104)) << "refused outside the pump";
    EXPECT_FALSE(router.Execute(202));
    EXPECT_EQ(events, (std::vector<std::string>{"104"}));
}

TEST_F(CommandRouterTest, ToolButtonsFollowUpdateHandlersWhileIdle) {
    bool on = false;
    router.Add(1703, [] {});
    router.AddUpdate(1703, [&](qx::CommandUi& entry) { entry.SetCheck(on ? 1 : 0); });
    QToolBar* bar = window.addToolBar("Main");
    const std::vector<int> ids = {1703, qx::MenuSeparator, 1704};
    router.BuildToolBar(bar, ids);
    EXPECT_EQ(bar->actions().size(), 3);
    EXPECT_GT(router.IdleInterval(), 0);
    window.show();
    on = true;
    router.UpdateIdle();
    EXPECT_TRUE(router.Action(1703)->isChecked());
    EXPECT_FALSE(router.Action(1704)->isEnabled());
    EXPECT_EQ(qx::CommandRouter::Of(bar), &router);
}

TEST_F(CommandRouterTest, ClickingAnActionRunsTheCommand) {
    int runs = 0;
    router.Add(105, [&] { ++runs; });
    router.Update(105);
    router.Action(105)->trigger();
    EXPECT_EQ(runs, 1);
}

// A key that runs a command and is also the Alt key of a menu title ("&Assault", Alt+A) runs the
// command, typed in the window wherever its focus lies, and opens no menu; the Alt key of a title that no
// command takes opens its menu, and a key typed in another window is that window's.
// A keypad key runs the command bound to it, NumLock on or off, and never the plain key's: the window
// takes it before the window system's shortcuts, which on X leave the keypad out. A keypad key bound to
// nothing runs nothing, a sign as a digit; a keypad key whose digit is bound to nothing is the key it stands
// for. The decimal key is the keypad's point whether the layout writes a point or a comma with it.
TEST_F(CommandRouterTest, AKeypadKeyRunsItsOwnCommandNeverThePlainKeys) {
    router.AddAccelerator(1801, QKeySequence(Qt::KeypadModifier | Qt::Key_1));
    router.AddAccelerator(822, QKeySequence(Qt::Key_1));
    router.AddAccelerator(823, QKeySequence(Qt::Key_2));
    router.AddAccelerator(1303, QKeySequence(Qt::Key_Left));
    router.AddAccelerator(1024, QKeySequence(Qt::KeypadModifier | Qt::Key_Period));
    router.AddAccelerator(810, QKeySequence(Qt::Key_Period));
    router.AddAccelerator(811, QKeySequence(Qt::Key_Comma));
    router.AddAccelerator(821, QKeySequence(Qt::ALT | Qt::Key_Comma));
    router.AddAccelerator(804, QKeySequence(Qt::Key_Equal));
    router.AddAccelerator(803, QKeySequence(Qt::Key_Minus));
    router.AddAccelerator(825, QKeySequence(Qt::SHIFT | Qt::Key_1));
    auto* edit = new QLineEdit(&window);
    window.setCentralWidget(edit);
    window.setFocus();
    ASSERT_TRUE(test_support::Activated(window));
    const std::vector<test_support::KeyCommand> table = {
        {Qt::KeypadModifier | Qt::Key_1, 1801},
        {Qt::KeypadModifier | Qt::Key_End, 1801},
        {QKeyCombination(Qt::Key_1), 822},
        {QKeyCombination(Qt::Key_End), 0},
        {Qt::KeypadModifier | Qt::Key_2, 0},
        {QKeyCombination(Qt::Key_2), 823},
        {Qt::KeypadModifier | Qt::Key_Left, 1303},
        {QKeyCombination(Qt::Key_Left), 1303},
        {Qt::KeypadModifier | Qt::Key_Period, 1024},
        {Qt::KeypadModifier | Qt::Key_Comma, 1024},
        {Qt::KeypadModifier | Qt::Key_Delete, 1024},
        {QKeyCombination(Qt::Key_Period), 810},
        {QKeyCombination(Qt::Key_Comma), 811},
        {Qt::AltModifier | Qt::KeypadModifier | Qt::Key_Comma, 0},
        {Qt::ALT | Qt::Key_Comma, 821},
        {Qt::KeypadModifier | Qt::Key_Equal, 0},
        {QKeyCombination(Qt::Key_Equal), 804},
        {Qt::KeypadModifier | Qt::Key_Minus, 0},
        {QKeyCombination(Qt::Key_Minus), 803},
        {Qt::ShiftModifier | Qt::KeypadModifier | Qt::Key_1, 0},
        {Qt::SHIFT | Qt::Key_1, 825},
        {Qt::KeypadModifier | Qt::Key_Enter, 0},
    };
    EXPECT_EQ(test_support::KeysRunningOtherCommands(window, router, table), std::vector<std::string>{});

    // A widget that types the key has it first.
    edit->setFocus();
    int ran = 0;
    router.Add(1801, [&ran] { ran = 1801; });
    test_support::Type(*edit, QKeySequence(Qt::KeypadModifier | Qt::Key_1));
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(edit->text().toStdString(), "1");
}

// A text field with the focus keeps every letter a keypad key types into it, Shift held or not (with
// NumLock off Shift gives the keypad's digits), whatever key or plain key is bound to a command; a field
// that cannot be written types nothing, and there the key runs its command.
TEST_F(CommandRouterTest, AFocusedTextFieldKeepsEveryLetterAKeypadKeyTypes) {
    const Qt::KeyboardModifier pad = Qt::KeypadModifier;
    router.AddAccelerator(1801, QKeySequence(pad | Qt::Key_1));
    router.AddAccelerator(1811, QKeySequence(Qt::ShiftModifier | pad | Qt::Key_1));
    router.AddAccelerator(822, QKeySequence(Qt::Key_1));
    router.AddAccelerator(825, QKeySequence(Qt::SHIFT | Qt::Key_1));
    router.AddAccelerator(1024, QKeySequence(pad | Qt::Key_Period));
    router.AddAccelerator(1025, QKeySequence(Qt::ShiftModifier | pad | Qt::Key_Period));
    router.AddAccelerator(811, QKeySequence(Qt::Key_Comma));
    router.AddAccelerator(1022, QKeySequence(pad | Qt::Key_Plus));
    window.setCentralWidget(new QWidget(&window));
    ASSERT_TRUE(test_support::Activated(window));
    const std::vector<QKeyCombination> keys = {
        pad | Qt::Key_1,
        Qt::ShiftModifier | pad | Qt::Key_1,
        Qt::ShiftModifier | pad | Qt::Key_0,
        Qt::ShiftModifier | pad | Qt::Key_7,
        pad | Qt::Key_Period,
        Qt::ShiftModifier | pad | Qt::Key_Period,
        pad | Qt::Key_Comma,
        Qt::ShiftModifier | pad | Qt::Key_Comma,
        pad | Qt::Key_Plus,
        Qt::ShiftModifier | pad | Qt::Key_Minus,
    };
    EXPECT_EQ(test_support::LettersTakenFromAField(test_support::FocusedFieldIn(window), router, keys),
              std::vector<std::string>{});

    auto* shown = new QLineEdit(&window);
    shown->setReadOnly(true);
    shown->show();
    shown->setFocus();
    int ran = 0;
    router.Add(1811, [&ran] { ran = 1811; });
    test_support::Type(*shown, QKeySequence(Qt::ShiftModifier | pad | Qt::Key_1));
    EXPECT_EQ(ran, 1811);
    EXPECT_EQ(shown->text().toStdString(), "");
}

TEST_F(CommandRouterTest, AKeyOfACommandComesBeforeTheMenuBarsAltKey) {
    int ran = 0;
    router.Add(604, [&ran] { ran = 604; });
    router.AddAccelerator(604, QKeySequence(Qt::ALT | Qt::Key_A));
    const std::vector<qx::MenuEntry> table = {
        {qx::MenuPopup, "&Assault"}, {701, "Resolve"}, {qx::MenuPopupEnd, nullptr},
        {qx::MenuPopup, "&Game"},    {702, "Next"},    {qx::MenuPopupEnd, nullptr}};
    router.BuildMenuBar(window.menuBar(), table);
    auto* edit = new QLineEdit(&window);
    window.setCentralWidget(edit);
    QMenu* assault = window.menuBar()->actions()[0]->menu();
    QMenu* game = window.menuBar()->actions()[1]->menu();
    ASSERT_TRUE(test_support::Activated(window));
    struct Row {
        const char* focus;
        QWidget* widget;
    };
    for (const Row& row : {Row{"the window", &window}, Row{"a line edit", edit}}) {
        SCOPED_TRACE(row.focus);
        row.widget->setFocus();
        ran = 0;
        test_support::Type(window, QKeySequence(Qt::ALT | Qt::Key_A));
        EXPECT_EQ(ran, 604);
        EXPECT_FALSE(assault->isVisible());
        EXPECT_EQ(edit->text().toStdString(), "");
        test_support::Type(window, QKeySequence(Qt::ALT | Qt::Key_G));
        EXPECT_TRUE(platformtest::RunUntil([game] { return game->isVisible(); }, 10));
        game->hide();
        QCoreApplication::processEvents();
    }

    QMainWindow other;
    ASSERT_TRUE(test_support::Activated(other));
    ran = 0;
    test_support::Type(other, QKeySequence(Qt::ALT | Qt::Key_A));
    EXPECT_EQ(ran, 0);
}

} // namespace
