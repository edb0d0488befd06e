#pragma once
// The Turn menu: the end of a phase with its saves, the engine's phase change through the phase driver,
// the start of the next phase with its report, strategies and A/I, the end of the battle, and the
// external tool of the special mode. In an unattended run the "pass" file may stop the run, and a run
// that makes no progress for two minutes ends.
#include "PhaseDriver.h"
#include "StatusMenu.h"
#include "WaitClock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class WaitCursor;

class PhaseMenu : public StatusMenu, public PhaseDriverView {
    Q_OBJECT
public:
    static constexpr int ProgressTimer = 28;
    // A phase's end held while the network session is in doubt asks again (AIMenu::DoubtRetry).
    static constexpr int DoubtTimer = 29;
    static constexpr std::chrono::seconds NoProgressLimit{120};
    // Runs a program with its arguments to its end: its exit status, none when it did not start.
    using ProcessRunner = std::function<std::optional<int>(const std::string& program,
                                                           const std::vector<std::string>& arguments)>;

    explicit PhaseMenu(WindowServices services);
    ~PhaseMenu() override;

    bool AdvanceNext(bool local) override;
    void BraskHook();
    void CheckStrategies();
    bool ConfirmAdvance();
    void EmailSave();
    void EndGame();
    // Ends a test run of a turn-file game once its local control ended: 0 when the turn file was saved.
    void EndTurnFileRun(bool saved);
    void EndOfPhase();
    bool NewPhase() override;
    void OnPhaseNext();
    void OnTimer(int id) override;
    // Resolves the fire planned for the phase.
    virtual void ResolvePlannedFire();
    bool StartOfPhase(const CharString& report, bool runAI);
    bool Startup() override;
    void UpdateBackgroundSound(bool stormBefore);

    // ---- The unattended run ----
    // The "pass" file's text stops the A/I of the side (its letter) in the turn: an optional turn
    // number (0 any turn) followed directly by side letters.
    static bool PassStops(const std::string& text, int turn, char sideLetter);
    // Ends the run with the code when no A/I step or phase change came for NoProgressLimit; true then.
    bool CheckProgress();
    void SetProcessRunner(ProcessRunner runner) { runner_ = std::move(runner); }
    PhaseDriver& PhaseSequence() { return *phases_; }

    // ---- The phase driver's view ----
    void PhaseEnds() override;
    void BattleEnds() override;
    bool PhaseBegins() override;
    bool RunsPhase() override;
    void PhaseChanged(PhaseChange& change) override;
    void PlannedFire() override;
    void PhaseReady() override;
    bool PhaseStarts(const CharString& report) override;
    bool PersonDecides() override;
    void DecisionTime() override;
    int OperationOf(Strategy& strategy) override;
    void StrategyChosen(int position, int operation, const List<int>& arrived, bool byPerson) override;
    void AIStarts() override;

    // An A/I step is progress.
    void StepBegins() override;
    void NoteProgress() override;

private:
    void AddPhaseCommands();
    // Case C of the end of a phase: the battle under a name made of the title, the side and the turn,
    // and the A/I log moved beside the logs under the same stem.
    void BackupSave();
    // A test run whose save at the end of a phase failed ends with ExitSaveFailed: true then.
    bool EndsUnsaved();
    // True when a unit of the side to move has fire planned.
    bool FirePlanned();
    // From the end of one phase to the start of the next the map's full redraws wait: the release draws
    // the map once, unless the caller draws it next.
    void HoldRedraws();
    // The "pass" file of the current folder, else of the home folder, stops the A/I.
    bool PassFileStops();
    void ReleaseRedraws(bool redraw);
    void SetModeByPhase();
    // "C" or "T" on the command line.
    bool TestFlag() const { return services_.start.continuousAI; }

    std::unique_ptr<PhaseDriver> phases_;
    std::unique_ptr<WaitCursor> waitCursor_;
    ProcessRunner runner_;
    bool localAdvance_ = true;
    bool redrawsHeld_ = false;
    uintmax_t errorLogSeen_ = 0; // the error log's size when the last phase began
    qx::WaitClock::Duration lastProgress_{};
};
