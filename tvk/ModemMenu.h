#pragma once
// The multi-player layer: the play mode and the side this machine plays, the players of each side, the
// questions every command asks before it acts, and the action messages. Every change a side makes to
// the battle is written as one text message; outside network play it goes into the recording log, and
// a reader repeats it on the other machine or in a replay through the same engine operations.
#include "ActionSender.h"
#include "GameEvents.h"
#include "MultiPlayer.h"
#include "OptionsMenu.h"
#include "PbemFile.h"
#include "SessionLink.h"

#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CommDialog;
class Counter;
class WaitCursor;

class MultiDialog;

class ModemMenu : public OptionsMenu {
    Q_OBJECT
public:
    enum PlayModes {
        NoMode = 0,
        NetworkHost = 1,
        NetworkCaller = 2,
        PlayByEmail = 3,
        RecordBattle = 4,
        HotSeat = 5,
        NoStartAction = 6
    };
    static constexpr int ReplayTimer = 5;
    // Holds the inbound messages while the peer's phase message shows on the map.
    static constexpr int AdvanceHoldTimer = 11;

    explicit ModemMenu(WindowServices services);
    ~ModemMenu() override;

    // ---- The window's virtual operations ----
    bool CanClose() override;
    bool Startup() override;
    void GetStatusText(CharString& out) override;
    bool AdvanceNext(bool local) override;
    bool IsLocalControl() override;
    void OnTimer(int id) override;
    // Told by the reader of 'k' that a key arrived.
    virtual void SignalKey();

    // ---- Play modes ----
    int PlayMode() const { return playMode_; }
    void SetPlayMode(int mode) { playMode_ = mode; }
    int LocalSide() const { return localSide_; }
    void SetLocalSide(int side) { localSide_ = side; }
    bool IsNetworked() const { return playMode_ == NetworkHost || playMode_ == NetworkCaller; }
    // Battles are plain saved battles.
    bool IsLocalMode() const { return playMode_ == NoMode || playMode_ == RecordBattle; }
    bool IsTurnFileMode() const { return playMode_ == PlayByEmail || playMode_ == HotSeat; }
    bool SendsFullState() const {
        return playMode_ == NetworkHost || IsTurnFileMode() || playMode_ == RecordBattle;
    }
    bool IsReplaying() const { return replay_.is_open(); }
    // The window shows a recorded battle as its recording left it: a replay is open, or one ran to its end
    // here and nothing was played or opened since. Nothing in it is the person's own to save.
    bool ShowsReplayedBattle() const { return IsReplaying() || (replayEnded_ && !IsModified()); }
    bool Completed() const { return battleEnded_; }
    // The battle is over, also where no end of scenario is shown.
    void MarkCompleted();
    bool WithHostSide() const { return withHostSide_; }
    bool ScrollToEnemy() const { return scrollToEnemy_; }
    // A peer session with this machine's player id; none until a network game opens one.
    void SetSessionPlayer(std::optional<uint32_t> id) { sessionPlayer_ = id; }
    List<MultiPlayer>& Players(int side) { return players_[side]; }

    // ---- Questions the commands ask ----
    bool CanCommandHex(int x, int y) const;
    bool CanCommandUnit(const Item* unit) const;
    // Stack positions as ListNodeAt counts them.
    bool CanCommandUnits(const int* positions, int count, int x, int y) const;
    bool IsLocalCommander();
    // This machine carries out the absent player's defensive fire of a play-by-e-mail turn.
    bool IsPbemComputerPhase();
    bool IsSideCommander(int side) const;
    // The id of the player who commands the unit; -1 none.
    int64_t PlayerOfUnit(const Item* unit) const;
    // The organisations assigned to this player and to the others of its side, for the map's
    // commanded-units highlight.
    void HighlightAssigned();
    // The host plays a side whose last player left, under its A/I, until a player joins it.
    bool HoldsSide(int side) const;

