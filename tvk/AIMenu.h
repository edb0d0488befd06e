#pragma once
// The A/I menu: the computer opponent's steps, taken by the engine's step driver and shown, paced and
// sent here; the action dialog and the action speeds; the commands that hand sides and stages to the
// A/I. The driver holds the stage, the action's hex and unit, what comes next and whether the chain
// runs (_ai_state, _ai_hex, _ai_unit, _ai_mode, _ai_running).
#include "AIDriver.h"
#include "ModemMenu.h"
#include "WaitClock.h"

#include <memory>
#include <string>

class AIAction;
class OrderDialog;
class OrgDialog;
class QKeyEvent;

class AIMenu : public ModemMenu, public AIDriverView {
    Q_OBJECT
public:
    static constexpr int StepTimer = 1;
    // Ends a frame of the chain at top speed (BeginFrame).
    static constexpr int FrameTimer = 2;
    // What waits for a session in doubt asks again after this many milliseconds: the answer comes over the
    // network, in seconds at most.
    static constexpr int DoubtRetry = 250;
    // Process-wide: the A/I pauses after its orders and before ending its phase.
    static bool aiPauseAfterOrders;

    explicit AIMenu(WindowServices services);
    ~AIMenu() override;
    void ClearDisplay() override;
    void MakeDialogs() override;
    void DeleteDialogs() override;
    void OnTimer(int id) override;

    // ---- The step driver ----
    void AICallback();
    void AICancel();
    void AIMessage(const CharString& text, int x, int y, int unit, bool flag);
    void AIOK();
    void AIStop();
    void StopLocalAI() override { AIStop(); }
    void CheckAI();
    bool NextAIPhase();
    void RunAI();
    void StartLocalAI() override { RunAI(); }
    void StartState();
    // Esc stops the chain.
    void OnAIKeyDown(int key);

    // ---- The showing of actions ----
    void AIFire(int targetX, int targetY, int unit, bool flag);
    void SendMovePath(const HexPositions& path);
    void ShowMovedUnits(const HexPositions& shown, const int* units, int count);

    // ---- Consequences, shared with the units, reinforcement and assault layers ----
    // Units are 1-based stack positions of (x, y). Each is true when it interrupted the move.
    bool CheckAAFire(Counter& air, int x, int y);
    bool CheckDisruption(const int* units, int count, int x, int y);
    bool CheckInterdiction(int x, int y);
    bool CheckMines(const int* units, int count, int x, int y);
    bool CheckTripFire(int x, int y, bool closeOnly);
    bool CheckWired(int x, int y);

    // ---- Action speeds (Settings menu) ----
    void OnConfirmSpeedChanges();
    void OnPause();
    void OnShowSpeedAll();

    // ---- A/I control commands ----
    void ActivateStage(int choice);
    void OnActivateAI();
    void OnActivateAIAssault();
    void OnActivateAIFiring();
    void OnActivateAIIndirect();
    void OnActivateAIOrders();
    void OnContinuousAI();
    void OnPauseAfterOrders();
    void OnSetAdvantage();
    void OnSide0Automatic();
    void OnSide0AutomaticFow();
    void OnSide0Manual();
    void OnSide1Automatic();
    void OnSide1AutomaticFow();
    void OnSide1Manual();
    void OnSideToComputer();
    void OnUpdateAlliedManual(qx::CommandUi& ui);

    AIDriver& Driver() { return *driver_; }
    // Both sides play on, the computer's, until the person takes them back (Ctrl+Alt+C).
    bool ContinuousAI() const { return continuousAI_; }
    AIAction* ActionDialog() const { return action_.get(); }
    // A stop during a step holds when the step ends.
    bool StopHeld() const { return stopHeld_; }
    // A stop came during the fire that opened the computer's phase: the plans left go unfired, and the
    // computer waits for Activate A/I.
    bool OpeningFireStopped() const { return openingStopped_; }
    // The opening fire is under way and a stop came during it: no further shot of it is carried out, the
    // one drawn flying as the stop came included.
    bool OpeningFireHalted() const { return openingFire_ && openingStopped_; }
    // A step runs or the next one is armed, in the window or in the action dialog, or the fire the
    // computer planned opens its turn.
    bool ComputerPlays();

    // ---- The driver's view ----
    void StepBegins() override;
    void Busy(bool busy) override;
    void Moved(const CharString& text, const AIMoveStep& step) override;
    void Propose(int stage, const CharString& text, HexPair hex, HexPair second, int unit,
                 bool flag) override;
    void Carried(int stage, const CharString& report, HexPair hex) override;
    void StagesDone(int stage) override;
    bool Stopped() override { return stopHeld_; }
    void Reported(const char* caption, const CharString& report, HexPair hex) override;
    void Continues() override;
    void Finished(int stage) override;
    void PushReports() override;
    void PopReports() override;
    void TripFireBegins() override;
    void TripFireEnds() override;
    void Shot(const AIShot& shot) override;
    void ShotResolved(const AIShot& shot, const CharString& report) override;
    void AirFlies(const Counter& air) override;
    void MissionFlies(HexPair at, int unit, const Counter& air) override;
    void AssaultBegins(HexPair defending) override;
    void Demolition(const char* phrase, HexPair messageHex, HexPair explosion, bool sent) override;
    void Reinforced(int position) override;
    void Disrupted(HexPair at, const CharString& report) override;
    void InterdictionBegins(HexPair at) override;
    void Interdicted(HexPair at, const CharString& report) override;
    void MineAttackBegins(HexPair at) override;
    void MineAttacked(HexPair at, const CharString& report, const std::vector<int>& units,
                      bool seen) override;
    void MinesQuiet(HexPair at) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A battle begins in the window: continuous play goes on in it only where the start asked for it.
    void SetContinuousAI(bool on) { continuousAI_ = on; }
    // The fire the computer planned opens its turn, before its first step and outside any: a stop meanwhile
    // (Esc) ends that fire as it ends the chain, and the start of the phase then leaves the computer
    // paused until Activate A/I (OpeningFireStopped). A new phase forgets a stop of the last one's fire.
    void BeginOpeningFire();
    void EndOpeningFire();
    void ForgetOpeningStop() { openingStopped_ = false; }

private:
    // Keeps a step from starting inside another: a continuation asked for meanwhile runs after it.
    class StepScope {
    public:
        explicit StepScope(AIMenu& menu);
        ~StepScope();
        StepScope(const StepScope&) = delete;
        StepScope& operator=(const StepScope&) = delete;

