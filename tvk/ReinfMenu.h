#pragma once
// The Units menu's scheduled events: the reinforcements due and arrived with their placement, releases,
// withdrawals, air availability, corps attachments, supply variations, deception units and the A/I's
// reinforcement strategies.
#include "AIMenu.h"

#include <memory>
#include <vector>

class ArrivedDialog;
class ReleaseDialog;
class ScheduleDialog;
class Strategy;
class ViewOperationDialog;
class WithdrawDialog;

class ReinfMenu : public AIMenu {
    Q_OBJECT
public:
    explicit ReinfMenu(WindowServices services);
    ~ReinfMenu() override;
    void MakeDialogs() override;
    void DeleteDialogs() override;

    // The arrived units of the side to move offered for placement at the start of its phase; true when
    // the player chose a group to place first.
    virtual bool CheckArrived();
    // A person's choice among a strategy's operations at its decision point: the operation's 1-based
    // position, 0 when none was chosen.
    virtual int ChooseOperation(Strategy& strategy);
    // The counters in the unit list dialog, shown modally (the Info menu's removed units).
    virtual void ShowCounterList(const List<Counter>& counters);

    // ---- Reinforcements ----
    void GetArrived();
    void OnArrived();
    void OnScheduled();
    void ShowScheduledHex();

    // ---- Releases and withdrawals ----
    void OnReleases();
    void OnWithdrawals();
    void ShowReleaseFormation();
    void ShowWithdrawFormation();

    // ---- Air availability and corps attachments ----
    void CorpsAttachments(int side);
    void OnAirAvailability();
    void OnCorpsAttachments();

    // ---- Supply variations and deception units ----
    void OnDeceptionUnits();
    void OnSupplyVariations();

    // ---- Strategies ----
    void OnStrategies();
    void ShowOperationHex(ViewOperationDialog* dialog);

    ScheduleDialog* Schedule() const { return schedule_.get(); }
    ArrivedDialog* Arrived() const { return arrived_.get(); }
    ReleaseDialog* Releases() const { return releases_.get(); }
    WithdrawDialog* Withdrawals() const { return withdrawals_.get(); }

private:
    // Deletes the dialogs where their classes are known.
    struct DialogDeleter {
        void operator()(ScheduleDialog* dialog) const;
        void operator()(ArrivedDialog* dialog) const;
        void operator()(ReleaseDialog* dialog) const;
        void operator()(WithdrawDialog* dialog) const;
    };
    void AddReinfCommands();
    // The counters placed by one call of the engine's placement: shown, sent and checked. False when
    // the group was taken away while the checks ran.
    bool ArrivalPlaced(const ListNode<Reinforce>* group, int g, int* positions, int count, int x, int y,
                       const HexPositions& changed, bool& soundPlayed);
    // The 0-based stack lines among the placed ones whose boxes the panel has room for.
    std::vector<int> LinesInView(const int* lines, int count) const;
    // The placement's pending demolition message shown at the bridge.
    void ShowArrivalDemolition(const char* phrase, int x, int y);
    // The formation becomes the current unit and the map moves to its known units.
    void ShowFormation(Item* formation);

    std::unique_ptr<ScheduleDialog, DialogDeleter> schedule_;
    std::unique_ptr<ArrivedDialog, DialogDeleter> arrived_;
    std::unique_ptr<ReleaseDialog, DialogDeleter> releases_;
    std::unique_ptr<WithdrawDialog, DialogDeleter> withdrawals_;
};