    // ---- The network session (ModemMenuNet.cpp); the start-up check and the file selection call the
    // first two ----
    void OnModemClient();
    void OnModemServer();
    void AttachSession(std::unique_ptr<SessionLink> link);
    SessionLink* Session() const { return session_.get(); }
    // Each takes one queued event off the peer session; it is handled after the texts that came before it.
    void OnBecameHost();
    // The host went without a word of the end: once the texts before are read, a battle over or in its
    // last phase ends the session here, and any other looks for a new host.
    void OnHostGone();
    void OnPlayerJoined();
    void OnPlayerLeft();
    // The session has let this machine go: the network game ends here.
    void OnSessionLost();
    // Whether this machine may play on: not while its session, back from a stop, is in doubt whether it
    // is still in it.
    bool MayPlayOn() const { return !session_ || !session_->InDoubt(); }
    // A text from a member: queued for the dispatcher when its sender may send it, else logged and dropped.
    void OnNetworkText(uint32_t from, const std::string& text);
    // The member whose text the dispatcher is working on; 0 for a file or this machine.
    uint32_t DispatchSender() const { return dispatchSender_; }
    void OnResyncWithRemote();
    // The port a host listens on and a caller calls by default: the setting "netport".
    static int NetPort();
    // The interface a host listens on: the setting "netlisten", all of them when empty.
    static std::string NetListenAddress();
    // What a host asks of callers and a caller proves: the setting "netpassword". Never logged.
    static std::string SessionPassword();

    // ---- Players of a network game (ModemMenuPlayers.cpp) ----
    void AddPlayer(const CharString& name, int side, uint32_t id);
    void AssignAllOrganizations(MultiPlayer& player, int side);
    void AssignOrganization();
    void ChangeCommander(int position, int side);
    void DeassignOrganization();
    void MarkPlayerDone(uint32_t id, int side);
    void OnMultiPlayerDialog();
    // What the session events do once their member is known.
    void PlayerJoined(const std::string& name, uint32_t id);
    void PlayerLeft(const std::string& name, uint32_t id);
    void HoldSide(int side);
    // Hands a held side to the players who joined it, once a phase of the other side begins.
    void AdmitHeldJoins();
    void PromotePlayer();
    void RemovePlayer(uint32_t id);
    void ResetAssignments(int side);
    void ResetPlayerLists();
    // The host brings one player in step: the full state, then every player's 'd' and 't'.
    void ResyncPlayer(uint32_t id);
    void SetAssignments(uint32_t id, int side, const std::vector<int>& organisations);
    void SetSide(int side);
    void SwapPlayerLists();
    void SwitchPlayer();
    void SendAllTo(uint32_t player);
    void SendCommander(int position, int side);
    void SendJoin();
    void SendKey(const std::string& key);
    // To one player, or to all for none.
    void SendOrganizations(const MultiPlayer& player, int side, std::optional<uint32_t> to);
    void SendPassControl();
    void SendPlayer(const MultiPlayer& player, int side, std::optional<uint32_t> to);
    void SendReady();
    void SendSwitchSide(int side, uint32_t id, const CharString& name);
    // The player ends the phase without the command of the side: marked done here, 'j' to the others.
    void ModemReady();
    // The host holds back its chosen battle until the caller's key arrives; the File menu knows.
    virtual bool WaitingForCaller() const { return false; }
    // The organisations of this player and of the others of the local side, for the map's highlight.
    void CollectAssignments(List<Item*>& mine, List<Item*>& others) const;
    // The dialog of the players and their assignments; its window is made when first shown.
    MultiDialog* Multi() const { return multiDialog_.get(); }
    // A side has room for at most this many players: the player pictures run out after that.
    static constexpr int MaxPlayersPerSide = 16;
    bool ReadCommander(const std::string& text);
    bool ReadJoin(const std::string& text);
    bool ReadOrganizations(const std::string& text);
    bool ReadPassControl(const std::string& text);
    bool ReadPlayer(const std::string& text);
    bool ReadReady(const std::string& text);
    bool ReadSwitchSide(const std::string& text);

    // ---- Turn timer and chat (ModemMenuTimer.cpp) ----
    static constexpr int TurnTimer = 6;
    // How soon a turn timer that ran out while a dialog or a nested pump was busy looks again.
    static constexpr int TimerRetry = 250;
    int TimerMinutes() const { return timerMinutes_; }
    // Whether this machine plays the host's side: a side-only chat line reaches the machines alike in it.
    void SetWithHostSide(bool on) { withHostSide_ = on; }
    // The turn timer's state on the status bar: 0 none, 1 local control, 2 its last minute, 3 the other
    // side's last minute, 4 the other side's control.
    int TimerState() const;
    // The chat, made on first use; null before.
    CommDialog* Comm() const { return comm_; }
    void OnCommunicationDialog();
    void OnModemTimer();
    void ResetTimer();
    void TurnTimerTick();
    void SendChat(bool privateLine, const std::string& line);
    void SendTimer();
    void SendTimerTick();
    bool ReadChat(const std::string& text);
    bool ReadTimer(const std::string& text);
    bool ReadTimerTick(const std::string& text);

