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

    int state = StageIndirectFire;
    HexPair hex;
    int unit = 0;
    int mode = ModeNextStep;
    bool running = false;

private:
    // One stage's step; an empty text when the stage has nothing more to do.
    CharString StageStep(HexPair& second, bool& flag);
    CharString MoveStep();
    bool Phased() const;

    Control& engine_;
    AIDriverView& view_;
};
