// The game window's cost over the engine: one A/I side's turn of the demo battle played through the
// window's A/I menu (offscreen 1920 x 1080, every delay 0), with on-map results on, and off with the
// action dialog in Run mode, beside the same turn played by the engine's step driver with a silent
// view, in the same run. Both open the battle with the same seeds; the other side's phases are played
// untimed the same way, and each run reports a hash of the saved battle so that the figures are known
// to compare the same turn. Beside them the window's full redraw, the unit later window figures (a
// phase change, the start-up) are judged by. Needs the offscreen platform, which the program picks
// itself when none is named.
#include "AIAction.h"
#include "AIDriver.h"
#include "Auxiliary.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "Draw.h"
#include "GameSettings.h"
#include "HeadlessAI.h"
#include "Logging.h"
#include "MainWindow.h"
#include "Misc.h"
#include "Platform.h"
#include "Random.h"
#include "ScriptedUiServices.h"
#include "SettingsProfile.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int WindowWidth = 1920;
constexpr int WindowHeight = 1080;
constexpr int Turns = 1;
constexpr int StepCap = 20000;
constexpr uint32_t Seed = 1917;

// What every window benchmark shares: the application, a home folder holding the demo title's data,
// a profile of its own, questions answered by their default buttons, and the window and battle a
// benchmark plays on. A later figure (a phase change, the start-up) adds its benchmark beside these
// and compares with BM_WindowFullRedraw.
class WindowBench {
public:
    static WindowBench& Instance() {
        static WindowBench bench;
        return bench;
    }

    // A shown window with the demo battle opened, both sides under the A/I, the seeds reset.
    std::unique_ptr<MainWindow> MakeWindow() {
        ResetSeeds();
        auto window = std::make_unique<MainWindow>(WindowServices{});
        Open(window->Engine());
        window->resize(WindowWidth, WindowHeight);
        window->show();
        QCoreApplication::processEvents();
        window->Startup();
        // The settings read at the start bring their delays.
        qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
        qx::_isai[0] = qx::_isai[1] = true;
        return window;
    }

    // The demo battle as the game opens it, with the A/I on for both sides; the rules come from the
    // scenario's header, read first.
    void Open(Control& engine) const {
        const std::string path = home_ + "/Scenarios/Valcresse.scn";
        int rules = 0;
        {
            Control header;
            std::ifstream file(path, std::ios::binary);
            CountingStreamBuffer buffer(file.rdbuf());
            std::istream in(&buffer);
            if (header.Scenario::Read(in))
                rules = header.optionFlags;
        }
        engine.solver.SetClock([] { return int64_t{0}; });
        std::ifstream file(path, std::ios::binary);
        CountingStreamBuffer buffer(file.rdbuf());
        std::istream in(&buffer);
        const int aiOn[2] = {1, 1};
        const bool clear[2] = {false, false};
        CharString report;
        if (!engine.New(in, aiOn, clear, report, rules)) {
            std::fprintf(stderr, "%s does not load\n", path.c_str());
            std::exit(1);
        }
    }

    static void ResetSeeds() {
        SetRandomSeed(Seed);
        qx::SetFreshSeedSource([fresh = Seed]() mutable { return fresh += 7919; });
    }

private:
    WindowBench() {
        qx::_loglevel = 0;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_window";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        home_ =
            (std::filesystem::temp_directory_path() / ("bench_window_" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(home_);
        for (const char* sub : {"Data", "Scenarios"})
            std::filesystem::copy(std::string(QX_DEMO_DATA) + "/" + sub, home_ + "/" + sub,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        std::filesystem::create_directories(home_ + "/Media");
        std::filesystem::current_path(home_);
        qx::SetGameHomeDirectory(home_);
        ApplyTitle(0);
        qx::SettingsProfile::RedirectTo(home_ + "/settings");
        profile_ = std::make_unique<qx::SettingsProfile>("BenchWindow");
        qx::SetProfileStore(profile_.get());
        qx::SetUiServices(&ui_);
        qx::InstallPlatformHooks();
        qx::Profile().SetInt("Options", "intro", 0);
        GameSettings::Instance().confirmspeeds.Set(false);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
            std::filesystem::remove_all(Instance().home_, ignored);
        });
    }

    std::string home_;
    std::unique_ptr<qx::SettingsProfile> profile_;
    qx::ScriptedUiServices ui_;
};

// A view that shows nothing, as the headless loop's.
class SilentView : public AIDriverView {
public:
    void StepBegins() override {}
    void Busy(bool) override {}
    void Moved(const CharString&, const AIMoveStep&) override {}
    void Propose(int, const CharString&, HexPair, HexPair, int, bool) override { ++steps; }
    void Carried(int, const CharString&, HexPair) override {}
    void StagesDone(int) override {}