    // ---- Network battle files and the key (ModemMenuBtx.cpp) ----
    static constexpr long MaxBattleFile = 16L * 1024 * 1024;
    // The players' key of the network battle files; the reader of 'k' keeps each new one.
    void SetKey(const std::string& key) { key_ = key; }
    const std::string& Key() const { return key_; }
    void OnNewEncryptionKey();
    void XorWithKey(char* buffer, long length) const;
    bool DecodeBattle(char* buffer, long length) const;
    bool ModemRead(std::istream& in);
    bool ModemWrite(std::ostream& out);

    // ---- Leaving a mode ----
    // Asks what leaving the mode asks (the save question), then leaves it; false, the mode kept, when the
    // person cancels.
    bool CanLeaveMode();
    // The question alone; false when the person cancels.
    bool MayLeaveMode();
    // Leaves the mode without a question; a turn-file mode clears its battle with it.
    void LeaveMode();
    void CloseMode();
    void ClearPlayersDone();
    void SetModified(bool on);
    // Prepares the layer for a new battle.
    void ModemNew();

    // ---- Sending ----
    void Send(const std::string& text);
    bool SendTo(const std::string& text, uint32_t player);
    void LogMessage(const std::string& text);
    // The full state: the local side and the whole battle.
    void SendAll();
    std::string FullStateText();

    // ---- The sender layer: called after an action was carried out here ----
    void ModemAdvance();
    void ModemAirMission(int x, int y, int airPosition, const Counter& air);
    void ModemArrivals(const List<int>& positions);
    void ModemAssault(int x, int y, bool charge);
    void ModemAttachments(int side);
    void ModemBomb(int x, int y);
    // 'g' for every hex whose state differs from the one the other end was last told (NoteHexStates,
    // then every hex state sent since).
    void ModemChangedHexes();
    void ModemCommandReport(const char* text);
    void ModemConditions();
    void ModemDeleteOrder(const Item* organisation);
    void ModemFire(int position, int firerX, int firerY, int kind, int targetX, int targetY, int flag);
    void ModemFireResult(int firerX, int firerY, int targetX, int targetY);
    void ModemHexArea(int x, int y);
    void ModemHexCommand(int x, int y);
    void ModemHexList(const std::vector<HexXY>& hexes);
    void ModemHexList(const HexPositions& hexes);
    void ModemHexRecord(int x, int y);
    void ModemHexReport(const CharString& text, int x, int y);
    void ModemHexReportAll(const CharString& text, int x, int y);
    void ModemHexState(int x, int y);
    void ModemHexStateMarked(int x, int y);
    void ModemMine(int x, int y);
    void ModemMove(int fromX, int fromY, int toX, int toY);
    void ModemOrder(const Item* organisation, int x, int y, int flag);
    // 'r' (with the side state and the eliminated) for each group NoteReinforcements kept that has left
    // the list since, at the position it had there: a group leaves once its last counter is placed.
    void ModemPlacedGroups();
    // 'h' for the hexes the new phase lists, then for every other hex whose state it changed since
    // NoteHexStates: the engine's list leaves out marks it clears map-wide (fire loads, dust, command).
    void ModemPhaseHexes(const HexPositions& hexes);
    void ModemRailDamage(int x, int y);
    void ModemReinforce(int position);
    void ModemRelease(const List<int>& positions);
    void ModemRestored(const List<int>& positions);
    // Units as 1-based stack positions of (x, y); the peer hears the one with the highest mobility.
    void ModemStep(int x, int y, const int* positions, int count);
    void ModemStrategy(int strategy, int operation);
    void ModemSupplyVariation(const List<int>& positions);
    void ModemUnitRecord(const List<int>& positions);
    void ModemWithdraw(const List<int>& positions);
    // The hex states as they stand before the new phase is worked out, in a mode that sends: what the
    // other end knows of the map from then on, kept up to date by every hex state sent.
    void NoteHexStates();
    // The groups of the side to move's reinforcement list as they stand before an A/I step.
    void NoteReinforcements();

