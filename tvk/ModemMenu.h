#pragma once
// The multi-player layer. Until the play modes come, the game is played on this machine alone (play
// mode 0): every side is under local control except while trip fire is resolved, the status text says
// " (Completed)" once the scenario has ended, and the action messages go to the window's sender, which
// drops them.
#include "ActionSender.h"
#include "GameEvents.h"
#include "OptionsMenu.h"

class ModemMenu : public OptionsMenu {
    Q_OBJECT
public:
    explicit ModemMenu(WindowServices services);
    ~ModemMenu() override;

    bool Startup() override;
    void GetStatusText(CharString& out) override;
    bool AdvanceNext(bool local) override;
    bool IsLocalControl() override;
    // Tells the peer of a key that ends a wait; nobody to tell in play mode 0.
    virtual void SignalKey();

    // No multi-player game is under way; in one, this player plays the local side.
    bool IsLocalMode() const { return localSide_ < 0; }
    int LocalSide() const { return localSide_; }
    // The play modes' stand-in: a multi-player game in which this player plays the side; -1 none.
    void SetLocalSide(int side) { localSide_ = side; }
    bool IsReplaying() const { return false; }
    bool CanCommandUnit(const Item* organisation) const;
    // This player commands the side: always outside the play modes that share a side.
    bool IsLocalCommander() const { return true; }
    bool CanCommandUnits(const int* positions, int count, int x, int y) const;
    // Whether this player may command a unit of the hex's stack; any hex without a peer session.
    bool CanCommandHex(int x, int y) const;
    // The organisations assigned to this player and to the others of its side, handed to the map's
    // commanded-units highlight; both lists are empty without a peer session.
    void HighlightAssigned();
    void SetModified(bool on);
    // This machine carries out the absent player's defensive fire of a play-by-e-mail turn: never
    // without play by e-mail.
    bool IsPbemComputerPhase() const { return false; }

    // ---- The action messages ----
    void ModemAirMission(int x, int y, int airPosition, int counter);
    void ModemAssault(int x, int y, bool charge);
    void ModemBomb(int x, int y);
    void ModemDeleteOrder(const Item* organisation);
    void ModemFire(int position, int firerX, int firerY, int kind, int targetX, int targetY, int flag);
    void ModemFireResult(int firerX, int firerY, int targetX, int targetY);
    void ModemHexArea(int x, int y);
    void ModemHexCommand(int x, int y);
    void ModemHexList(const std::vector<HexXY>& hexes);
    // Nothing is sent for an empty list.
    void ModemHexList(const HexPositions& hexes);
    void ModemHexRecord(int x, int y);
    void ModemHexReport(const CharString& text, int x, int y);
    void ModemHexReportAll(const CharString& text, int x, int y);
    void ModemHexState(int x, int y);
    void ModemHexStateMarked(int x, int y);
    void ModemMine(int x, int y);
    void ModemMove(int fromX, int fromY, int toX, int toY);
    void ModemOrder(const Item* organisation, int x, int y, int flag);
    void ModemRailDamage(int x, int y);
    void ModemReinforce(int position);
    // Units as 1-based stack positions of (x, y); the peer hears the one with the highest mobility.
    void ModemStep(int x, int y, const int* positions, int count);
    void ModemAttachments(int side);

    bool Completed() const { return completed_; }
    // The battle is over, also where no end of scenario is shown.
    void MarkCompleted() { completed_ = true; }

private:
    ActionSender& Sender() { return *services_.sender; }

    bool completed_ = false;
    int localSide_ = -1;
    GameEvents::TokenPtr endToken_;
};
