// The game window's cost over the engine: one A/I side's turn of the demo battle played through the
// window's A/I menu (offscreen 1920 x 1080, every delay 0), with on-map results on, and off with the
// action dialog in Run mode, beside the same turn played by the engine's step driver with a silent
// view, in the same run. Both open the battle with the same seeds; the other side's phases are played
// untimed the same way, and each run reports a hash of the saved battle so that the figures are known
// to compare the same turn; the large benchmark battle's turn, where a player waits for the A/I, is
// played both ways with on-map results. Beside them the window's full redraw, the unit the other window
// figures are judged by: the start-up to the demo's first painted map beside the engine's reading of the
// scenario, and a phase change of a battle no A/I plays beside the same change through the engine's
// phase driver. Needs the offscreen platform, which the program picks itself when none is named.
#include "AIAction.h"
#include "AIDriver.h"
#include "Auxiliary.h"
#include "BenchScratch.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "Draw.h"
#include "GameSettings.h"
#include "HeadlessAI.h"
#include "Logging.h"
#include "MainWindow.h"
#include "Misc.h"
#include "PhaseDriver.h"
#include "Platform.h"
#include "Random.h"
#include "ScriptedUiServices.h"
#include "SettingsProfile.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <time.h>

namespace {

constexpr int WindowWidth = 1920;
constexpr int WindowHeight = 1080;
constexpr int Turns = 1;
constexpr int StepCap = 20000;
constexpr uint32_t Seed = 1917;
// The scenarios of the turn benchmarks, in the home folder: the demo's and the large benchmark battle.
constexpr const char* DemoScenario = "Valcresse.scn";
constexpr const char* LargeScenario = "Bench.scn";

// What every window benchmark shares: the application, a home folder holding the demo title's data,
// a profile of its own, questions answered by their default buttons, and the window and battle a
// benchmark plays on.
class WindowBench {
public:
    static WindowBench& Instance() {
        static WindowBench bench;
        return bench;
    }

    // A shown window with the demo battle opened, both sides under the A/I (or neither), the seeds
    // reset.
    std::unique_ptr<MainWindow> MakeWindow(bool ai = true) {
        ResetSeeds();
        auto window = std::make_unique<MainWindow>(WindowServices{});
        Open(window->Engine(), ai);
        window->resize(WindowWidth, WindowHeight);
        window->show();
        QCoreApplication::processEvents();
        window->Startup();
        // The settings read at the start bring their delays.
        qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
        qx::_isai[0] = qx::_isai[1] = ai;
        return window;
    }

    // The demo battle as the game opens it, with the A/I on for both sides (or neither).
    void Open(Control& engine, bool ai = true, const char* scenario = DemoScenario) const {
        const int rules = ScenarioRules(scenario);
        engine.solver.SetClock([] { return int64_t{0}; });
        std::ifstream file(ScenarioPath(scenario), std::ios::binary);
        NewBattle(engine, file, ai, rules);
    }

    // The engine's own reading of a new scenario.
    static void NewBattle(Control& engine, std::istream& file, bool ai, int rules) {
        CountingStreamBuffer buffer(file.rdbuf());
        std::istream in(&buffer);
        const int aiOn[2] = {ai ? 1 : 0, ai ? 1 : 0};
        const bool clear[2] = {false, false};
        CharString report;
        if (!engine.New(in, aiOn, clear, report, rules)) {
            std::fprintf(stderr, "the demo scenario does not load\n");
            std::exit(1);
        }
    }

    // The rules come from the scenario's header, read first.
    int ScenarioRules(const char* scenario = DemoScenario) const {
        Control header;
        std::ifstream file(ScenarioPath(scenario), std::ios::binary);
        CountingStreamBuffer buffer(file.rdbuf());
        std::istream in(&buffer);
        return header.Scenario::Read(in) ? header.optionFlags : 0;
    }