    // ---- Writers, one per letter ----
    void SendAirMission(int x, int y, int airPosition, const Counter& air);
    void SendArrival(int position);
    void SendAssault(int x, int y, bool charge);
    void SendAttachments(int side);
    void SendBomb(int x, int y);
    void SendCommandReport(const char* text);
    void SendDeleteOrder(const Item* organisation);
    void SendFire(const Counter& firer, int firerX, int firerY, int kind, int targetX, int targetY, int flag);
    void SendHexArea(int x, int y);
    void SendHexCommand(int x, int y);
    void SendHexList(const std::vector<HexXY>& hexes);
    void SendHexRecord(int x, int y);
    void SendHexReport(const CharString& text, int x, int y);
    void SendHexState(int x, int y);
    void SendHexStateMarked(int x, int y);
    void SendMine(int x, int y);
    void SendMove(int fromX, int fromY, int toX, int toY);
    void SendOrder(const Item* organisation, int x, int y, int flag);
    void SendRailDamage(int x, int y);
    void SendReinforce(int position);
    void SendRelease(int position);
    void SendRemoved();
    void SendRestored(int position);
    void SendSideState();
    void SendStep(int x, int y, int position);
    void SendStrategy(int strategy, int operation);
    void SendSupplyVariation(int position);
    void SendUnitRecord(int position);
    void SendWithdraw(int position);

    // ---- Receiving ----
    // A text of no member (this machine, a test) joins the inbound queue, which runs unless a reader
    // is busy or held.
    void OnReceive(const std::string& text);
    void Dispatch(const std::string& text);
    void ScheduleNext(int milliseconds);
    // A message whose reader failed: in network play a warning naming the letter and its sender.
    void NackData(char letter);
    bool IsActionVisible(int x, int y);
    bool FollowsAction(int x, int y);
    bool ApplyHexState(std::istream& in, int x, int y, bool applySpotted);

    // ---- Readers; false when the message cannot be applied, the battle then as it was ----
    bool ReadAirMission(const std::string& text);
    bool ReadAll(const std::string& text);
    bool ReadArrival(const std::string& text);
    bool ReadAssault(const std::string& text);
    void ReadAttachments(const std::string& text);
    bool ReadBomb(const std::string& text);
    void ReadCommandReport(const std::string& text);
    void ReadConditions(const std::string& text);
    void ReadDeleteOrder(const std::string& text);
    bool ReadFire(const std::string& text);
    bool ReadHexCommand(const std::string& text);
    bool ReadHexRecord(const std::string& text);
    void ReadHexReport(const std::string& text);
    bool ReadHexState(const std::string& text);
    // The hex state of 'g' and 'h', which differ only in whether its spotted values come along.
    bool ReadHexStateAs(const std::string& text, bool applySpotted);
    bool ReadHexStateMarked(const std::string& text);
    bool ReadMine(const std::string& text);
    bool ReadMove(const std::string& text);
    void ReadOrder(const std::string& text);
    void ReadRailDamage(const std::string& text);
    bool ReadReinforce(const std::string& text);
    bool ReadRelease(const std::string& text);
    bool ReadRemoved(const std::string& text);
    void ReadReport(const std::string& text);
    bool ReadRestored(const std::string& text);
    bool ReadSideState(const std::string& text);
    void ReadStep(const std::string& text);
    void ReadStrategy(const std::string& text);
    bool ReadSupplyVariation(const std::string& text);
    bool ReadUnitRecord(const std::string& text);
    bool ReadWithdraw(const std::string& text);

