#pragma once
// The change from one phase to the next over the engine, as one sequence for the game window and the
// headless driver: the end of the phase, the engine's next phase and its working out, the plotted fire
// of the side to move, the start of the new phase with its strategy decision points, and the end of the
// battle. Whatever a window saves, shows, sends or asks at these points goes through the view.
#include "Control.h"

// What the engine's working out of a new phase gave: the phase's report and what changed.
struct PhaseChange {
    PhaseChange() = default;
    ~PhaseChange();
    PhaseChange(const PhaseChange&) = delete;
    PhaseChange& operator=(const PhaseChange&) = delete;

    CharString report;
    HexPositions hexes;
    List<int> arrived;
    List<int> released;
    List<int> supplied;
    List<int> withdrawn;
    List<int> restored;
    List<int> recovered;
    bool stormBefore = false; // the storm flag as it was before the change
};

class PhaseDriverView {
public:
    virtual ~PhaseDriverView() = default;
    // The phase that ends: its saves and the clearing of its display.
    virtual void PhaseEnds() {}
    // The engine found no next phase: the battle is over.
    virtual void BattleEnds() {}
    // A new phase begins, before the engine works it out; false when the A/I is to stop.
    virtual bool PhaseBegins() { return true; }
    // This machine works the new phase out; elsewhere the change arrives from the side that does.
    virtual bool RunsPhase() { return true; }
    // The engine worked the new phase out; showing and sending the change is the view's.
    virtual void PhaseChanged(PhaseChange& /*change*/) {}
    // The fire the side to move plotted is fired.
    virtual void PlannedFire() = 0;
    // The new phase is ready to start.
    virtual void PhaseReady() {}
    // The start of the phase shows its report; false when the strategies and the A/I wait.
    virtual bool PhaseStarts(const CharString& /*report*/) { return true; }

    // ---- Strategy decision points of a side a person runs ----
    // This player commands the side to move.
    virtual bool PersonDecides() { return false; }
    // Before the first decision of the phase.
    virtual void DecisionTime() {}
    // The operation a person chose, 1-based; 0 for none.
    virtual int OperationOf(Strategy& /*strategy*/) { return 0; }
    // The strategy at the 1-based position took its operation (0 none); the groups that arrived at once.
    virtual void StrategyChosen(int /*position*/, int /*operation*/, const List<int>& /*arrived*/,
                                bool /*byPerson*/) {}

    // The A/I takes up the side to move.
    virtual void AIStarts() {}
};

class PhaseDriver {
public:
    PhaseDriver(Control& engine, PhaseDriverView& view);

    // Ends the phase and moves the engine on; true when the new phase started and its steps completed,
    // false when it did not or the battle ended.
    bool AdvanceNext();
    // The decision points of the side to move that are due: the A/I draws an operation of each, a
    // person who commands the side chooses through the view.
    void CheckStrategies();
    // The engine's working out of the phase it moved to, then its start.
    bool NewPhase(bool runAI);
    // The start of a phase with its report: the decision points, then the A/I when asked.
    bool StartOfPhase(const CharString& report, bool runAI);

private:
    // Applies the operation (1-based, 0 none) of the strategy at its position.
    void Apply(Strategy& strategy, int position, int operation, bool byPerson);
    int PositionOf(const Strategy& strategy) const;

    Control& engine_;
    PhaseDriverView& view_;
};
