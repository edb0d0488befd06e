#pragma once
// "Multi-Player Dialog": the players of both sides and their organisations. The commander of a side
// hands organisations to its players (Assign, Deassign); the host promotes a side's commander and
// moves players between the sides (Promote, Switch). The dialog stays open beside play; while its
// window is closed the player code's calls leave it alone and it fills itself when opened again.
#include "MultiPlayer.h"
#include "xmfc/Callback.h"
#include "xmfc/SmartDialog.h"

#include <functional>
#include <memory>

class Units;
class PlayerList;
class PlayerTree;
class QLabel;
class QPushButton;

class MultiDialog : public CSmartDialogNonModal {
    Q_OBJECT
public:
    using EngineOf = std::function<const Units*()>;

    // The two sides' player lists and the battle belong to the window and outlive the dialog.
    MultiDialog(const List<MultiPlayer>* players, EngineOf engine, QWidget* parent);
    ~MultiDialog() override;

    // Opens the window, filled, with its centre at three quarters of the main window; shows it again
    // when it is open.
    void Open();
    bool IsOpen() const { return open_; }

    static void FillPlayerList(const List<MultiPlayer>& players, PlayerList* control);
    void RefreshPlayerLists();
    void RefreshTrees();
    void AddPlayerItem(const MultiPlayer& player, int side);
    void RemovePlayerItem(const MultiPlayer& player, int position, int side);
    // Marks the player's organisations in the side's tree with the position from 1.
    void SetPlayerImages(const MultiPlayer& player, int position, int side);
    void UnmarkAssignments(const std::vector<int>& organisations, int side);

    void SetCommander(bool on);
    void SetHost(bool on);
    bool Commander() const { return commander_; }
    bool Host() const { return host_; }

    // The selection: a line of a player list (position from 0, side) and an organisation id; -1 none.
    int SelectedPosition() const { return selectedPosition_; }
    int SelectedSide() const { return selectedSide_; }
    int SelectedOrganisation() const { return selectedOrganisation_; }

    void SetSelectCallback(std::unique_ptr<Callbackk> callback) { select_ = std::move(callback); }
    void SetButtonCallbacks(std::unique_ptr<Callbackk> assign, std::unique_ptr<Callbackk> deassign,
                            std::unique_ptr<Callbackk> promote, std::unique_ptr<Callbackk> switchSide);

    PlayerList* Players(int side) const { return lists_[side]; }
    PlayerTree* Tree(int side) const { return trees_[side]; }
    QLabel* Label(int id) const;
    QPushButton* Button(int id) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void EnableButtons();
    void OnSelectList(int side);
    void OnSelectTree(int side);
    void Place();

    const List<MultiPlayer>* players_;
    EngineOf engine_;
    PlayerList* lists_[2] = {};
    PlayerTree* trees_[2] = {};
    QLabel* labels_[4] = {};
    QPushButton* buttons_[4] = {};
    bool open_ = false;
    bool commander_ = false;
    bool host_ = false;
    int selectedPosition_ = -1;
    int selectedSide_ = -1;
    int selectedOrganisation_ = -1;
    std::unique_ptr<Callbackk> select_;
    std::unique_ptr<Callbackk> buttonCalls_[4];
};
