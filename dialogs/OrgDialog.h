#pragma once
// The order of battle as a tree beside the map: choosing an organisation finds it on the map, and the
// tree follows the battle's moments while it is shown.
#include "GameEvents.h"
#include "xmfc/Callback.h"
#include "xmfc/SmartDialog.h"

#include <memory>

class Item;
class OrgTree;
class Units;

class OrgDialog : public CSmartDialogNonModal {
    Q_OBJECT
public:
    explicit OrgDialog(QWidget* parent);
    ~OrgDialog() override;

    // Fills the tree from the engine, leaving out the sides under the A/I's fog of war, and selects
    // the remembered organisation.
    void Refresh(const Units* engine);
    // Shown: refreshed; a refresh that fails hides the dialog, as does no engine.
    void RefreshIfVisible(const Units* engine);
    void SelectOrg(const Item* organisation);
    void ShowDialog(const Units* engine);

    void SetSelectCallback(std::unique_ptr<Callbackk> callback) { select_ = std::move(callback); }
    void SetCloseCallback(std::unique_ptr<Callbackk> callback) { close_ = std::move(callback); }
    // Called when Cancel closes the dialog, after the close callback.
    void SetCancelCallback(std::unique_ptr<Callbackk> callback) { cancel_ = std::move(callback); }

    Item* SelectedOrg() const { return selected_; }
    OrgTree* Tree() const { return tree_; }
    // Set while the selection callback runs, so that the selection it makes does not come back here.
    bool busy = false;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void HideIfVisible();
    void OnSelChanged();

    GameEvents::TokenPtr newScenario_;
    GameEvents::TokenPtr newPhase_;
    GameEvents::TokenPtr withdrawn_;
    GameEvents::TokenPtr reinforced_;
    GameEvents::TokenPtr newReplay_;
    GameEvents::TokenPtr endScenario_;
    const Units* engine_ = nullptr;
    OrgTree* tree_ = nullptr;
    Item* selected_ = nullptr;
    std::unique_ptr<Callbackk> select_;
    std::unique_ptr<Callbackk> close_;
    std::unique_ptr<Callbackk> cancel_;
};