    std::string ScenarioPath(const char* scenario = DemoScenario) const {
        return home_ + "/Scenarios/" + scenario;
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
        static const bench_scratch::Folder home("bench_window");
        home_ = home.Path().string();
        for (const char* sub : {"Data", "Scenarios"})
            std::filesystem::copy(std::string(QX_DEMO_DATA) + "/" + sub, home_ + "/" + sub,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        // The large battle's own files beside them; the parameter files both name stay the demo's.
        for (const char* sub : {"Data", "Scenarios"})
            std::filesystem::copy(std::string(QX_BENCH_DATA) + "/" + sub, home_ + "/" + sub,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::skip_existing);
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
    }

    std::string home_;
    std::unique_ptr<qx::SettingsProfile> profile_;
    qx::ScriptedUiServices ui_;
};

using test_support::SilentView;

double BattleHash(const Control& engine) {
    return static_cast<double>(std::hash<std::string>{}(test_support::SavedBattle(engine)) & 0xffffffu);
}

// What the timed parts cost the process: their CPU time, on the clock the benchmark's own CPU time is
// read from, page faults and context switches (every thread's), summed while the timing runs.
struct TimedUsage {
    double cpu = 0;
    double faults = 0;
    double switches = 0;

    static TimedUsage Now() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        return {static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9,
                static_cast<double>(usage.ru_minflt + usage.ru_majflt),
                static_cast<double>(usage.ru_nvcsw + usage.ru_nivcsw)};
    }

    // Adds the usage from start to now.
    void AddSince(const TimedUsage& start) {
        const TimedUsage now = Now();
        cpu += now.cpu - start.cpu;
        faults += now.faults - start.faults;
        switches += now.switches - start.switches;
    }

