#pragma once
// The game's own unattended run ("-T" and a scenario), played in this process by the game's application
// and window, with chosen seeds and a window that keeps what the run plays in the form a headless run
// keeps it (HeadlessAI.h): each step's text and report, the assaults by side, the saved battle and the
// objectives that changed hands at each phase's end, and the outcome when the battle ends. The process
// must stand in the title's home folder (its data, "Logs" and "Saves" writable, a file named as the
// title's program) with a profile of its own; the run leaves the platform uninstalled.
#include "Application.h"
#include "HeadlessAI.h"
#include "MainWindow.h"
#include "Misc.h"
#include "Random.h"
#include "WindowServices.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace test_support {

struct GameRun {
    std::string scenario;
    uint32_t seed = 1; // the game's random source; each fresh generator's seed in steps of 7919 from it
    // Both sides play with the fog of war, as when the side choice gives both to the computer with the
    // fog; an unattended run alone plays without.
    bool fog = false;
    int lastTurn = 0; // when set, the battle ends after this turn
    // The path searches' wall-time limit never reached, as a test needs it: under a heavy load a search
    // of the game may stop at the limit, and the battle then depends on the machine's speed.
    bool searchClockFrozen = false;
};

// The game's window, keeping what it plays.
class RecordingWindow : public MainWindow {
public:
    RecordingWindow(WindowServices services, const GameRun& run, HeadlessRecord& record)
        : MainWindow(std::move(services)), run_(run), record_(record) {
        if (run.searchClockFrozen)
            Engine().solver.SetClock([] { return int64_t{0}; });
    }

    void AssaultBegins(HexPair defending) override {
        const int side = Engine().side;
        if (side >= 0 && side <= 1)
            ++record_.assaults[side];
        MainWindow::AssaultBegins(defending);
    }
    void BattleEnds() override {
        record_.ended = true;
        record_.timeLimitStops = Engine().timeLimitStops;
        record_.outcome = OutcomeOf(Engine(), startHolders_);
        MainWindow::BattleEnds();
    }
    void Carried(int stage, const CharString& report, HexPair hex) override {
        record_.steps.push_back(report.c_str());
        MainWindow::Carried(stage, report, hex);
    }
    void ChooseSides(const char* name, SideChoice& choice) override {
        MainWindow::ChooseSides(name, choice);
        choice.fog[0] = choice.fog[1] = run_.fog;
    }
    void Moved(const CharString& text, const AIMoveStep& step) override {
        if (text.Length() > 0)
            record_.steps.push_back(text.c_str());
        MainWindow::Moved(text, step);
    }
    // Only the first paint of the program's life opens the battle: in a later run of the process the
    // window's first paint opens it as that one would.
    void OnFirstPaint() override {
        MainWindow::OnFirstPaint();
        if (!record_.opened && !startupAsked_) {
            startupAsked_ = true;
            CheckStartup();
        }
    }
    void PhaseEnds() override {
        MainWindow::PhaseEnds();
        record_.saves.push_back(SavedBattle(Engine()));
        ++record_.phases;
        const std::vector<HexPair> hexes = ObjectiveHexes(Engine());
        const std::vector<int> holders = ObjectiveHolders(Engine());
        for (size_t i = 0; i < holders.size() && i < holders_.size(); ++i) {
            if (holders[i] != holders_[i])
                record_.objectiveChanges.push_back({hexes[i].x, hexes[i].y, Engine().turn, holders[i]});
        }
        holders_ = holders;
    }
    void Propose(int stage, const CharString& text, HexPair hex, HexPair second, int unit,
                 bool flag) override {
        record_.steps.push_back(text.c_str());
        MainWindow::Propose(stage, text, hex, second, unit, flag);
    }
    void Reported(const char* caption, const CharString& report, HexPair hex) override {
        record_.steps.push_back(std::string(caption) + ": " + report.c_str());
        MainWindow::Reported(caption, report, hex);
    }
    // The new battle is open: where its objectives stand, and its end brought forward when the run
    // asks.
    bool Startup() override {
        if (!record_.opened) {
            record_.opened = true;
            if (run_.lastTurn > 0)
                Engine().lastTurn = run_.lastTurn;
            startHolders_ = holders_ = ObjectiveHolders(Engine());
        }
        return MainWindow::Startup();
    }

private:
    const GameRun& run_;
    HeadlessRecord& record_;
    bool startupAsked_ = false;
    std::vector<int> startHolders_;
    std::vector<int> holders_; // at the end of the last phase
};

class RecordingApplication : public Application {
public:
    RecordingApplication(const GameRun& run, HeadlessRecord& record) : run_(run), record_(record) {}

protected:
    std::unique_ptr<MainWindow> MakeWindow(WindowServices services) override {
        return std::make_unique<RecordingWindow>(std::move(services), run_, record_);
    }

private:
    const GameRun& run_;
    HeadlessRecord& record_;
};

// The run to its end; the game's exit code in the record's outcome is not kept: a battle that ended
// has its outcome, any other end leaves `ended` false.
inline HeadlessRecord PlayGame(const GameRun& run) {
    HeadlessRecord record;
    // The game's source is made on its first use from a fresh seed: made first, it takes none of the run's.
    SetRandomSeed(run.seed);
    qx::SetFreshSeedSource([fresh = run.seed]() mutable { return fresh += 7919; });
    RecordingApplication application(run, record);
    application.Run({"-T", run.scenario});
    qx::SetFreshSeedSource(nullptr);
    return record;
}

} // namespace test_support
