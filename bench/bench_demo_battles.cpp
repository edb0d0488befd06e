// The demo battle's outcomes over a range of seeds: each seed's battle played whole by the game's own
// unattended run ("-T", both sides under the A/I, the optional rules a fresh profile has), through its
// application and window on the offscreen platform, in child processes a few at a time (QX_BENCH_JOBS, 4
// unless set), each in a home folder and profile of its own. The seed is the game's random source; each
// fresh generator takes the seed in steps of 7919. Without the fog of war, as the unattended run plays;
// with it, as when the side choice gives both sides to the computer with the fog. One line per battle:
// the first side's result by the scenario's victory levels, the balance and what it is made of, the
// assaults of each side and the objectives that changed hands (hex, turn, new holder); then how often each
// result came and how often each objective changed hands. The seeds are the benchmark's arguments, from
// and to. With QX_DEMO_STEPS naming a folder, each battle's steps (the A/I's actions, their reports and
// the phase reports) are written there, one file a battle.
#include "BenchBattle.h"
#include "BenchScratch.h"
#include "GameRun.h"
#include "HeadlessAI.h"
#include "SettingsProfile.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace bench_battle;

const char* const LevelNames[5] = {"Major Defeat", "Minor Defeat", "Draw", "Minor Victory", "Major Victory"};

struct Battle {
    unsigned seed = 0;
    bool fog = false;
};

// What a battle gave, as the child tells it: the fields of one line, the changes after a bar.
struct Row {
    Battle battle;
    int level = -1; // -1: the battle did not open, or its child failed
    int balance = 0;
    int objectivePoints = 0;
    int lossPoints[2] = {0, 0};
    int assaults[2] = {0, 0};
    int lastTurn = 0;
    int timeLimitStops = 0; // path searches stopped by their wall-time limit
    std::vector<test_support::ObjectiveChange> changes;
};

void WriteSteps(const Battle& battle, const std::vector<std::string>& steps) {
    const char* folder = std::getenv("QX_DEMO_STEPS");
    if (!folder || !*folder)
        return;
    const std::string name = "seed" + std::to_string(battle.seed) + (battle.fog ? "-fog" : "") + ".txt";
    std::ofstream out(std::string(folder) + "/" + name, std::ios::binary | std::ios::trunc);
    for (const std::string& step : steps)
        out << step << "\n";
}

// A home folder of the demo title for one battle: its data, a file named as the title's program, and
// the folders the run writes; a profile of its own beside it.
void MakeHome(const std::filesystem::path& folder) {
    const std::filesystem::path home = folder / "home";
    std::filesystem::create_directories(home);
    for (const char* sub : {"Data", "Scenarios"})
        std::filesystem::copy(std::string(Demo.home) + "/" + sub, home / sub,
                              std::filesystem::copy_options::recursive);
    for (const char* sub : {"Logs", "Saves", "Media", "Manuals"})
        std::filesystem::create_directories(home / sub);
    std::ofstream(home / "morvane") << "x";
    std::filesystem::current_path(home);
    qx::SettingsProfile::RedirectTo((folder / "settings").string());
}

// The demo battle under the seed, played by the game's unattended run in this (child) process.
Row Play(const Battle& battle) {
    const bench_scratch::Folder folder("bench_demo_battles");
    MakeHome(folder.Path());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "morvane";
    char* argv[] = {name, nullptr};
    QApplication qt(argc, argv);
    test_support::GameRun run;
    run.scenario = "Valcresse.scn";
    run.seed = battle.seed;
    run.fog = battle.fog;
    const test_support::HeadlessRecord record = test_support::PlayGame(run);
    WriteSteps(battle, record.steps);
    Row row;
    row.battle = battle;
    if (!record.ended)
        return row;
    const test_support::HeadlessOutcome& outcome = record.outcome;
    row.level = outcome.level;
    row.balance = outcome.balance;
    row.objectivePoints = outcome.objectivePoints;
    row.lossPoints[0] = outcome.lossPoints[0];
    row.lossPoints[1] = outcome.lossPoints[1];
    row.assaults[0] = record.assaults[0];
    row.assaults[1] = record.assaults[1];
    row.lastTurn = outcome.turn;
    row.timeLimitStops = record.timeLimitStops;
    row.changes = record.objectiveChanges;
    return row;
}

std::string Encode(const Row& row) {
    std::ostringstream out;
    out << row.level << ' ' << row.balance << ' ' << row.objectivePoints << ' ' << row.lossPoints[0] << ' '
        << row.lossPoints[1] << ' ' << row.assaults[0] << ' ' << row.assaults[1] << ' ' << row.lastTurn << ' '
        << row.timeLimitStops;
    for (const test_support::ObjectiveChange& change : row.changes)
        out << ' ' << change.x << ' ' << change.y << ' ' << change.turn << ' ' << change.side;
    return out.str();
}

Row Decode(const Battle& battle, const std::string& text) {
    Row row;
    row.battle = battle;
    std::istringstream in(text);
    if (!(in >> row.level >> row.balance >> row.objectivePoints >> row.lossPoints[0] >> row.lossPoints[1] >>
          row.assaults[0] >> row.assaults[1] >> row.lastTurn >> row.timeLimitStops)) {
        row.level = -1;
        return row;
    }
    test_support::ObjectiveChange change;
    while (in >> change.x >> change.y >> change.turn >> change.side)
        row.changes.push_back(change);
    return row;
}

// A child that plays the battle and writes its line into the pipe.
struct Child {
    pid_t pid = -1;
    int pipe = -1;
    size_t index = 0;
};

