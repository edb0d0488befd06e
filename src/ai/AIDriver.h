#pragma once
// The A/I's step sequence over the engine: the stages of the A/I's phase, one step per call, and the
// carrying out of a shown action. Whatever a window shows, plays, sends, redraws or waits for at
// these points goes through the view, so the game window and a headless loop drive the same steps.
#include "Control.h"

#include <string>
#include <vector>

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

// One trip-fire or anti-aircraft shot: the engine's pending fire as it is about to be resolved.
struct AIShot {
    HexPair firing;
    HexPair target;
    int unit = 0;        // the firer's 1-based position in its stack
    bool flying = false; // the target flies
    bool aa = false;     // anti-aircraft fire at an air unit
    int pass = 0;        // 0 for the first shot of a loop
};

// What the last carried-out action did, for the window's showing of it.
struct AICarried {
    int side = -1;             // the acting side
    HexPair firing;            // a fire's firing hex
    HexPair target;            // a fire's target hex
    bool gone = false;         // the acting unit had gone: the report is the engine's cancellation
    bool plotted = false;      // the fire was only plotted
    bool newlyRubble = false;  // the target hex became rubble
    bool reportShown = true;   // the acting side may read the report of its fire
    bool intercepted = false;  // an air mission was intercepted,
    bool byAir = false;        // by enemy aircraft
    bool charge = false;       // an assault was a charge
    bool stopped = false;      // a stop came before an air mission was flown: it was given up
    std::vector<HexPair> seen; // the hexes an air mission saw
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
    // A stop came during the step under way (Esc in one of its waits or animations): the step carries out
    // nothing more of the computer's and takes no further action. A headless run is never stopped.
    virtual bool Stopped() { return false; }
    // A report of an event that followed an action (trip fire, anti-aircraft fire) or of planned
    // fire: its title ("Fire Report", "AA Report") and the hex it concerns.
    virtual void Reported(const char* /*title*/, const CharString& /*report*/, HexPair /*hex*/) {}

    // ---- The showing of continuations and consequences; a headless run shows none of it ----
    // A continuation begins.
    virtual void Continues() {}
    // The continuation after the stages ran out.
    virtual void Finished(int /*stage*/) {}
    // Reports of the consequences of an action go where the action's own reports go.
    virtual void PushReports() {}
    virtual void PopReports() {}
    // Trip fire or anti-aircraft fire is being resolved.
    virtual void TripFireBegins() {}
    virtual void TripFireEnds() {}
    // A shot is about to be resolved; its report follows through Reported ("Fire Report") or ShotResolved.
    virtual void Shot(const AIShot& /*shot*/) {}
    virtual void ShotResolved(const AIShot& /*shot*/, const CharString& /*report*/) {}
    // An air counter flies to its mission's hex (before anti-aircraft fire).
    virtual void AirFlies(const Counter& /*air*/) {}
    // A mission passed interception and anti-aircraft fire and is about to be flown.
    virtual void MissionFlies(HexPair /*at*/, int /*unit*/, const Counter& /*air*/) {}
    // An assault on the defending hex is about to be resolved.
    virtual void AssaultBegins(HexPair /*defending*/) {}
    // A demolition phrase for the pending map message's hex, its explosion at the other hex; sent when
    // the peer is told of it.
    virtual void Demolition(const char* /*phrase*/, HexPair /*messageHex*/, HexPair /*explosion*/,
                            bool /*sent*/) {}
    // A placed reinforcement group arrived.
    virtual void Reinforced(int /*position*/) {}
    // A mine or contamination attack in the hex is about to be resolved.
    virtual void MineAttackBegins(HexPair /*at*/) {}
    // Its report, the attacked units still in the hex (1-based) and whether the side to move may watch
    // them.
    virtual void MineAttacked(HexPair at, const CharString& report, const std::vector<int>& /*units*/,
                              bool /*seen*/) {
        Reported("Mine Attack Report", report, at);
    }
    // The hex holds mines or contamination that the units entering it did not set off.
    virtual void MinesQuiet(HexPair /*at*/) {}
    // An air interdiction attack on the hex is about to be resolved; its report.
    virtual void InterdictionBegins(HexPair /*at*/) {}
    virtual void Interdicted(HexPair at, const CharString& report) {
        Reported("Interdiction Report", report, at);
    }
    // Enemy deception or partisan units disrupted the move of the units in the hex.
    virtual void Disrupted(HexPair at, const CharString& report) {
        Reported("Deception Message", report, at);
    }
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

    // ---- The continuation and the consequences of actions ----
    // After the step timer or the player's Step: a shown proposal is carried out (an assault after
    // trip fire at its attackers' hexes); after a carried-out action, trip fire at its hex, the
    // demolition display and the next step; nothing once the stages are done.
    void AICallback();
    void AIAirOK();
    void AIAssaultOK();
    void AIFireOK();
    // Arrival of the reinforcement group at a 1-based position of the side to move's list; 0 none.
    void CheckReinf(int position);
    // Trip fire drawn by the stack in the hex, repeated while further firers are found; true when
    // some fired. The hex's move marks are cleared in every case.
    bool CheckTripFire(HexPair at, bool closeOnly);
    // ---- The events a move, a mode change, an air mission or an arrival sets off in a hex; units are
    // 1-based stack positions in it. A check is true when its event took place. ----
    // Anti-aircraft fire at the air counter flying over the hex, shot after shot.
    bool CheckAAFire(Counter& air, HexPair at);
    bool CheckDisruption(const int* units, int count, HexPair at);
    bool CheckInterdiction(HexPair at);
    bool CheckMines(const int* units, int count, HexPair at);
    // The disruption's report; the units in travel mode lose their movement.
    void DeceptionMessage(const int* units, int count, HexPair at);
    void InterdictionAttack(HexPair at);
    // The list loses the units no longer in the hex after the attack.
    void ResolveMineAttack(int* units, int& count, HexPair at);
    // The demolition display for the pending map message, its explosion at the hex; always false.
    bool CheckWired(HexPair at);
    // The part of a move path the side to move may watch; a path not watched at both ends loses its
    // undo data.
    void VisiblePath(const HexPositions& path, HexPositions& shown);
    AICarried carried;

    // The demolition phrase of a text, cut off with all that follows and shown; none when there is
    // none or the pending message's hex is off the map.
    bool ShowDemolition(std::string& text, HexPair explosion, bool sent);

private:
    // The carrying out of each kind of action; the report.
    CharString AirOK(HexPair& at);
    CharString AssaultOK(HexPair& at);
    CharString FireOK(HexPair& at);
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
    // Resolves the pending anti-aircraft fire, then each further one, until the aircraft has no strength.
    void ResolveAAFire(Counter& air, HexPair at);
    // Resolves the pending trip fire, then each further one drawn by the stack in the hex.
    void ResolveTripFire(HexPair at, bool closeOnly);
    // After a movement step: the demolition display at its destination.
    void MoveEnds(const CharString& text);
    // Trip fire at the hexes of the units committed to the assault on the action's hex.
    void TripFireAtAttackers();
};
