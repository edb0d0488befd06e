#pragma once
// The File menu: the battle as the frame's document, what the window opens when it first shows, and the
// start of a battle from a scenario with the choice of who plays each side, and the file selection that
// chooses what to play and in which mode. Each play mode has its own kind of battle file.
#include "DefaultRules.h"
#include "DisplayMenu.h"

#include <optional>
#include <string>

class FileMenu : public DisplayMenu {
    Q_OBJECT
public:
    // The optional rules a new battle starts with, before any dialog changes them.
    static constexpr unsigned DefaultRuleMask = DefaultOptionRules;

    // Who plays each side of a new battle, and with what.
    struct SideChoice {
        int aiOn[2] = {0, 0};
        bool fog[2] = {false, false};
        int advantage = 0; // -100 to 100
        unsigned ruleMask = DefaultRuleMask;
    };

    explicit FileMenu(WindowServices services);
    ~FileMenu() override;

    // ---- The window's file operations ----
    bool CanClose() override;
    void NewData() override;
    bool ReadData(std::istream& in, const char* path) override;
    bool WriteData(std::ostream& out) override;
    void OpenData(XCData& descriptor) override;
    void SaveData(XCData& descriptor) override;
    bool Startup() override;
    bool AdvanceNext(bool local) override;
    bool CheckStartup() override;
    // The caller's key has arrived: a host that waited for it opens the battle or scenario it chose.
    void SignalKey() override;
    bool WaitingForCaller() const override { return waitingForCaller_; }

    // ---- Starting and opening battles ----
    // The sides the A/I plays, with or without the fog of war, and the optional rules of a new battle.
    virtual void ChooseSides(const char* name, SideChoice& choice);
    void ChooseSidesSingle(const char* name, SideChoice& choice);
    // Reads a scenario from "Scenarios" and starts the battle; false when it could not be read.
    bool NewScenario(const char* name);
    // Opens a saved battle from "Saves"; a missing one is only logged. True when it was read.
    bool OldBattle(const char* name);

    // Runs the file-selection dialog (the small one on screens under 800 pixels high); on OK takes its
    // start mode, open-as-battle flag and file name, and true. Cancel changes nothing.
    bool FileSelection();
    // Whether the file selection offers a play mode: the Mode menu's command of the mode is enabled.
    bool CanStartMode(int mode);

    // ---- File menu commands ----
    void OnDumpTo();
    void OnFileNew();
    void OnFileOpen();
    void OnFileSelection();
    // Plays a recorded battle back; refused in the multi-player modes.
    void OnReplay();
    void OnUserSave();
    void OnUserSaveAs();

    int StartMode() const { return startMode_; }
    bool OpenAsBattle() const { return openAsBattle_; }
    bool BattleOpen() const { return battleOpen_; }
    bool PlaySideGiven() const { return playSideGiven_; }
    int PlaySide() const { return playSide_; }

private:
    void AddFileCommands();
    // The refusals of the commands that start or open a battle, in their order; true after the message.
    bool RefusesStart(const char* hostText, const char* remoteText);
    // The refusals of Save and Save As; true after the message.
    bool RefusesSave();
    // The hot-seat change of player once the side to move is the other player's.
    void ChangePlayer();
    // Steps 3 to 5 of the start-up check: the start mode's start, then the chosen battle or scenario;
    // false when the chosen file was refused.
    bool StartChosen();
    // A named battle file of the normal, play-by-e-mail or hot-seat mode has been chosen.
    bool ChosenBattleFile() const;
    // A scenario or plain battle chosen to start from, tried on a scratch engine before the mode in force
    // is left; true after the box of one that does not read.
    bool ChosenFileRefused();
    // The chosen battle file read with its mode; false when it was refused.
    bool OpenChosenBattle();
    // Reads a saved battle from "Saves"; a file that is not there, does not open or does not read gives
    // the refusal, logged, in words for the player (for a plain battle the line and what was wrong
    // there), unless the player cancelled the reading.
    bool ReadBattle(const char* name, std::optional<std::string>& refusal);
    // The box of a battle file that did not read, over the battle still in play.
    void ShowRefusedBattle(const std::string& why);
    // The box of a scenario that did not read; an unattended run ends with its text on one line.
    void ShowRefusedScenario(const CharString& path, int line);
    // Ends an unattended run whose battle cannot be had, after the line on standard error; a name in it
    // is shown as filetext::ShownName has it.
    void EndUnattendedRun(const std::string& line);
    // In an unattended run, EndUnattendedRun with the refusal's text on one line.
    void EndUnattendedRunSaying(const std::string& why);

    int startMode_ = 0;
    bool openAsBattle_ = false;
    bool waitingForCaller_ = false;
    bool playSideGiven_ = false;
    int playSide_ = -1;
    bool battleOpen_ = false; // a scenario or battle has been read into the engine
    bool runEnded_ = false;   // an unattended run has been told to end
};
