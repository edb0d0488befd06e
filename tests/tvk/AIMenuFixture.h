#pragma once
// What the A/I menu's tests share: the demo battle in a shown window with both sides under the A/I,
// every delay 0, fresh generators with fixed seeds, and the chain run to its end.
#include "AIAction.h"
#include "ChooseDialog.h"
#include "EventPump.h"
#include "HeadlessAI.h"
#include "MapStatus.h"
#include "Random.h"
#include "TvkTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tvktest {

constexpr const char* HiddenMove = "Moving units at unknown location\nto hex at unknown location";

// The key as the window's shortcut for it hears it.
inline bool PressKey(MainWindow& window, const QKeySequence& key) {
    for (QShortcut* shortcut : window.findChildren<QShortcut*>())
        if (shortcut->key() == key) {
            emit shortcut->activated();
            return true;
        }
    // The keypad's keys are no shortcuts: the window runs their commands from the key press itself.
    if (!key[0].keyboardModifiers().testFlag(Qt::KeypadModifier) || window.Commands().KeyCommand(key) == 0)
        return false;
    window.Commands().TranslateKey(key);
    return true;
}

// Does things from inside the nested pump of an action shown on the map, one thing per action, and keeps
// what the status line said right after each.
class DuringActions {
public:
    DuringActions(MainWindow& window, std::vector<std::function<void()>> deeds) : deeds_(std::move(deeds)) {
        probe_.setInterval(1);
        QObject::connect(&probe_, &QTimer::timeout, [this, &window]() {
            if (said.size() >= deeds_.size() || !qx::PumpBusy() || busyOnce_)
                return;
            busyOnce_ = true;
            deeds_[said.size()]();
            said.push_back(window.StatusBar()->PaneText(0).toStdString());
        });
        // A new action's pump is told apart from the one the last deed was done in by the pump's end.
        QObject::connect(&idle_, &QTimer::timeout, [this]() {
            if (!qx::PumpBusy())
                busyOnce_ = false;
        });
        probe_.start();
        idle_.start(1);
    }
    // Presses keys, as the window's shortcuts hear them.
    DuringActions(MainWindow& window, const std::vector<QKeySequence>& keys)
        : DuringActions(window, Presses(window, keys)) {}
    bool Done() const { return said.size() >= deeds_.size(); }

    std::vector<std::string> said;

private:
    static std::vector<std::function<void()>> Presses(MainWindow& window,
                                                      const std::vector<QKeySequence>& keys) {
        std::vector<std::function<void()>> presses;
        for (const QKeySequence& key : keys)
            presses.push_back([&window, key]() { PressKey(window, key); });
        return presses;
    }

    std::vector<std::function<void()>> deeds_;
    bool busyOnce_ = false;
    QTimer probe_;
    QTimer idle_;
};

// A message the window sent, the side to move as it was sent and whether the computer played it.
struct Sent {
    std::string text;
    int side;
    bool computerMoves;
};

// Records every message the window sends, one summary line each, with the side to move and who played it.
class SideSender : public ActionSender {
public:
    explicit SideSender(std::vector<Sent>& log) : log_(log) {}
    void Watch(const Control& engine) { engine_ = &engine; }
    void Write(const std::string& text) override {
        const int side = engine_ ? engine_->side : -1;
        log_.push_back({MessageSummary(text), side, engine_ && engine_->IsAIControlled(side)});
    }

private:
    std::vector<Sent>& log_;
    const Control* engine_ = nullptr;
};

class AIMenuFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        savedIsai[0] = qx::_isai[0];
        savedIsai[1] = qx::_isai[1];
        savedPause = AIMenu::aiPauseAfterOrders;
        AIMenu::aiPauseAfterOrders = false;
        qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
        qx::_isai[0] = qx::_isai[1] = false;
        GameSettings::Instance().confirmspeeds.Set(false);
        GameSettings::Instance().onmap.Set(true);
        // The game's generator is made on its first use from a fresh seed: made here, it takes none of the
        // scripted ones, whichever test of the process comes first.
        GlobalRandom();
        qx::SetFreshSeedSource([this]() { return seed += 7919; });
    }
    void TearDown() override {
        qx::SetFreshSeedSource(nullptr);
        qx::_isai[0] = savedIsai[0];
        qx::_isai[1] = savedIsai[1];
        qx::_in_pause = false;
        AIMenu::aiPauseAfterOrders = savedPause;
        GameSettings::Instance().confirmspeeds.Set(true);
        WindowFixture::TearDown();
    }

    // The demo battle in the window, both sides run by the A/I, from its Offensive Fire phase or from its
    // start; the recording sender when none is given.
    MainWindow& DemoWindow(std::unique_ptr<ActionSender> sender = nullptr, bool fromStart = false) {
        return ShowDemoIn(MakeWindow(std::move(sender)), fromStart);
    }

    // The demo battle opened and shown in a made window, as DemoWindow shows it.
    MainWindow& ShowDemoIn(MainWindow& window, bool fromStart) {
        for (const char* sub : {"Data", "Scenarios"})
            std::filesystem::copy(std::string(QX_DEMO_DATA) + "/" + sub, home + "/" + sub,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        seed = 1;
        SetRandomSeed(4242);
        EXPECT_TRUE(OpenDemo(window.Engine(), fromStart));
        window.resize(1000, 700);
        window.show();
        QApplication::processEvents();
        window.Startup();
        // The settings read at the start bring their delays.
        qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
        qx::_isai[0] = qx::_isai[1] = true;
        return window;
    }

    // Opens the demo scenario with the A/I on for both sides, as the headless runs do.
    bool OpenDemo(Control& engine, bool fromStart = false) {
        const std::string text = test_support::ReadText(home + "/Scenarios/Valcresse.scn");
        Control header;
        std::istringstream file(text);
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        if (!header.Scenario::Read(in))
            return false;
        std::istringstream again(text);
        const int both[2] = {1, 1};
        const bool clear[2] = {false, false};
        CharString opening;
        engine.solver.SetClock([] { return int64_t{0}; });
        if (!engine.New(again, both, clear, opening, header.optionFlags))
            return false;
        while (!fromStart && engine.phase != OffensiveFirePhase) {
            if (!BeginNextPhase(engine))
                return false;
        }
        return true;
    }

    // Ends the phase and begins the next as the headless driver does; false when the battle ended.
    static bool BeginNextPhase(Control& engine) {
        if (!engine.NextPhase())
            return false;
        test_support::BeginPhase(engine);
        return true;
    }

    // Lets the timers run until the chain has nothing more armed, neither the step timer nor the action
    // dialog's; false after the deadline.
    static bool RunChain(MainWindow& window) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        const AIAction* dialog = window.ActionDialog();
        while (std::chrono::steady_clock::now() < deadline) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            if (!window.Timers().IsActive(AIMenu::StepTimer) && !(dialog && dialog->TimerInterval() >= 0))
                return true;
        }
        return false;
    }

    static void PressEscape(QWidget& window) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &press);
    }

    bool SentContains(const std::string& text) const {
        for (const std::string& line : sent)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    int SentCount(const std::string& text) const {
        int count = 0;
        for (const std::string& line : sent)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    uint32_t seed = 1;
    bool savedIsai[2] = {};
    bool savedPause = false;
};

// The A/I window fixture with the game's logs in the home's Logs folder, as a run of the game keeps them,
// and no question before a save; the battle saved at each phase's end when `saves` is set.
class LoggedAIMenuFixture : public AIMenuFixture {
protected:
    explicit LoggedAIMenuFixture(bool saves) : saves_(saves) {}
    void SetUp() override {
        AIMenuFixture::SetUp();
        GameSettings::Instance().save.Set(saves_);
        GameSettings::Instance().ask.Set(false);
        std::filesystem::create_directories(home + "/Logs");
        qx::SetLogPaths(home + "/Logs/error.log", home + "/Logs/engine.log", home + "/Logs/ai.log");
    }
    void TearDown() override {
        windows.clear();
        qx::CloseLogFiles();
        qx::SetLogPaths("", "", "");
        GameSettings::Instance().save.Set(true);
        AIMenuFixture::TearDown();
    }

    // The demo title's data and scenarios in the home folder, beside a Saves folder.
    void CopyDemo() {
        for (const char* sub : {"Data", "Scenarios"})
            std::filesystem::copy(std::string(QX_DEMO_DATA) + "/" + sub, home + "/" + sub,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        std::filesystem::create_directories(home + "/Saves");
    }

    // The window as "morvane Valcresse.scn" starts it, with every message it sends recorded (by the given
    // sender, else as summaries in `sent`): the A/I Selection Dialog gives the computer the side. The Alt
    // key is the keyboard's unless given.
    MainWindow& StartedWindow(int aiSide, std::unique_ptr<ActionSender> sender = nullptr,
                              std::function<bool()> altDown = nullptr) {
        WindowServices services;
        services.player = std::make_unique<RecordingPlayer>(sounds);
        services.sender = sender ? std::move(sender) : std::make_unique<FullSender>(sent);
        services.altDown = std::move(altDown);
        EXPECT_TRUE(services.start.Parse("Valcresse.scn"));
        Keep(std::make_unique<MainWindow>(std::move(services)));
        windows.back()->SetPlayMode(ModemMenu::RecordBattle);
        MainWindow& window = *windows.back();
        ui.AnswerDialog([aiSide](QDialog& shown) {
            dynamic_cast<ChooseDialog&>(shown).SetMode(aiSide, ChooseDialog::Automatic);
            return IDOK;
        });
        seed = 1;
        SetRandomSeed(4242);
        const int dialogs = ui.DialogsRun();
        window.resize(1000, 700);
        window.show();
        QApplication::processEvents();
        // The first paint of the process starts the battle; an earlier window may have had it.
        if (ui.DialogsRun() == dialogs)
            window.CheckStartup();
        return window;
    }

private:
    bool saves_;
};

} // namespace tvktest