    // ---- Play by e-mail and hot-seat: the turn file ----
    void OnModemEmail();
    void OnModemHotSeat();
    void ModemEmailStart();
    // Leaves the mode in force and starts hot-seat play, the battle in the window cleared: the start-up
    // and the file selection, whose battle is opened next.
    void StartHotSeat();
    bool IsPbemEncrypted() const;
    bool IsPbemNoFileSave() const;
    // Writes the turn file; false when the stream failed or a line could not go into it.
    bool EmailWrite(std::ostream& out);
    // Reads a turn file and starts what follows. A file that does not read, or whose password is not
    // given, is refused and leaves the battle, the side and the flags as they were.
    bool EmailRead(std::istream& in);
    // Why the turn file or network battle file read last was refused, in words for the player; empty
    // when it read.
    const std::string& Refusal() const { return refusal_; }
    // The refusal may come of a wrong password or key, not only of a damaged file.
    bool RefusalOfKey() const { return refusalOfKey_; }
    // The turn file read last was not opened because the player cancelled at the replay question.
    bool TurnCancelled() const { return turnCancelled_; }
    void ClearRefusal() {
        refusal_.clear();
        refusalOfKey_ = false;
        turnCancelled_ = false;
    }
    // Puts in force the play mode of a battle file that is read next (play by e-mail, hot-seat or none):
    // the battle in the window, and the mode's own files, stay until the file has read. Gives the mode,
    // side and flag it replaced.
    struct ModeState {
        int mode = NoMode;
        int side = 0;
        bool withHost = false;
    };
    ModeState EnterTurnFileMode(int mode);
    // Back to the mode before EnterTurnFileMode, the file having been refused.
    void LeaveTurnFileMode(const ModeState& before);
    // Whether the turn file at a path on this machine reads, its battle tried on a scratch engine; its
    // password is not asked.
    static bool TurnFileReads(const char* path);
    // Loads the battle of the working file and starts the turn.
    bool EmailBattleStart(bool newTurn, bool resetView);
    // Begins the turn of the side to move on this machine with the battle in memory: the hot-seat change
    // of player when no file was saved.
    void HandOver();
    // The scrambler's key: the profile's "Install"/"PbemKey", by default the title's display name.
    static std::string PbemKey();
    const std::string& PasswordLine(int side) const { return passwords_[side]; }
    // A working file of the turn in "Saves": "pbemail.xxx" (the battle read) or "pbemail.yyy" (the log).
    static std::string WorkingFile(const char* name);
    // The test mode's A/I plays the local side of a turn-file or network game, and only that side; in a
    // network game only where this machine commands it.
    void TestModeAI();
    // Starts the A/I's part of the phase in force; the A/I layer above knows how.
    virtual void StartLocalAI() {}
    // Stops the A/I's chain; the A/I layer above knows how.
    virtual void StopLocalAI() {}
    // The battle moves on: the unattended run's watchdog counts it as progress. Another machine's text
    // read counts too, as when the host's A/I plays out a side's phase before a newcomer takes it.
    virtual void NoteProgress() {}
    // One INFO line "state digest T<turn> P<phase> S<side to move> <hex>" of the battle both ends must hold.
    void LogStateDigest();
    // The battle both ends of the messages must hold: the scenario's records without either side's
    // spotting and the A/I's own plans, the side state, phase, side and turn.
    static std::string NormalState(Control& engine);