    int steps = 0;
};

double BattleHash(const Control& engine) {
    return static_cast<double>(std::hash<std::string>{}(test_support::SavedBattle(engine)) & 0xffffffu);
}

// Plays phases until the turns run out or the battle ends, the timed side's phases and phase starts
// timed; the A/I's phase is played by the given function. The new phase is begun as the headless
// driver begins it.
void PlayTurns(benchmark::State& state, Control& engine, AIDriver& driver, int timedSide,
               const std::function<void()>& playPhase) {
    const int lastTurn = engine.turn + Turns;
    bool timing = true;
    auto timeWhile = [&](bool on) {
        if (on == timing)
            return;
        if (on)
            state.ResumeTiming();
        else
            state.PauseTiming();
        timing = on;
    };
    for (;;) {
        timeWhile(engine.side == timedSide);
        if (engine.IsAIControlled(engine.side))
            playPhase();
        timeWhile(false);
        if (!engine.NextPhase() || engine.turn >= lastTurn)
            break;
        timeWhile(engine.side == timedSide);
        test_support::BeginPhase(engine);
        driver.ResolvePlannedFire();
    }
    timeWhile(true);
}

// Args: the side whose turn is timed.
void BM_DriverTurnDemo(benchmark::State& state) {
    WindowBench& bench = WindowBench::Instance();
    const int side = static_cast<int>(state.range(0));
    double hash = 0;
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WindowBench::ResetSeeds();
        auto engine = std::make_unique<Control>();
        bench.Open(*engine);
        SilentView view;
        AIDriver driver(*engine, view);
        state.ResumeTiming();
        PlayTurns(state, *engine, driver, side,
                  [&]() { test_support::PlayAIPhase(driver, *engine, StepCap); });
        state.PauseTiming();
        hash = BattleHash(*engine);
        steps = view.steps;
        engine.reset();
        qx::SetFreshSeedSource(nullptr);
        state.ResumeTiming();
    }
    state.counters["battle hash"] = hash;
    state.counters["steps"] = steps;
}
BENCHMARK(BM_DriverTurnDemo)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// Lets the window's chain run to its end: the stages done and neither the step timer nor the action
// dialog's timer armed. A chain stuck for two minutes ends the program.
void RunChain(MainWindow& window) {
    const QDeadlineTimer deadline(120000);
    AIAction* dialog = window.ActionDialog();
    for (;;) {
        const bool armed =
            window.Timers().IsActive(AIMenu::StepTimer) || (dialog && dialog->TimerInterval() >= 0);
        if (window.Driver().mode == ModeDone && !armed)
            return;
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "the window's A/I chain is stuck in stage %d\n", window.Driver().state);
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
}

// Args: the side whose turn is timed; on-map results (1), or the action dialog in Run mode (0).
void BM_WindowTurnDemo(benchmark::State& state) {
    WindowBench& bench = WindowBench::Instance();
    const int side = static_cast<int>(state.range(0));
    const bool onMap = state.range(1) != 0;
    double hash = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameSettings::Instance().onmap.Set(onMap);
        std::unique_ptr<MainWindow> window = bench.MakeWindow();
        AIAction& dialog = *window->ActionDialog();
        state.ResumeTiming();
        PlayTurns(state, window->Engine(), window->Driver(), side, [&]() {
            // Run is pressed, as a player presses it, when the dialog first waits.
            const bool pressRun = !onMap && !dialog.Run();
            qx::_delay_isai = pressRun ? 1 : 0;
            window->RunAI();
            qx::_delay_isai = 0;
            if (pressRun)
                dialog.OnToggleStop();
            RunChain(*window);
        });
        state.PauseTiming();
        hash = BattleHash(window->Engine());
        window.reset();
        QCoreApplication::processEvents();
        qx::SetFreshSeedSource(nullptr);
        state.ResumeTiming();
    }
    state.counters["battle hash"] = hash;
}
BENCHMARK(BM_WindowTurnDemo)->ArgsProduct({{0, 1}, {1, 0}})->Iterations(3)->Unit(benchmark::kMillisecond);

// The reference of the window's figures: the whole visible map drawn again and shown.
void BM_WindowFullRedraw(benchmark::State& state) {
    std::unique_ptr<MainWindow> window = WindowBench::Instance().MakeWindow();
    Draw& view = *window->View();
    for (auto _ : state) {
        view.RedrawAll();
        QCoreApplication::processEvents();
    }
    window.reset();
    qx::SetFreshSeedSource(nullptr);
}
BENCHMARK(BM_WindowFullRedraw)->Unit(benchmark::kMillisecond);

} // namespace
