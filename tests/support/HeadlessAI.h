#pragma once
// Plays a scenario on the engine alone with the A/I on for chosen sides: each phase of an A/I side runs
// its stages through the step driver, phases change through the phase driver as the game window changes
// them (the side to move fires its plotted fire, the A/I takes its strategies' decisions); the run stops
// after a number of turns or at the end of the battle. Each step's text and report and the saved battle
// at the end of each phase are kept; a stage that runs past the step cap is logged as an ERROR.
#include "AIDriver.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "Logging.h"
#include "PhaseDriver.h"

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// The game's window forgets the undo record of the last step as each step begins; so do the headless
// views of an engine, lest the record grow over the whole run.
class ForgettingView : public AIDriverView {
public:
    explicit ForgettingView(Control* engine = nullptr) : engine_(engine) {}
    void StepBegins() override {
        if (engine_)
            engine_->ClearUndo();
    }

protected:
    Control* engine_;
};

// The view of a headless run: nothing to show, each step's text recorded, the assaults counted by the
// side that made them.
class RecordingView : public ForgettingView {
public:
    using ForgettingView::ForgettingView;
    void AssaultBegins(HexPair) override {
        if (engine_ && engine_->side >= 0 && engine_->side <= 1)
            ++assaults[engine_->side];
    }
    void Busy(bool) override {}
    void Moved(const CharString& text, const AIMoveStep&) override {
        if (text.Length() > 0)
            steps.push_back(text.c_str());
    }
    void Propose(int, const CharString& text, HexPair, HexPair, int, bool) override {
        steps.push_back(text.c_str());
    }
    void Carried(int, const CharString& report, HexPair) override { steps.push_back(report.c_str()); }
    void StagesDone(int) override { ++phasesDone; }
    void Reported(const char* title, const CharString& report, HexPair) override {
        steps.push_back(std::string(title) + ": " + report.c_str());
        ++reports;
    }

    std::vector<std::string> steps;
    int phasesDone = 0;
    int reports = 0;
    int assaults[2] = {0, 0};
};

// A view that shows nothing and counts the actions proposed.
class SilentView : public ForgettingView {
public:
    using ForgettingView::ForgettingView;
    void Busy(bool) override {}
    void Moved(const CharString&, const AIMoveStep&) override {}
    void Propose(int, const CharString&, HexPair, HexPair, int, bool) override { ++steps; }
    void Carried(int, const CharString&, HexPair) override {}
    void StagesDone(int) override {}

    int steps = 0;
};

struct HeadlessRun {
    int aiOn[2] = {1, 1};
    bool fog[2] = {false, false};
    int turns = 1;
    int stepCap = 10000;
    // The optional rules to play; without them, the scenario's own, as its header gives them.
    std::optional<unsigned> rules;
    // Called with the battle as each phase ends, as it is saved then.
    std::function<void(const Control&)> phaseEnds;
};

// Where the battle stands when the run stops.
struct HeadlessOutcome {
    int balance = 0; // the victory balance, in the first side's points
    // The first side's result by the scenario's victory levels: 0 major defeat, 1 minor defeat, 2 draw,
    // 3 minor victory, 4 major victory.
    int level = 2;
    int objectivePoints = 0;
    int turn = 0;               // the turn the battle stands at
    int lossPoints[2] = {0, 0}; // by the side that lost them
    int taken[2] = {0, 0};    // objective hexes held at the end by a side that did not hold them at the start
    std::vector<int> holders; // the side holding each objective hex at the end (ObjectiveHolders)
};

// An objective hex that passed to another side (or to none) at the end of a phase of the turn.
struct ObjectiveChange {
    int x = 0;
    int y = 0;
    int turn = 0;
    int side = -1; // the new holder
};

struct HeadlessRecord {
    bool opened = false;
    bool ended = false; // the battle ended before the turns ran out
    int phases = 0;
    int capHits = 0;
    int timeLimitStops = 0;
    std::vector<std::string> steps;
    std::vector<std::string> saves;      // the saved battle at the end of each phase
    std::vector<std::string> strategies; // each decision: the strategy's position and the operation
    std::vector<ObjectiveChange> objectiveChanges;
    int assaults[2] = {0, 0}; // by the side that made them
    HeadlessOutcome outcome;
};

// The objective hexes, x then y.
inline std::vector<HexPair> ObjectiveHexes(const Control& engine) {
    std::vector<HexPair> hexes;
    for (int x = 0; x < engine.width; ++x) {
        for (int y = 0; y < engine.height; ++y) {
            if (engine.objectives(x, y).type != ObjectiveNone)
                hexes.push_back(HexPair{x, y});
        }
    }
    return hexes;
}

// The side holding each objective hex, in the order of ObjectiveHexes; -1 for none.
inline std::vector<int> ObjectiveHolders(const Control& engine) {
    std::vector<int> holders;
    for (const HexPair& hex : ObjectiveHexes(engine)) {
        const Objective& objective = engine.objectives(hex.x, hex.y);
        holders.push_back(objective.nation < 0 ? -1 : SideOfNation(objective.nation));
    }
    return holders;
}

