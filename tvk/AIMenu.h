#pragma once
// The A/I menu: the computer opponent's step driver and its dialogs.
#include "ModemMenu.h"

#include <memory>

class OrderDialog;
class OrgDialog;

class AIMenu : public ModemMenu {
    Q_OBJECT
public:
    explicit AIMenu(WindowServices services);
    ~AIMenu() override;
    void ClearDisplay() override;
    void MakeDialogs() override;
    void DeleteDialogs() override;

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
    // Trip fire drawn by the stack in the hex, then the hex's move marks cleared; true when some fired.
    bool CheckTripFire(int x, int y, int flag);
    // The pending trip fire and every further one at the same target.
    void ResolveTripFire(int flag);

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
