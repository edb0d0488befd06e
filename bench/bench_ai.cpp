// The A/I's analysis grids and orders on the demo and the large battle, at log level 0 and at the
// default level 1 with the logs on disk (the trace share). Grids: rebuilt for each side beside a plain
// breadth-first flood over a grid of the same size, the least any rebuild must spend. Orders:
// Control::AddOrder for every formation of the side to move beside one walk over every stack of the
// map per formation, the least any order's box and headquarters pass can cost. Stages: the fire, air
// and assault stages of the side to move's turn played through the step driver on a freshly opened
// battle, with the target tests and sight lines they cost counted from one traced run. Turns: whole
// A/I turns of one side with both sides under the A/I, their path searches counted and timed. Battle:
// a whole battle, both sides under the A/I, each side's turn timed in CPU time, on the large
// battlefield and on two smaller ones drawn as densely. Growth: the power of the hex count that the
// median side's turn grows as over the three, and that the median side's path-search expansions grow
// as: a count the machine's load does not blur.
#include "AIDriver.h"
#include "Auxiliary.h"
#include "BenchBattle.h"
#include "BenchLog.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "HeadlessAI.h"
#include "Item.h"
#include "Logging.h"
#include "Misc.h"
#include "UnitItem.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <time.h>
#include <utility>
#include <vector>