Child Start(const Battle& battle, size_t index) {
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        const std::string line = Encode(Play(battle));
        const bool written = ::write(ends[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
        ::close(ends[1]);
        ::_exit(written ? 0 : 1);
    }
    ::close(ends[1]);
    if (pid < 0) {
        ::close(ends[0]);
        return {};
    }
    return {pid, ends[0], index};
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    ::close(fd);
    return text;
}

int Jobs() {
    const char* text = std::getenv("QX_BENCH_JOBS");
    const int asked = text ? std::atoi(text) : 0;
    return asked > 0 ? asked : 4;
}

// Every battle, no more than the jobs at once; a line as each battle ends, so that a long run shows its
// progress.
std::vector<Row> PlayAll(const std::vector<Battle>& battles) {
    std::vector<Row> rows(battles.size());
    std::vector<Child> running;
    size_t next = 0;
    while (next < battles.size() || !running.empty()) {
        while (next < battles.size() && static_cast<int>(running.size()) < Jobs()) {
            const Child child = Start(battles[next], next);
            if (child.pid < 0)
                rows[next].battle = battles[next];
            else
                running.push_back(child);
            ++next;
        }
        if (running.empty())
            continue;
        // A child's line is far shorter than a pipe holds, so it ends without waiting for its reader.
        int status = 0;
        const pid_t ended = ::wait(&status);
        const auto child =
            std::find_if(running.begin(), running.end(), [&](const Child& c) { return c.pid == ended; });
        if (child == running.end())
            continue;
        const std::string text = ReadAll(child->pipe);
        const bool played = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        rows[child->index] = Decode(battles[child->index], played ? text : std::string());
        std::fprintf(stderr, "seed %u fog %s done\n", battles[child->index].seed,
                     battles[child->index].fog ? "on" : "off");
        running.erase(child);
    }
    return rows;
}

std::string ChangesText(const Row& row) {
    std::string text;
    for (const test_support::ObjectiveChange& change : row.changes) {
        char one[48];
        std::snprintf(one, sizeof one, "%s%d,%d T%d %s", text.empty() ? "" : ", ", change.x, change.y,
                      change.turn,
                      change.side == 1   ? "C"
                      : change.side == 0 ? "A"
                                         : "-");
        text += one;
    }
    return text.empty() ? "none" : text;
}

void PrintTable(const std::vector<Row>& rows, const char* firstSide) {
    std::printf("\n%s result by the victory levels; losses and assaults Allied/Central; objectives that "
                "changed hands: hex, turn, new holder (A Allied, C Central)\n",
                firstSide);
    std::printf("%4s %3s  %-13s %7s %6s %9s %8s %5s  %s\n", "seed", "fog", "result", "balance", "objpts",
                "losses", "assaults", "turns", "objectives changed");
    for (const Row& row : rows) {
        if (row.level < 0) {
            std::printf("%4u %3s  %-13s\n", row.battle.seed, row.battle.fog ? "on" : "off", "(not played)");
            continue;
        }
        char losses[24];
        char assaults[24];
        std::snprintf(losses, sizeof losses, "%d/%d", row.lossPoints[0], row.lossPoints[1]);
        std::snprintf(assaults, sizeof assaults, "%d/%d", row.assaults[0], row.assaults[1]);
        const std::string stops = row.timeLimitStops ? " (" + std::to_string(row.timeLimitStops) +
                                                           " searches stopped at their time limit)"
                                                     : "";
        std::printf("%4u %3s  %-13s %7d %6d %9s %8s %5d  %s%s\n", row.battle.seed,
                    row.battle.fog ? "on" : "off", LevelNames[row.level], row.balance, row.objectivePoints,
                    losses, assaults, row.lastTurn, ChangesText(row).c_str(), stops.c_str());
    }
}

void PrintSummary(const std::vector<Row>& rows) {
    int levels[5] = {};
    std::map<std::pair<int, int>, int> battlesChanging; // by objective hex
    for (const Row& row : rows) {
        if (row.level < 0)
            continue;
        ++levels[row.level];
        std::vector<std::pair<int, int>> hexes;
        for (const test_support::ObjectiveChange& change : row.changes)
            hexes.emplace_back(change.x, change.y);
        std::sort(hexes.begin(), hexes.end());
        hexes.erase(std::unique(hexes.begin(), hexes.end()), hexes.end());
        for (const auto& hex : hexes)
            ++battlesChanging[hex];
    }
    std::printf("\nresults:");
    for (int level = 0; level < 5; ++level)
        std::printf(" %s %d%s", LevelNames[level], levels[level], level < 4 ? "," : "\n");
    std::printf("battles in which each objective changed hands:");
    for (const auto& [hex, battles] : battlesChanging)
        std::printf(" %d,%d %d", hex.first, hex.second, battles);
    std::printf(" (of %zu)\n", rows.size());
}

// Args: the first and the last seed.
void BM_DemoOutcomes(benchmark::State& state) {
    std::vector<Battle> battles;
    for (bool fog : {false, true}) {
        for (auto seed = state.range(0); seed <= state.range(1); ++seed)
            battles.push_back({static_cast<unsigned>(seed), fog});
    }
    std::vector<Row> rows;
    for (auto _ : state)
        rows = PlayAll(battles);
    UseTitle(Demo);
    PrintTable(rows, SideName(1));
    PrintSummary(rows);
    int played = 0;
    for (const Row& row : rows)
        played += row.level >= 0 ? 1 : 0;
    state.counters["battles"] = static_cast<double>(battles.size());
    state.counters["played"] = played;
}
BENCHMARK(BM_DemoOutcomes)
    ->Args({1, 1})
    ->Args({1, 12})
    ->Args({1, 100})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