inline HeadlessOutcome OutcomeOf(const Control& engine, const std::vector<int>& startHolders) {
    HeadlessOutcome outcome;
    outcome.balance = engine.VictoryBalance();
    outcome.objectivePoints = engine.ObjectivePoints();
    outcome.turn = engine.turn;
    const int* levels = engine.victoryLevels;
    outcome.level = outcome.balance <= levels[0]   ? 0
                    : outcome.balance <= levels[1] ? 1
                    : outcome.balance >= levels[3] ? 4
                    : outcome.balance >= levels[2] ? 3
                                                   : 2;
    int counts[Units::LossSlots];
    int points[Units::LossSlots];
    engine.LossTallies(counts, points);
    for (int slot = 0; slot < Units::LossSlots; ++slot)
        outcome.lossPoints[slot % 2] += points[slot];
    outcome.holders = ObjectiveHolders(engine);
    for (size_t i = 0; i < outcome.holders.size() && i < startHolders.size(); ++i) {
        const int holder = outcome.holders[i];
        if (holder >= 0 && holder <= 1 && holder != startHolders[i])
            ++outcome.taken[holder];
    }
    return outcome;
}

// Runs the A/I's stages of the phase to their end; a stage past the cap stops the phase.
inline int PlayAIPhase(AIDriver& driver, Control& engine, int stepCap) {
    int hits = 0;
    driver.StartState();
    int stage = driver.state;
    int steps = 0;
    driver.CheckAI();
    while (driver.mode != ModeDone) {
        if (driver.state != stage) {
            stage = driver.state;
            steps = 0;
        }
        if (++steps > stepCap) {
            LOG_AT(LOG_ERROR, false, ERROR, 0, "PlayAIPhase", "A/I stage %d of side %d ran past %d steps",
                   stage, engine.side, stepCap);
            ++hits;
            break;
        }
        driver.AICallback();
    }
    return hits;
}

// The engine's side of a new phase, its change lists dropped; the phase's report.
inline CharString BeginPhase(Control& engine) {
    HexPositions hexes;
    List<int> lists[6];
    const CharString report =
        engine.NewPhase(hexes, lists[0], lists[1], lists[2], lists[3], lists[4], lists[5]);
    ListFreeAll(hexes);
    for (List<int>& list : lists)
        ListFreeAll(list);
    return report;
}

inline std::string SavedBattle(const Control& engine) {
    std::ostringstream out;
    engine.Write(out);
    return out.str();
}

// The phase changes of a headless run: the saved battle at each phase's end and the objectives that
// changed hands in the phase, the plotted fire through the step driver, the A/I's strategy decisions
// logged.
class HeadlessPhases : public PhaseDriverView {
public:
    HeadlessPhases(Control& engine, AIDriver& driver, HeadlessRecord& record,
                   std::function<void(const Control&)> phaseEnds = {})
        : engine_(engine), driver_(driver), record_(record), holders_(ObjectiveHolders(engine)),
          phaseEnds_(std::move(phaseEnds)) {}
    void PhaseEnds() override {
        if (phaseEnds_)
            phaseEnds_(engine_);
        record_.saves.push_back(SavedBattle(engine_));
        ++record_.phases;
        NoteObjectiveChanges();
    }
    void BattleEnds() override { record_.ended = true; }
    void PlannedFire() override { driver_.ResolvePlannedFire(); }
    void StrategyChosen(int position, int operation, const List<int>&, bool) override {
        record_.strategies.push_back(std::to_string(position) + " " + std::to_string(operation));
    }

    void NoteObjectiveChanges() {
        const std::vector<HexPair> hexes = ObjectiveHexes(engine_);
        const std::vector<int> holders = ObjectiveHolders(engine_);
        for (size_t i = 0; i < holders.size() && i < holders_.size(); ++i) {
            if (holders[i] != holders_[i])
                record_.objectiveChanges.push_back({hexes[i].x, hexes[i].y, engine_.turn, holders[i]});
        }
        holders_ = holders;
    }

private:
    Control& engine_;
    AIDriver& driver_;
    HeadlessRecord& record_;
    std::vector<int> holders_; // at the end of the last phase
    std::function<void(const Control&)> phaseEnds_;
};

// The scenario text is read twice: for its optional rules, unless the run gives them, then to open the
// battle with them.
inline HeadlessRecord PlayHeadless(const std::string& scenario, const HeadlessRun& run) {
    HeadlessRecord record;
    int rules = static_cast<int>(run.rules.value_or(0));
    if (!run.rules) {
        auto header = std::make_unique<Control>();
        std::istringstream file(scenario);
        CountingStreamBuffer counting(file.rdbuf());
        std::istream in(&counting);
        if (!header->Scenario::Read(in))
            return record;
        rules = header->optionFlags;
    }
    auto engine = std::make_unique<Control>();
    engine->solver.SetClock([] { return int64_t{0}; });
    std::istringstream file(scenario);
    CountingStreamBuffer counting(file.rdbuf());
    std::istream in(&counting);
    CharString report;
    record.opened = engine->New(in, run.aiOn, run.fog, report, rules);
    if (!record.opened)
        return record;
    const std::vector<int> startHolders = ObjectiveHolders(*engine);
    RecordingView view(engine.get());
    AIDriver driver(*engine, view);
    HeadlessPhases phaseView(*engine, driver, record, run.phaseEnds);
    PhaseDriver phases(*engine, phaseView);
    phases.CheckStrategies();
    // A turn from the file may stand at the int limit.
    const long long lastTurn = 1LL * engine->turn + run.turns;
    for (;;) {
        if (engine->IsAIControlled(engine->side))
            record.capHits += PlayAIPhase(driver, *engine, run.stepCap);
        if (!phases.AdvanceNext() || engine->turn >= lastTurn)
            break;
    }
    record.steps = view.steps;
    record.assaults[0] = view.assaults[0];
    record.assaults[1] = view.assaults[1];
    record.timeLimitStops = engine->timeLimitStops;
    record.outcome = OutcomeOf(*engine, startHolders);
    return record;
}

} // namespace test_support