namespace {

using namespace bench_log;

using namespace bench_battle;

// Args: the side the grids are built for, the log level.
void MakeGradient(benchmark::State& state, const Title& title) {
    Control& e = Battle(title);
    e.side = static_cast<int>(state.range(0));
    StartLog(static_cast<int>(state.range(1)), true);
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = LogSize();
        state.ResumeTiming();
        e.MakeGradient();
        qx::FlushLogFiles();
        state.PauseTiming();
        bytes += LogSize() - before;
        state.ResumeTiming();
    }
    EndLog();
    int reached = 0;
    for (int x = 0; x < e.width; ++x) {
        for (int y = 0; y < e.height; ++y)
            reached += e.danger(x, y) != AI::Unreached ? 1 : 0;
    }
    state.counters["hexes"] = static_cast<double>(e.width * e.height);
    state.counters["danger reached"] = static_cast<double>(reached);
    state.counters["log B/call"] =
        bytes / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_MakeGradientLarge(benchmark::State& state) {
    MakeGradient(state, Large);
}
BENCHMARK(BM_MakeGradientLarge)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_MakeGradientDemo(benchmark::State& state) {
    MakeGradient(state, Demo);
}
BENCHMARK(BM_MakeGradientDemo)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The reference: one breadth-first flood over a grid of the battle's size from its middle, with a
// first-in first-out array and a cleared grid, no rules asked.
void Flood(benchmark::State& state, const Title& title) {
    const Control& e = Battle(title);
    const int w = e.width;
    const int h = e.height;
    std::vector<int> cells(static_cast<size_t>(w) * static_cast<size_t>(h));
    std::vector<int> queue;
    queue.reserve(cells.size());
    for (auto _ : state) {
        std::fill(cells.begin(), cells.end(), -1);
        queue.clear();
        const int start = (w / 2) * h + h / 2;
        cells[static_cast<size_t>(start)] = 0;
        queue.push_back(start);
        for (size_t head = 0; head < queue.size(); ++head) {
            const int at = queue[head];
            const int x = at / h;
            const int y = at % h;
            for (int direction = 1; direction < 64; direction <<= 1) {
                int nx = 0;
                int ny = 0;
                if (!NeighbourHex(direction, x, y, nx, ny, w, h))
                    continue;
                const size_t cell = static_cast<size_t>(nx * h + ny);
                if (cells[cell] < 0) {
                    cells[cell] = cells[static_cast<size_t>(at)] + 1;
                    queue.push_back(static_cast<int>(cell));
                }
            }
        }
        benchmark::DoNotOptimize(cells.data());
    }
    state.counters["hexes"] = static_cast<double>(w * h);
}

void BM_ReferenceFloodLarge(benchmark::State& state) {
    Flood(state, Large);
}
BENCHMARK(BM_ReferenceFloodLarge)->Unit(benchmark::kMillisecond);

void BM_ReferenceFloodDemo(benchmark::State& state) {
    Flood(state, Demo);
}
BENCHMARK(BM_ReferenceFloodDemo)->Unit(benchmark::kMicrosecond);

std::vector<Item*> SideFormations(const Control& engine) {
    std::vector<Item*> formations;
    for (int id = 0; id < engine.ob.idCount; ++id) {
        Item* item = engine.ob.FindItem(id);
        if (item && !item->IsUnit() && SideOfNation(item->nation) == engine.side)
            formations.push_back(item);
    }
    return formations;
}

void AddOrders(benchmark::State& state, const Title& title) {
    Control& engine = Battle(title);
    const std::vector<Item*> formations = SideFormations(engine);
    // Each order heads for the centre of the map.
    const int x = engine.width / 2;
    const int y = engine.height / 2;
    StartLog(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        for (Item* formation : formations)
            engine.AddOrder(formation, x, y, true);
        qx::FlushLogFiles();
    }
    EndLog();
    ListFreeAll(engine.orders[engine.side]);
    state.counters["formations"] = static_cast<double>(formations.size());
}

void BM_AddOrdersLarge(benchmark::State& state) {
    AddOrders(state, Large);
}
BENCHMARK(BM_AddOrdersLarge)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AddOrdersDemo(benchmark::State& state) {
    AddOrders(state, Demo);
}
BENCHMARK(BM_AddOrdersDemo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The reference: per formation, one pass over every counter of the map asking whether it belongs.
void StackWalk(benchmark::State& state, const Title& title) {
    Control& engine = Battle(title);
    const std::vector<Item*> formations = SideFormations(engine);
    for (auto _ : state) {
        int members = 0;
        for (const Item* formation : formations) {
            for (int x = 0; x < engine.width; ++x) {
                for (int y = 0; y < engine.height; ++y) {
                    for (const ListNode<Counter>* node = engine.stacks(x, y).head; node; node = node->next)
                        members += formation->Contains(node->value.unit) ? 1 : 0;
                }
            }
        }
        benchmark::DoNotOptimize(members);
    }
}

void BM_ReferenceStackWalkLarge(benchmark::State& state) {
    StackWalk(state, Large);
}
BENCHMARK(BM_ReferenceStackWalkLarge)->Unit(benchmark::kMillisecond);

void BM_ReferenceStackWalkDemo(benchmark::State& state) {
    StackWalk(state, Demo);
}
BENCHMARK(BM_ReferenceStackWalkDemo)->Unit(benchmark::kMillisecond);

using test_support::SilentView;

// Each stage runs alone, in the phase that allows it; the most steps any stage took.
int PlayStages(Control& engine) {
    engine.optionFlags |= OptionManualDefensiveFire;
    SilentView view(&engine);
    AIDriver driver(engine, view);
    struct Run {
        int stage;
        int phase;
    };
    const Run runs[] = {
        {StageIndirectFire, OffensiveFirePhase},  {StageIndirectFireFortified, OffensiveFirePhase},
        {StageAir, OffensiveFirePhase},           {StageFire, OffensiveFirePhase},
        {StageFireFortified, OffensiveFirePhase}, {StageAssaultFirstPass, AssaultPhase},
        {StageAssaultSecondPass, AssaultPhase}};
    int most = 0;
    for (const Run& run : runs) {
        engine.phase = run.phase;
        driver.state = run.stage;
        const int before = view.steps;
        driver.CheckAI();
        while (driver.mode == ModeCarryOut) {
            driver.AIOK();
            driver.CheckAI();
        }
        most = std::max(most, view.steps - before);
    }
    return most;
}

// The times the operation was entered in the engine log.
double Entered(const char* operation) {
    qx::FlushLogFiles();
    std::ifstream log(LogFolder() / "engine.log", std::ios::binary);
    const std::string needle = std::string("entering ") + operation + "()";
    double count = 0;
    std::string line;
    while (std::getline(log, line))
        count += line.find(needle) != std::string::npos ? 1 : 0;
    return count;
}

// Args: the log level. The counts come from one more run with the tier-4 traces on.
void Stages(benchmark::State& state, const Title& title) {
    qx::_loglevel = 0;
    qx::SetFreshSeedSource([] { return 7919u; });
    int mostSteps = 0;
    StartLog(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        state.PauseTiming();
        const int level = qx::_loglevel;
        qx::_loglevel = 0;
        SetRandomSeed(1917);
        std::unique_ptr<Control> engine = Open(title);
        qx::_loglevel = level;
        state.ResumeTiming();
        mostSteps = std::max(mostSteps, PlayStages(*engine));
        qx::FlushLogFiles();
    }
    EndLog();
    StartLog(0, false);
    SetRandomSeed(1917);
    std::unique_ptr<Control> counted = Open(title);
    qx::_loglevel = TraceThreshold(4);
    PlayStages(*counted);
    state.counters["IsTarget"] = Entered("AIFire::IsTarget");
    state.counters["sight lines"] = Entered("Sight::CanSeeWith");
    EndLog();
    qx::SetFreshSeedSource(nullptr);
    state.counters["most steps"] = mostSteps;
}

void BM_StagesDemo(benchmark::State& state) {
    Stages(state, Demo);
}
BENCHMARK(BM_StagesDemo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_StagesLarge(benchmark::State& state) {
    Stages(state, Large);
}
BENCHMARK(BM_StagesLarge)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// A full A/I turn of one side: each of its phases from Control::NewPhase to the end of its last stage,
// both sides under the A/I and the other side's phases played untimed. The path searches are counted
// and timed from their lines in the A/I log at level 1; at level 0 the run writes none.
struct TurnFigures {
    int phases = 0;
    int steps = 0;
    int capHits = 0;
    int timeLimitStops = 0;
    double searches = 0;
    double searchSeconds = 0;
};

// The scenario is read twice: for its optional rules, then to open the battle with them.
std::unique_ptr<Control> OpenUnderAI(const Title& title) {
    UseTitle(title);
    int rules = 0;
    {
        auto header = std::make_unique<Control>();
        std::ifstream file(std::string(title.home) + "/" + title.scenario, std::ios::binary);
        CountingStreamBuffer buffer(file.rdbuf());
        std::istream in(&buffer);
        if (header->Scenario::Read(in))
            rules = header->optionFlags;
    }
    auto engine = std::make_unique<Control>();
    engine->solver.SetClock([] { return int64_t{0}; });
    std::ifstream file(std::string(title.home) + "/" + title.scenario, std::ios::binary);
    CountingStreamBuffer buffer(file.rdbuf());
    std::istream in(&buffer);
    const int aiOn[2] = {1, 1};
    const bool clear[2] = {false, false};
    CharString report;
    if (!engine->New(in, aiOn, clear, report, rules)) {
        std::fprintf(stderr, "%s does not load\n", title.scenario);
        std::exit(1);
    }
    return engine;
}

// The stages of the A/I's phase to their end, driven as the headless driver drives them; a stage past
// the cap ends the phase.
void PlayPhase(AIDriver& driver, Control& engine, SilentView& view, TurnFigures& figures) {
    constexpr int StepCap = 20000;
    figures.capHits += test_support::PlayAIPhase(driver, engine, StepCap);
    figures.steps = view.steps;
}

// The searches the A/I log names from the offset on, and the seconds they took; the log's end.
std::streamoff SearchFigures(std::streamoff from, double& searches, double& seconds) {
    qx::FlushLogFiles();
    std::ifstream log(LogFolder() / "ai.log", std::ios::binary);
    if (!log)
        return from;
    log.seekg(from);
    std::string line;
    while (std::getline(log, line)) {
        const size_t at = line.find(" FAST (1): ");
        const size_t in = line.rfind(" in ");
        if (at == std::string::npos || in == std::string::npos || in < at)
            continue;
        searches += 1;
        seconds += std::atof(line.c_str() + in + 4);
    }
    log.clear();
    log.seekg(0, std::ios::end);
    return log.tellg();
}

// Only the timed side's searches are counted: the log read at each change of the timed side.
void PlayTurns(benchmark::State& state, Control& engine, int timedSide, int turns, TurnFigures& figures) {
    SilentView view(&engine);
    AIDriver driver(engine, view);
    const int lastTurn = engine.turn + turns;
    bool timing = true;
    std::streamoff logged = 0;
    auto timeWhile = [&](bool on) {
        if (on == timing)
            return;
        if (on) {
            double ignored = 0;
            logged = SearchFigures(logged, ignored, ignored);
            state.ResumeTiming();
        } else {
            state.PauseTiming();
            logged = SearchFigures(logged, figures.searches, figures.searchSeconds);
        }
        timing = on;
    };
    for (;;) {
        timeWhile(engine.side == timedSide);
        figures.phases += engine.side == timedSide ? 1 : 0;
        PlayPhase(driver, engine, view, figures);
        timeWhile(false);
        if (!engine.NextPhase() || engine.turn >= lastTurn)
            break;
        timeWhile(engine.side == timedSide);
        test_support::BeginPhase(engine);
        driver.ResolvePlannedFire();
    }
    timeWhile(true);
    figures.timeLimitStops = engine.timeLimitStops;
}

// Args: the side whose turn is timed, the log level, the turns.
void Turn(benchmark::State& state, const Title& title) {
    qx::_loglevel = 0;
    const int side = static_cast<int>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    const int turns = static_cast<int>(state.range(2));
    TurnFigures figures;
    double searches = 0;
    double searchSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qx::_loglevel = 0;
        SetRandomSeed(1917);
        qx::SetFreshSeedSource([fresh = 1917u]() mutable { return fresh += 7919; });
        std::unique_ptr<Control> engine = OpenUnderAI(title);
        StartLog(level, true);
        figures = TurnFigures();
        state.ResumeTiming();
        PlayTurns(state, *engine, side, turns, figures);
        qx::FlushLogFiles();
        state.PauseTiming();
        searches += figures.searches;
        searchSeconds += figures.searchSeconds;
        EndLog();
        qx::SetFreshSeedSource(nullptr);
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["phases"] = figures.phases;
    state.counters["steps"] = figures.steps;
    state.counters["cap hits"] = figures.capHits;
    state.counters["time limit stops"] = figures.timeLimitStops;
    state.counters["searches"] = searches / runs;
    state.counters["search ms"] = searchSeconds * 1000.0 / runs;
}

void BM_TurnDemo(benchmark::State& state) {
    Turn(state, Demo);
}
BENCHMARK(BM_TurnDemo)->ArgsProduct({{0, 1}, {0, 1}, {3}})->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_TurnLarge(benchmark::State& state) {
    Turn(state, Large);
}
BENCHMARK(BM_TurnLarge)->ArgsProduct({{0, 1}, {0, 1}, {1}})->Iterations(1)->Unit(benchmark::kMillisecond);

// The thread's CPU time: the engine runs on one thread, and a shared machine's other work is left out.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One side's turn: the phases of the turn in which it is the side to move, each from
// Control::NewPhase to the end of its last stage; a night turn is one outside the day's hours.
struct SideTurn {
    int turn = 0;
    int side = 0;
    bool night = false;
    double seconds = 0;
    double expansions = 0; // the states the path searches took off their open lists
};

// The battle to its end, each side's turns timed; the phases changed as the Turn benchmarks change
// them.
std::vector<SideTurn> PlayBattle(Control& engine, int& capHits) {
    SilentView view(&engine);
    AIDriver driver(engine, view);
    std::vector<SideTurn> turns;
    double started = 0;
    double expanded = 0;
    auto start = [&] {
        started = CpuSeconds();
        expanded = static_cast<double>(engine.solver.Expansions());
    };
    auto charge = [&] {
        auto turn = std::find_if(turns.begin(), turns.end(), [&](const SideTurn& each) {
            return each.turn == engine.turn && each.side == engine.side;
        });
        if (turn == turns.end())
            turn = turns.insert(turns.end(), SideTurn{engine.turn, engine.side, !engine.IsDayTurn(), 0, 0});
        turn->seconds += CpuSeconds() - started;
        turn->expansions += static_cast<double>(engine.solver.Expansions()) - expanded;
    };
    for (;;) {
        start();
        if (engine.IsAIControlled(engine.side))
            capHits += test_support::PlayAIPhase(driver, engine, 20000);
        charge();
        if (!engine.NextPhase())
            break;
        start();
        test_support::BeginPhase(engine);
        driver.ResolvePlannedFire();
        charge();
    }
    return turns;
}

// What one whole battle gave: its size, the median and the worst side's turn, the turn the worst came
// in, and a hash of the battle saved at the end, which tells a run that played another battle.
struct BattleFigures {
    std::string size; // width x height
    double hexes = 0;
    double sideTurns = 0;
    double nightTurns = 0;
    double median = 0;
    double worst = 0;
    double medianExpansions = 0;
    int worstTurn = 0;
    int worstSide = 0;
    int capHits = 0;
    double hash = 0;
    double keptHits = 0;
    double keptMisses = 0;
    double keptMismatches = 0;
};

BattleFigures Summarise(const Control& engine, const std::vector<SideTurn>& turns) {
    BattleFigures figures;
    figures.size = std::to_string(engine.width) + "x" + std::to_string(engine.height);
    figures.hexes = static_cast<double>(engine.width) * static_cast<double>(engine.height);
    std::vector<double> seconds;
    std::vector<double> expansions;
    for (const SideTurn& turn : turns) {
        seconds.push_back(turn.seconds);
        expansions.push_back(turn.expansions);
        figures.nightTurns += turn.night ? 1 : 0;
        std::fprintf(stderr, "%s turn %2d side %d%s: %.3f s, %.0f expansions\n", figures.size.c_str(),
                     turn.turn, turn.side, turn.night ? " (night)" : "", turn.seconds, turn.expansions);
    }
    std::sort(seconds.begin(), seconds.end());
    std::sort(expansions.begin(), expansions.end());
    figures.medianExpansions = expansions.empty() ? 0 : expansions[expansions.size() / 2];
    figures.sideTurns = static_cast<double>(turns.size());
    figures.median = seconds.empty() ? 0 : seconds[seconds.size() / 2];
    figures.worst = seconds.empty() ? 0 : seconds.back();
    const auto worst = std::max_element(turns.begin(), turns.end(), [](const SideTurn& a, const SideTurn& b) {
        return a.seconds < b.seconds;
    });
    figures.worstTurn = worst == turns.end() ? 0 : worst->turn;
    figures.worstSide = worst == turns.end() ? 0 : worst->side;
    return figures;
}

// The battles played whole in this run, by scenario: the growth benchmark takes the ones the battle
// benchmarks before it played rather than playing them again.
std::map<std::string, BattleFigures>& PlayedBattles() {
    static std::map<std::string, BattleFigures> played;
    return played;
}

// The battle from its first turn to its last, both sides under the A/I, with the seeds every battle
// benchmark starts from; the opening and the hash are left out of the state's timing.
BattleFigures PlayWholeBattle(benchmark::State& state, const Title& title) {
    state.PauseTiming();
    SetRandomSeed(1917);
    qx::SetFreshSeedSource([fresh = 1917u]() mutable { return fresh += 7919; });
    std::unique_ptr<Control> engine = OpenUnderAI(title);
    const double hits = static_cast<double>(StepPrices::Hits());
    const double misses = static_cast<double>(StepPrices::Misses());
    const double mismatches = static_cast<double>(StepPrices::Mismatches());
    state.ResumeTiming();
    int capHits = 0;
    const std::vector<SideTurn> turns = PlayBattle(*engine, capHits);
    state.PauseTiming();
    BattleFigures figures = Summarise(*engine, turns);
    figures.capHits = capHits;
    figures.keptHits = static_cast<double>(StepPrices::Hits()) - hits;
    figures.keptMisses = static_cast<double>(StepPrices::Misses()) - misses;
    figures.keptMismatches = static_cast<double>(StepPrices::Mismatches()) - mismatches;
    figures.hash =
        static_cast<double>(std::hash<std::string>{}(test_support::SavedBattle(*engine)) & 0xffffffu);
    qx::SetFreshSeedSource(nullptr);
    PlayedBattles()[title.scenario] = figures;
    state.ResumeTiming();
    return figures;
}

void Battle(benchmark::State& state, const Title& title) {
    qx::_loglevel = 0;
    StepPrices::SetVerify(std::getenv("QX_VERIFY_PRICES") != nullptr);
    BattleFigures figures;
    for (auto _ : state)
        figures = PlayWholeBattle(state, title);
    state.counters["hexes"] = figures.hexes;
    state.counters["side turns"] = figures.sideTurns;
    state.counters["night side turns"] = figures.nightTurns;
    state.counters["median s"] = figures.median;
    state.counters["worst s"] = figures.worst;
    state.counters["median expansions"] = figures.medianExpansions;
    state.counters["worst turn"] = figures.worstTurn;
    state.counters["worst side"] = figures.worstSide;
    state.counters["cap hits"] = figures.capHits;
    state.counters["battle hash"] = figures.hash;
    state.counters["kept hits"] = figures.keptHits;
    state.counters["kept misses"] = figures.keptMisses;
    state.counters["kept mismatches"] = figures.keptMismatches;
}

// The same country and front drawn on smaller maps, as densely held, for the growth of a turn with the
// map.
constexpr Title Battlefield100x100 = {QX_BENCH_DATA, "Scenarios/Bench100x100.scn"};
constexpr Title Battlefield200x150 = {QX_BENCH_DATA, "Scenarios/Bench200x150.scn"};

void BM_Battle100x100(benchmark::State& state) {
    Battle(state, Battlefield100x100);
}
BENCHMARK(BM_Battle100x100)->Iterations(1)->Unit(benchmark::kSecond);

void BM_Battle200x150(benchmark::State& state) {
    Battle(state, Battlefield200x150);
}
BENCHMARK(BM_Battle200x150)->Iterations(1)->Unit(benchmark::kSecond);

void BM_BattleLarge(benchmark::State& state) {
    Battle(state, Large);
}
BENCHMARK(BM_BattleLarge)->Iterations(1)->Unit(benchmark::kSecond);

// The least-squares slope of log y against log x: the power of x that y grows as.
double LogLogSlope(const std::vector<std::pair<double, double>>& points) {
    double sx = 0;
    double sy = 0;
    double sxx = 0;
    double sxy = 0;
    for (const auto& [x, y] : points) {
        sx += std::log(x);
        sy += std::log(y);
        sxx += std::log(x) * std::log(x);
        sxy += std::log(x) * std::log(y);
    }
    const double n = static_cast<double>(points.size());
    const double spread = n * sxx - sx * sx;
    return spread > 0 ? (n * sxy - sx * sy) / spread : 0;
}

// How a side's turn grows with the map: the median (and the worst) side's turn of the three whole
// battles against their hex counts, and the median side's turn's expansions. A battle a benchmark before
// played in this run is taken from it; the others are played here, so that the figure stands alone under a
// filter too.
void BM_BattleGrowth(benchmark::State& state) {
    qx::_loglevel = 0;
    const Title* titles[] = {&Battlefield100x100, &Battlefield200x150, &Large};
    std::vector<std::pair<double, double>> medians;
    std::vector<std::pair<double, double>> worsts;
    std::vector<std::pair<double, double>> expansions;
    for (auto _ : state) {
        medians.clear();
        worsts.clear();
        expansions.clear();
        for (const Title* title : titles) {
            auto played = PlayedBattles().find(title->scenario);
            const BattleFigures figures =
                played != PlayedBattles().end() ? played->second : PlayWholeBattle(state, *title);
            medians.emplace_back(figures.hexes, figures.median);
            worsts.emplace_back(figures.hexes, figures.worst);
            expansions.emplace_back(figures.hexes, figures.medianExpansions);
            state.counters["median s " + figures.size] = figures.median;
            state.counters["worst s " + figures.size] = figures.worst;
        }
    }
    state.counters["exponent"] = LogLogSlope(medians);
    state.counters["worst exponent"] = LogLogSlope(worsts);
    state.counters["expansions exponent"] = LogLogSlope(expansions);
}
BENCHMARK(BM_BattleGrowth)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