    // ---- Recording and replay ----
    bool OpenLogFile();
    // Opens a recording log at a path; false with the box when it cannot be written.
    bool OpenLogPath(const std::string& path);
    void ModemReplay(const std::string& path);
    // Whether a recording can be replayed: it opens with the full state of a battle that reads. False
    // with the reason in words for the player; the battle in play stays as it was either way.
    static bool ReplayReads(const std::string& path, std::string& why);
    void OnModemRecord();
    void OnRestartReplay();
    void ReplayTimeout();
    bool ReplayNext();
    bool ReadReplayData(std::string& text);
    // Escape stops a replay.
    void StopReplay();
    bool ShowReports() const { return showReports_; }
    // Ends the program with an exit code.
    using ProgramEnd = std::function<void(int code)>;
    void SetProgramEnd(ProgramEnd end) { programEnd_ = std::move(end); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Ends an unattended run with its exit code, through the hook a test set when there is one.
    void EndProgram(int code);

private:
    void AddModeCommands();
    // The network session's helpers (ModemMenuNet.cpp).
    struct PlayerChoice {
        std::string name;
        bool withHost = false;
        std::string password;
    };
    bool AskPlayer(PlayerChoice& choice, bool hostFixed);
    void BecameHost();
    void CloseSession();
    void HostGone();
    bool MayDispatch(uint32_t from, const std::string& text);
    void NetworkStartFailed(const char* text);
    std::vector<HexXY> ChangedHexes(const std::vector<HexXY>& listed);
    void NoteSentHex(int x, int y);
    // Whether a battle's text reads, tried on a scratch engine: the battle in play, and the A/I switches
    // the reader sets, stay as they were.
    static bool BattleReads(const std::string& battle);
    static bool IsNetworkMode(int mode);
    void DrainInbound();
    void EndReplay();
    void ReadReportText(const std::string& report);
    void ReleaseAdvanceHold();
    bool ReadTwoHexes(std::istream& in, int& x, int& y) const;
    // The play-by-e-mail steps.
    int AskReplay(int side);
    void BeginTurn(bool newTurn, bool resetView);
    // Asks whether a mode that starts from a new battle may close the battle in the window.
    bool MayCloseBattleFor(const char* mode, const char* file);
    bool EmailBattleIn(const pbem::TurnFile& file);
    bool EmailPassword();
    bool EmailReplayIn(const pbem::TurnFile& file);
    bool EmailVerify(const pbem::TurnFile& file);
    // Recreates the turn log empty, or opens it for appending; false with ERROR 900 or 102.
    bool OpenTurnLog(bool append, int id);
    // The plain battle of a turn never stays on the disk.
    static void DropWorkingBattle();
    static void DropTurnLog();
    void SendCounterRecord(char letter, const std::string& fields, const Counter& counter);

    int playMode_ = NoMode;
    int localSide_ = 0;
    std::optional<uint32_t> sessionPlayer_;
    List<MultiPlayer> players_[2];
    bool withHostSide_ = false;
    bool battleEnded_ = false;
    bool scrollToEnemy_ = true;
    bool encrypted_ = false;  // the turn file read last was scrambled
    bool noFileSave_ = false; // ... and had the "PEMY" header
    std::string passwords_[2];
    std::string refusal_;
    bool refusalOfKey_ = false;
    bool turnCancelled_ = false;
    std::ofstream log_;
    // The recording of a scrambled turn passed on, whose file is gone from the disk.
    std::optional<std::vector<std::string>> passedRecording_;
    std::ifstream replay_;
    std::unique_ptr<WaitCursor> replayCursor_; // shown while the replay waits for its next step
    bool showReports_ = true;
    bool replayEnded_ = false; // a replay outside a turn file ended here; no battle started since
    // A text waiting for the dispatcher, with the member who sent it; 0 for a file or this machine. Or a
    // session event, which waits behind the texts the session queued before it.
    struct Inbound {
        uint32_t from = 0;
        std::string text;
        std::function<void()> event;
    };
    void QueueEvent(std::function<void()> event);
    std::deque<Inbound> inbound_;
    bool readerBusy_ = false;
    bool advanceHeld_ = false;
    std::string key_;
    uint32_t dispatchSender_ = 0;
    // The network session's own state (ModemMenuNet.cpp).
    std::unique_ptr<SessionLink> session_;
    bool joining_ = false; // a caller waits for its welcome: texts wait for the mode
    ProgramEnd programEnd_;
    uint32_t knownHost_ = 0; // the host as this machine last heard of it
    // The end of the session the host told of, handled once the texts before it are read.
    void SessionEnded();
    // The host's sides without a player, which its A/I plays, and who joined one while it was moving.
    struct HeldJoin {
        uint32_t id = 0;
        int side = 0;
        std::string name;
    };
    void ReleaseSide(int side, uint32_t id);
    bool heldSides_[2] = {false, false};
    std::vector<HeldJoin> heldJoins_;
    // The players' state (ModemMenuPlayers.cpp).
    void MultiSelected();
    bool HasSession() const { return sessionPlayer_.has_value(); }
    bool IsOwnId(uint32_t id) const { return sessionPlayer_ && *sessionPlayer_ == id; }
    bool CommandedHighlightShown();
    // The side this machine plays drops its fog of war and hands it to the other side.
    void LiftFogOfWar(int side);
    void RemovePlayerFromSide(uint32_t id, int side);
    bool SideHasRoom(int side, uint32_t id) const;
    // The with-host-side flag from this machine's side against the side the session's host plays in the
    // lists; kept when the host is in neither list.
    void MatchHostSide();
    // The side a player is listed in (a player is in one list at most); -1 for none.
    int SideOfPlayer(uint32_t id) const;
    // This machine is put on a side by the host: its view and its A/I follow, and it plays with the
    // host when the host plays that side.
    void TakeSide(int side);
    // The side a caller of an unattended host joins: the one with fewer players, the host's on a tie.
    int TestModeSide() const;
    // Unattended, the A/I follows this machine's command of its side, and starts at once when the
    // command is new and the side is to move.
    void TestModeFollowCommand();
    std::unique_ptr<MultiDialog> multiDialog_;
    // The turn timer's and the chat's state (ModemMenuTimer.cpp).
    CommDialog& MakeComm();
    void SetTimerState(int state);
    int timerMinutes_ = 0;
    CommDialog* comm_ = nullptr; // a child of the window
    // The network battle files' state (ModemMenuBtx.cpp).
    std::vector<std::string> hexStates_; // by row, then column
    std::vector<uint64_t> groups_;       // the reinforcement groups' ids, in list order
    GameEvents::TokenPtr endToken_;
};