    // Per iteration, as counters of the benchmark.
    void Report(benchmark::State& state) const {
        const double iterations =
            static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["faults"] = faults / iterations;
        state.counters["switches"] = switches / iterations;
    }
};

// Plays phases until the turns run out or the battle ends, the timed side's phases and phase starts
// timed; the A/I's phase is played by the given function, up to the end of its stages. The new phase
// is begun as the headless driver begins it. Without a state the benchmark's timing is left alone, and
// the usage alone is summed.
void PlayTurns(benchmark::State* state, TimedUsage* usage, Control& engine, AIDriver& driver, int timedSide,
               const std::function<void()>& playPhase) {
    const int lastTurn = engine.turn + Turns;
    bool timing = true;
    TimedUsage start = TimedUsage::Now();
    auto timeWhile = [&](bool on) {
        if (on == timing)
            return;
        if (on) {
            start = TimedUsage::Now();
            if (state)
                state->ResumeTiming();
        } else {
            if (state)
                state->PauseTiming();
            if (usage)
                usage->AddSince(start);
        }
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

// The turn's window: made first, then the seeds reset and the demo opened in it, as the driver's engine
// is; on-map results on or off. The window reads its settings as it starts: the switch is set after.
std::unique_ptr<MainWindow> TurnWindow(bool onMap, const char* scenario) {
    auto window = std::make_unique<MainWindow>(WindowServices{});
    WindowBench::ResetSeeds();
    WindowBench::Instance().Open(window->Engine(), true, scenario);
    window->resize(WindowWidth, WindowHeight);
    window->show();
    QCoreApplication::processEvents();
    window->Startup();
    GameSettings::Instance().onmap.Set(onMap);
    // The settings read at the start bring their delays.
    qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
    qx::_isai[0] = qx::_isai[1] = true;
    return window;
}

// The driver's engine plays by what the window's does beside the scenario: on-map results give the
// engine's short report texts.
std::unique_ptr<Control> TurnEngine(bool shortReports, const char* scenario) {
    auto engine = std::make_unique<Control>();
    WindowBench::ResetSeeds();
    WindowBench::Instance().Open(*engine, true, scenario);
    engine->testMode = shortReports;
    return engine;
}

struct DriverTurn {
    double hash = 0;
    int steps = 0;
};

// Plays the turn through the driver with a silent view, the timed side's phases timed when a state is
// given (entered and left with its timing paused).
DriverTurn PlayDriverTurn(benchmark::State* state, TimedUsage* usage, int side, bool shortReports,
                          const char* scenario) {
    std::unique_ptr<Control> engine = TurnEngine(shortReports, scenario);
    SilentView view(engine.get());
    AIDriver driver(*engine, view);
    if (state)
        state->ResumeTiming();
    PlayTurns(state, usage, *engine, driver, side,
              [&]() { test_support::PlayAIPhase(driver, *engine, StepCap); });
    if (state)
        state->PauseTiming();
    DriverTurn played{BattleHash(*engine), view.steps};
    engine.reset();
    qx::SetFreshSeedSource(nullptr);
    return played;
}

// Args: the side whose turn is timed; the short report texts of on-map results (1) or the long ones (0).
void TimeDriverTurn(benchmark::State& state, const char* scenario) {
    const int side = static_cast<int>(state.range(0));
    const bool shortReports = state.range(1) != 0;
    DriverTurn played;
    TimedUsage usage;
    for (auto _ : state) {
        state.PauseTiming();
        played = PlayDriverTurn(&state, &usage, side, shortReports, scenario);
        state.ResumeTiming();
    }
    state.counters["battle hash"] = played.hash;
    state.counters["steps"] = played.steps;
    usage.Report(state);
}

void BM_DriverTurnDemo(benchmark::State& state) {
    TimeDriverTurn(state, DemoScenario);
}
BENCHMARK(BM_DriverTurnDemo)->ArgsProduct({{0, 1}, {1, 0}})->Iterations(3)->Unit(benchmark::kMillisecond);

// The large battle, where a player waits for the A/I's turn.
void BM_DriverTurnLarge(benchmark::State& state) {
    TimeDriverTurn(state, LargeScenario);
}
BENCHMARK(BM_DriverTurnLarge)->ArgsProduct({{0, 1}, {1}})->Iterations(1)->Unit(benchmark::kMillisecond);

// Lets the window's chain run to the end of the phase's stages: neither the step timer nor the action
// dialog's timer armed. The phase's end pauses instead of going on to the next phase, which the caller
// begins as the driver's turn does. A chain stuck for two minutes ends the program.
void RunChain(MainWindow& window) {
    const QDeadlineTimer deadline(120000);
    AIAction* dialog = window.ActionDialog();
    AIMenu::aiPauseAfterOrders = true;
    for (;;) {
        const bool armed =
            window.Timers().IsActive(AIMenu::StepTimer) || (dialog && dialog->TimerInterval() >= 0);
        if (window.Driver().mode == ModeDone && !armed)
            break;
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "the window's A/I chain is stuck in stage %d\n", window.Driver().state);
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    AIMenu::aiPauseAfterOrders = false;
}

// Args: the side whose turn is timed; on-map results (1), or the action dialog in Run mode (0). Each
// iteration plays the driver's turn first, its CPU time summed beside the benchmark's timing: the
// window's turn over it is a ratio of turns played back to back, which a shared machine's changing
// load moves less than one of two benchmarks far apart. The battle hash must be the driver's.
void TimeWindowTurn(benchmark::State& state, const char* scenario) {
    const int side = static_cast<int>(state.range(0));
    const bool onMap = state.range(1) != 0;
    double hash = 0;
    bool same = true;
    TimedUsage usage;
    TimedUsage driverUsage;
    for (auto _ : state) {
        state.PauseTiming();
        const double expected = PlayDriverTurn(nullptr, &driverUsage, side, onMap, scenario).hash;
        std::unique_ptr<MainWindow> window = TurnWindow(onMap, scenario);
        AIAction& dialog = *window->ActionDialog();
        state.ResumeTiming();
        PlayTurns(&state, &usage, window->Engine(), window->Driver(), side, [&]() {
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
        same = same && hash == expected;
        window.reset();
        QCoreApplication::processEvents();
        qx::SetFreshSeedSource(nullptr);
        state.ResumeTiming();
    }
    state.counters["battle hash"] = hash;
    state.counters["over driver"] = driverUsage.cpu > 0 ? usage.cpu / driverUsage.cpu : 0;
    usage.Report(state);
    if (!same)
        state.SkipWithError("the window's turn gives another battle than the driver's");
}

void BM_WindowTurnDemo(benchmark::State& state) {
    TimeWindowTurn(state, DemoScenario);
}
BENCHMARK(BM_WindowTurnDemo)->ArgsProduct({{0, 1}, {1, 0}})->Iterations(3)->Unit(benchmark::kMillisecond);

// The large battle through the window: within 1.3 times the driver's turn ("over driver").
void BM_WindowTurnLarge(benchmark::State& state) {
    TimeWindowTurn(state, LargeScenario);
}
BENCHMARK(BM_WindowTurnLarge)->ArgsProduct({{0, 1}, {1}})->Iterations(1)->Unit(benchmark::kMillisecond);

// The full redraw's mean time in this run, in milliseconds; 0 until it ran.
double fullRedrawMs = 0;

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The reference of the window's figures: the whole visible map drawn again and shown.
void BM_WindowFullRedraw(benchmark::State& state) {
    std::unique_ptr<MainWindow> window = WindowBench::Instance().MakeWindow();
    Draw& view = *window->View();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        view.RedrawAll();
        QCoreApplication::processEvents();
    }
    fullRedrawMs = MillisecondsSince(start) / static_cast<double>(state.iterations());
    window.reset();
    qx::SetFreshSeedSource(nullptr);
}
BENCHMARK(BM_WindowFullRedraw)->Unit(benchmark::kMillisecond);

// Notes the paints of a widget.
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }

    bool painted = false;
};

// Lets events run until the watched widget painted; ten seconds without a paint end the program.
void WaitForPaint(const PaintWatch& watch) {
    const QDeadlineTimer deadline(10000);
    while (!watch.painted) {
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "the map view never painted\n");
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
}

// The start-up as the program makes it for the demo scenario on its command line, without the
// introduction, up to the first paint of the demo's map. The program's first paint opens its battle
// once per process, and an earlier window of this run took that turn: each iteration opens the
// scenario through the same start-up check the first paint calls.
void BM_WindowStartup(benchmark::State& state) {
    WindowBench& bench = WindowBench::Instance();
    bench.MakeWindow().reset();
    QCoreApplication::processEvents();
    int width = 0;
    int height = 0;
    double hash = 0;
    for (auto _ : state) {
        WindowBench::ResetSeeds();
        WindowServices services;
        services.start.scenario = "Valcresse.scn";
        auto window = std::make_unique<MainWindow>(std::move(services));
        PaintWatch watch;
        window->View()->viewport()->installEventFilter(&watch);
        window->showMaximized();
        QCoreApplication::processEvents();
        window->CheckStartup();
        watch.painted = false;
        WaitForPaint(watch);
        state.PauseTiming();
        width = window->width();
        height = window->height();
        hash = BattleHash(window->Engine());
        if (window->Engine().title.IsBlank()) {
            std::fprintf(stderr, "the start-up opened no battle\n");
            std::exit(1);
        }
        window->View()->viewport()->removeEventFilter(&watch);
        window.reset();
        QCoreApplication::processEvents();
        qx::SetFreshSeedSource(nullptr);
        state.ResumeTiming();
    }
    state.counters["width"] = width;
    state.counters["height"] = height;
    state.counters["battle hash"] = hash;
}
BENCHMARK(BM_WindowStartup)->Iterations(5)->Unit(benchmark::kMillisecond);

// The engine's part of the start-up: the demo scenario read into a new battle, the file read as the
// window reads it.
void BM_ControlNewDemo(benchmark::State& state) {
    WindowBench& bench = WindowBench::Instance();
    const int rules = bench.ScenarioRules();
    double hash = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WindowBench::ResetSeeds();
        auto engine = std::make_unique<Control>();
        state.ResumeTiming();
        std::ifstream file(bench.ScenarioPath(), std::ios::binary);
        WindowBench::NewBattle(*engine, file, true, rules);
        state.PauseTiming();
        hash = BattleHash(*engine);
        engine.reset();
        qx::SetFreshSeedSource(nullptr);
        state.ResumeTiming();
    }
    state.counters["battle hash"] = hash;
}
BENCHMARK(BM_ControlNewDemo)->Iterations(5)->Unit(benchmark::kMillisecond);

// The battle every phase change starts from: the demo as the window opened it, neither side under the
// A/I.
const std::string& PhaseStartBattle() {
    static const std::string text = [] {
        std::unique_ptr<MainWindow> window = WindowBench::Instance().MakeWindow(false);
        std::string saved = test_support::SavedBattle(window->Engine());
        window.reset();
        QCoreApplication::processEvents();
        qx::SetFreshSeedSource(nullptr);
        return saved;
    }();
    return text;
}

// The phase change's engine part: the same sequence through the phase driver with a silent view.
class SilentPhases : public PhaseDriverView {
public:
    explicit SilentPhases(AIDriver& driver) : driver_(driver) {}
    void PlannedFire() override { driver_.ResolvePlannedFire(); }

private:
    AIDriver& driver_;
};

void BM_DriverPhaseChange(benchmark::State& state) {
    const std::string& start = PhaseStartBattle();
    double hash = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WindowBench::ResetSeeds();
        auto engine = std::make_unique<Control>();
        engine->solver.SetClock([] { return int64_t{0}; });
        std::istringstream in(start);
        if (!engine->Read(in)) {
            std::fprintf(stderr, "the saved battle does not load\n");
            std::exit(1);
        }
        SilentView view;
        AIDriver driver(*engine, view);
        SilentPhases phases(driver);
        PhaseDriver sequence(*engine, phases);
        state.ResumeTiming();
        sequence.AdvanceNext();
        state.PauseTiming();
        hash = BattleHash(*engine);
        engine.reset();
        qx::SetFreshSeedSource(nullptr);
        state.ResumeTiming();
    }
    state.counters["battle hash"] = hash;
}
BENCHMARK(BM_DriverPhaseChange)->Iterations(20)->Unit(benchmark::kMillisecond);

