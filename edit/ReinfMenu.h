#pragma once
// The Units and A/I menus: the scheduled events of the scenario (reinforcements, releases, withdrawals,
// supply variations, corps attachments, strategies and their operations) and the A/I's orders, bridge
// orders, deception deploy hexes and key points.
#include "OptionsMenu.h"
#include "ReinforceDialog.h"

#include <memory>
#include <vector>

class PreOrder;
class Release;
class Scheduled;
template <class T> struct ListNode;

namespace edit {
class PreOrderDialog;

class ReinfMenu : public OptionsMenu {
    Q_OBJECT
public:
    explicit ReinfMenu(WindowHooks hooks = {});
    ~ReinfMenu() override;

    // ---- The window's virtual operations ----
    // The A/I order dialog, made again, then the dialogs below.
    void MakeDialogs() override;
    // The reinforcement defaults again (the scenario's date, 0, 0, 100, no flags), the jump map redrawn,
    // then the layer below.
    void Reset() override;

    // ---- Units menu ----
    void OnScheduled();
    void OnAddReinforcement();
    void OnAddRelease();
    void OnReleases();
    void OnSupplyVariations();
    void OnWithdrawals();
    void OnCorpsAttachments(int side);
    void OnStrategies();

    // ---- A/I menu ----
    void OnAddActiveOrder();
    void OnAddDirectOrder();
    void OnAddHoldOrder();
    void OnViewDeleteOrders();
    void OnViewAIKeyPoints();
    void OnAddBridgeOrder();
    void OnViewDeleteBridgeOrders();
    void OnAddDeceptionDeployHex();
    void OnViewDeleteDeployHexes();
    void OnUpdateAIMenu(qx::CommandUi& ui);

    // ---- Services ----
    // The counters at the stack positions (from 0) of the hex become a new reinforcement of the current
    // operation, or of the schedule without one, as the reinforcement dialog sets it; true when they did.
    bool AddReinforcement(int x0, int y0, std::vector<int> selected);
    // A copy into the current operation's list, or the default list without one, at its place by date
    // and then the first side.
    ListNode<Scheduled>* InsertScheduled(const Scheduled& record);
    // The default list back in insertion order.
    void ResortScheduled();
    // The name of the list a new reinforcement goes to.
    std::string AddToText();
    // A copy in date order, before releases of the same date; nothing without an organisation.
    void InsertRelease(const Release& release);
    // Whatever changed the A/I order list (a shift of the map, a new or opened scenario): the order
    // dialog shows the list again and the overlay forgets its highlighted order.
    void OrdersChanged();
    // The current strategy and operation, both cleared first when either's record is gone.
    void CheckCurrentPair();

    const ReinforceDialog::Values& Defaults() const { return defaults_; }
    PreOrderDialog* OrderDialog() const { return orderDialog_.get(); }

private:
    void AddCommands();
    // Active (destination, not direct), direct (destination, direct) or hold (no destination, direct).
    void AddOrder(bool destination, bool direct);
    void ClearPairIfRemoved(const void* record);
    // The next reinforcement dialog opens with these date, probability, protection, scatter and flags.
    void KeepDefaults(const ReinforceDialog::Values& values);
    void OnOrderSelection(const PreOrder* order, bool filter);
    // Highlights the organisation and brings the centre of its units into view (all units for none).
    void ShowOrganisation(Item* organisation);
    void ShowHex(int x, int y);

    ReinforceDialog::Values defaults_;
    std::unique_ptr<PreOrderDialog> orderDialog_;
};
} // namespace edit