    private:
        AIMenu& menu_;
    };

    // At top speed the chain's steps follow each other at once, and a player sees the map and the panel
    // at the pace of frames, not of steps: the redraws of the steps of one frame are held and drawn
    // together, the map and the panel shown once, as the frame ends. A frame ends when its time is up,
    // and as soon as the chain waits or stops.
    void BeginFrame();
    void EndFrame();
    // True when the step just ended left the next one armed to run at once.
    bool ChainRunsOn();
    // The computer plays, or the side to move is one it plays here (its turn begins with the fire it
    // planned, shown before its first step): a command refused now could not be given again before the
    // computer's turn is over.
    bool ComputerHasTheMove();
    void HoldDisplay();
    void ReleaseDisplay();
    // This machine plays the side's A/I: the machine that commands the side.
    bool RunsSideHere(int side);
    // The steps of a frame at top speed follow each other here, without a turn of the event loop between
    // them, which would cost each step a poll of the window system and the timers; input waits for the
    // frame's end.
    void RunFrame();

    void AddAICommands();
    void AddSpeedCommands();
    void AirCarried(const CharString& report);
    // Arms timer 1, unless a stop came during the step.
    void ArmStep(int milliseconds);
    void AssaultCarried(const CharString& report, HexPair resolved);
    // The side commands' guard: false, with the message, when the change is not this player's.
    bool CanChangeSide(int side, bool fog);
    // The step's clearing of the display, drawing the map again only when it changed.
    void ClearStepDisplay();
    void FireCarried(const CharString& report, HexPair target);
    int StageSide() const;
    void SideChanged(bool automatic);
    void SetSideAutomatic(int side, bool fog);
    void SetSideManual(int side);
    // The person has taken the side to move back: the computer stops and the side's report comes up.
    void SideTakenBack();
    // The sides and who plays them, as the A/I menu names them.
    std::string SidesText();
    // The effects of a fire or a shot at a flying target, when they show more than the drawn hexes.
    void ShowFire(HexPair firing, int unit, HexPair target, bool flying);
    void ShowInDialog(int side, const CharString& text, bool enableCancel);
    // The speed commands end by showing the delays when asked to.
    void SpeedChanged(const char* name);
    // The stage commands' guards: no replay, local control; false with the message.
    bool MayActivate();
    void StageCommand(int stage);

    std::unique_ptr<AIDriver> driver_;
    std::unique_ptr<AIAction> action_;
    std::unique_ptr<QObject> pauseBreaker_;
    bool continuousAI_ = false;
    bool openingFire_ = false;
    bool openingStopped_ = false;
    int stepDepth_ = 0;
    int stops_ = 0; // counts the stops of the chain
    bool stopHeld_ = false;
    bool pendingStep_ = false;
    bool frameHeld_ = false;
    // The frame's time ran out during a step: the frame ends with it.
    bool frameDue_ = false;
    qx::WaitClock::Duration frameBegan_{};
    bool charge_ = false;
    bool shotWasRubble_ = false;
    bool lastShotAA_ = false;
    std::vector<int> shotSelection_;
    HexPair shotFiring_;
    // The panel's selection when an interdiction attack began, selected again after it.
    std::vector<int> interdictedSelection_;

    // ---- The A/I order and organisation dialogs ----
public:
    // Creates both dialogs with their callbacks and adds their commands; dialogs made before are
    // replaced. The dialogs live as long as the layer.
    void MakeOrderDialogs();
    void OnViewDeleteAIOrders();
    void OnToggleLinkGraph();
    void OrderDialogClosed();
    void OrderSelected();
    void GoToOrderDestination();
    void GoToOrderUnit();
    void DeleteSelectedOrder();
    void OrgSelected();
    OrderDialog* Orders() const { return orderDialog_.get(); }
    OrgDialog* Organizations() const { return orgDialog_.get(); }

private:
    // Deletes the dialogs where their classes are known.
    struct DialogDeleter {
        void operator()(OrgDialog* dialog) const;
        void operator()(OrderDialog* dialog) const;
    };
    // Brings the organisation's centre into view; false when it has no known unit.
    bool MoveToOrgCentre(const Item* organisation);

    std::unique_ptr<OrgDialog, DialogDeleter> orgDialog_;
    std::unique_ptr<OrderDialog, DialogDeleter> orderDialog_;
};
