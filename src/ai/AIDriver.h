#pragma once
// The A/I's step sequence over the engine: the stages of the A/I's phase, one step per call, and the
// carrying out of a shown action. Whatever a window shows, plays, sends, redraws or waits for at
// these points goes through the view, so the game window and a headless loop drive the same steps.
#include "Control.h"

// The stages: 0-9 the A/I's own phase, 10-13 run alone for a side the player runs.
enum AIStage {
    StageIndirectFire = 0,
    StageIndirectFireFortified = 1,
    StageMovement = 2,
    StageAir = 3,
    StageFire = 4,
    StageFireFortified = 5,
    StageAssaultFirstPass = 6,
    StageAssaultSecondPass = 7,
    StageMovementAgain = 8,
    StageFinalFire = 9,
    StagePlayerMovement = 10,
    StagePlayerIndirectFire = 11,
    StagePlayerFinalFire = 12,
    StagePlayerAssault = 13,
    StageCount = 14
};

// What comes next when the step timer fires or the player steps on.
enum AIMode { ModeNextStep = 0, ModeCarryOut = 1, ModeDone = 2 };

// The outputs of one movement step.
struct AIMoveStep {
    static constexpr int MaxUnits = 128;

    AIMoveStep() = default;
    ~AIMoveStep();
    AIMoveStep(const AIMoveStep&) = delete;
    AIMoveStep& operator=(const AIMoveStep&) = delete;

    HexPositions path;
    int units[MaxUnits] = {};
    int count = 0;
    HexPositions hexList;
    int reinforcement = 0;
    DirectionSet direction = DirectionSet::None;
};

class AIDriverView {
public:
    virtual ~AIDriverView() = default;
    // A step begins: old-position marks, the map message, a planned assault and the display are cleared.
    virtual void StepBegins() = 0;
    // The wait cursor shows while the engine looks for an action.
    virtual void Busy(bool busy) = 0;
    // A movement step was carried out; its presentation (redraws, sends, the moved units, the
    // consequences of the move). The text is empty when the stage is over.
    virtual void Moved(const CharString& text, const AIMoveStep& step) = 0;
    // A proposed action: the stage, its text, the action's hex (the firing hex, target, defending hex
    // or destination), the second hex, the acting unit and whether the target flies.
    virtual void Propose(int stage, const CharString& text, HexPair hex, HexPair second, int unit,
                         bool flag) = 0;
    // The shown action was carried out: the report and the hex it concerns.
    virtual void Carried(int stage, const CharString& report, HexPair hex) = 0;
    // Every stage of the A/I's work in this phase is done.
    virtual void StagesDone(int stage) = 0;
    // A report of an event that followed an action (trip fire, anti-aircraft fire) or of planned
    // fire: its title ("Fire Report", "AA Report") and the hex it concerns.
    virtual void Reported(const char* /*title*/, const CharString& /*report*/, HexPair /*hex*/) {}
};

class AIDriver {
public:
    AIDriver(Control& engine, AIDriverView& view);

    // Carries the shown action out; a movement stage takes its next step at once.
    void AIOK();
    // One step: a proposal is shown (mode 1), or the stages ran out (mode 2).
    void CheckAI();
    // The next stage of the A/I's phase; false when there is none.
    bool NextAIPhase();
    // The first stage of the A/I's phase.
    void StartState();
    // Fires the plotted fire of the side to move as a new phase begins (First World War titles).
    void ResolvePlannedFire();

    int state = StageIndirectFire;
    HexPair hex;
    int unit = 0;
    int mode = ModeNextStep;
    bool running = false;

private:
    // The carrying out of each kind of action; the report.
    CharString AirOK(HexPair& at);
    CharString AssaultOK(HexPair& at);
    CharString FireOK(HexPair& at);
    // Anti-aircraft fire at the flying air counter over the hex, shot after shot; the reports.
    CharString CheckAAFire(Counter& air, HexPair at);
    // Trip fire drawn by the stack in the hex, repeated while further firers are found; true when
    // some fired. The hex's move marks are cleared in every case.
    bool CheckTripFire(HexPair at, bool closeOnly);
    void FirePlannedTargets(int x, int y);
    // A proposed fire that the era plots instead of firing: the counter keeps the target.
    bool IsPlottedFire() const;
    CharString MoveStep();
    bool Phased() const;
    void PlotFire(HexPair target);
    // One stage's step; an empty text when the stage has nothing more to do.
    CharString StageStep(HexPair& second, bool& flag);

    Control& engine_;
    AIDriverView& view_;
    // The second hex of the shown action: the target of a fire.
    HexPair second_;

    // The mine attack, disruption, trip fire, move marks and interdiction at a move's destination.
    void MoveConsequences(const AIMoveStep& step);
    // Resolves the pending trip fire, then each further one drawn by the stack in the hex.
    void ResolveTripFire(HexPair at, bool closeOnly);
};