// The phase change as the Turn menu's Next makes it after its questions, every delay 0, no saves at
// the end of the phase, up to the end of the new phase's start and its paint. The figure to judge it by
// is its time in full redraws of the same run.
void BM_WindowPhaseChange(benchmark::State& state) {
    const std::string& start = PhaseStartBattle();
    GameSettings::Instance().save.Set(false);
    std::unique_ptr<MainWindow> window = WindowBench::Instance().MakeWindow(false);
    double hash = 0;
    double changeMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WindowBench::ResetSeeds();
        std::istringstream in(start);
        if (!window->ReadData(in, nullptr)) {
            std::fprintf(stderr, "the saved battle does not load\n");
            std::exit(1);
        }
        // The battle's start reads the settings again, the save at the end of the phase among them.
        GameSettings::Instance().save.Set(false);
        qx::_delay = qx::_delay_isai = qx::_delay_in_replay = 0;
        qx::_isai[0] = qx::_isai[1] = false;
        window->View()->RedrawAll();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        const auto began = std::chrono::steady_clock::now();
        window->AdvanceNext(true);
        QCoreApplication::processEvents();
        changeMs += MillisecondsSince(began);
        state.PauseTiming();
        hash = BattleHash(window->Engine());
        state.ResumeTiming();
    }
    window.reset();
    QCoreApplication::processEvents();
    qx::SetFreshSeedSource(nullptr);
    GameSettings::Instance().save.Set(true);
    state.counters["battle hash"] = hash;
    if (fullRedrawMs > 0)
        state.counters["full redraws"] = changeMs / static_cast<double>(state.iterations()) / fullRedrawMs;
}
BENCHMARK(BM_WindowPhaseChange)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
