/*
 * Shows one column per side, a player list above an organisation tree, and turns clicks into a
 * remembered selection that the owner of the callbacks can read back. Open() fills everything from
 * players_ and the engine; afterwards AddPlayerItem, RemovePlayerItem and SetPlayerImages keep the
 * window current, and they do nothing while open_ is false. A player's place in the side's list,
 * counted from 1, is also the image number on that player's organisations, so a removal renumbers
 * the players behind it. Refills run under a QSignalBlocker so that they do not pass for choices.
 */
#include "MultiDialog.h"

#include "Logging.h"
#include "Misc.h"
#include "PlatformTypes.h"
#include "PlayerList.h"
#include "PlayerTree.h"
#include "Units.h"

#include <QEvent>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

constexpr int Width = 560;
constexpr int Height = 430;
constexpr int ListIds[2] = {101, 102};
constexpr int TreeIds[2] = {103, 104};
// Labels use ids 109 to 112 and buttons 105 to 108, in the order of their text tables. Label() and
// Button() subtract the first id to get the array index, so Button(107) is buttons_[2], "Promote";
// an id outside the range gives null.
constexpr int FirstLabel = 109;
constexpr int FirstButton = 105;
const char* const LabelTexts[4] = {"Allied Players", "Axis Players", "Allied Assignments",
                                   "Axis Assignments"};
const char* const ButtonTexts[4] = {"Assign", "Deassign", "Promote", "Switch"};

} // namespace

MultiDialog::MultiDialog(const List<MultiPlayer>* players, EngineOf engine, QWidget* parent)
    : CSmartDialogNonModal(0.75f, 0.75f, 0, parent), players_(players), engine_(std::move(engine)) {
    TRACE_OP(1, "MultiDialog::MultiDialog");
    setObjectName("MultiDialog");
    setWindowTitle("Multi-Player Dialog");
    resize(Width, Height);
    // (560 - 24) / 2 = 268, so the second column runs from 284 to 552 and leaves the same 8 pixels
    // at the edge as the first.
    const int column = (Width - 24) / 2;
    for (int side = 0; side < 2; ++side) {
        const int x = 8 + side * (column + 8);
        labels_[side] = new QLabel(LabelTexts[side], this);
        labels_[side]->setGeometry(x, 8, column, 16);
        lists_[side] = new PlayerList(side, this);
        lists_[side]->setGeometry(x, 26, column, 96);
        labels_[side + 2] = new QLabel(LabelTexts[side + 2], this);
        labels_[side + 2]->setGeometry(x, 128, column, 16);
        trees_[side] = new PlayerTree(side == 0 ? "Tree1" : "Tree2", players_, this);
        trees_[side]->setGeometry(x, 146, column, 236);
        trees_[side]->CreateItemMap();
        trees_[side]->installEventFilter(this);
        lists_[side]->installEventFilter(this);
        SetControl(ListIds[side], lists_[side]);
        SetControl(TreeIds[side], trees_[side]);
        connect(lists_[side], &QListWidget::currentRowChanged, this, [this, side]() { OnSelectList(side); });
        connect(trees_[side], &QTreeWidget::currentItemChanged, this, [this, side]() { OnSelectTree(side); });
    }
    for (int i = 0; i < 4; ++i) {
        SetControl(FirstLabel + i, labels_[i]);
        buttons_[i] = new QPushButton(ButtonTexts[i], this);
        buttons_[i]->setGeometry(Width / 2 - 190 + i * 96, Height - 38, 88, 26);
        buttons_[i]->setAutoDefault(false);
        SetControl(FirstButton + i, buttons_[i]);
        // The callback is looked up at the click, so SetButtonCallbacks() can come after
        // construction or replace an earlier set. An empty slot makes the click do nothing.
        connect(buttons_[i], &QPushButton::clicked, this, [this, i]() {
            if (buttonCalls_[i])
                buttonCalls_[i]->Call();
        });
    }
    EnableButtons();
}

MultiDialog::~MultiDialog() = default;

// The player must already be in players_[side], because the list's length is taken as the image
// number: the third player gets image 3. The new line also becomes the selection, which is stored
// by hand since the blocked signal never reaches OnSelectList().
void MultiDialog::AddPlayerItem(const MultiPlayer& player, int side) {
    TRACE_OP(2, "MultiDialog::AddPlayerItem");
    if (!open_ || (side != 0 && side != 1))
        return;
    lists_[side]->AddPlayer(player.name, player.flags);
    selectedPosition_ = lists_[side]->count() - 1;
    selectedSide_ = side;
    {
        const QSignalBlocker quiet(lists_[side]);
        lists_[side]->setCurrentRow(selectedPosition_);
    }
    SetPlayerImages(player, ListCount(players_[side]), side);
}

QPushButton* MultiDialog::Button(int id) const {
    return id >= FirstButton && id < FirstButton + 4 ? buttons_[id - FirstButton] : nullptr;
}

// The first two buttons, Assign and Deassign, follow the commander flag; Promote and Switch follow
// the host flag.
void MultiDialog::EnableButtons() {
    for (int i = 0; i < 2; ++i)
        buttons_[i]->setEnabled(commander_);
    for (int i = 2; i < 4; ++i)
        buttons_[i]->setEnabled(host_);
}

// Clicking into the other tree selects its current organisation, into the other list its player.
bool MultiDialog::eventFilter(QObject* watched, QEvent* event) {
    // The change signals stay silent when the entry clicked was already current in its own list or
    // tree, so the arrival of focus has to report it. The event is still passed on, and the widget
    // handles it as usual.
    if (event->type() == QEvent::FocusIn)
        for (int side = 0; side < 2; ++side) {
            if (watched == trees_[side])
                OnSelectTree(side);
            else if (watched == lists_[side] && lists_[side]->currentRow() >= 0)
                OnSelectList(side);
        }
    return CSmartDialogNonModal::eventFilter(watched, event);
}

void MultiDialog::FillPlayerList(const List<MultiPlayer>& players, PlayerList* control) {
    TRACE_OP(2, "MultiDialog::FillPlayerList");
    // The row number is kept, not the player: after a refill the same row may hold someone else,
    // and a row past the new end is not restored. The blocker keeps selectedPosition_ and
    // selectedSide_ out of this.
    const int row = control->currentRow();
    const QSignalBlocker quiet(control);
    control->clear();
    for (const ListNode<MultiPlayer>* node = players.head; node; node = node->next)
        control->AddPlayer(node->value.name, node->value.flags);
    if (row >= 0 && row < control->count())
        control->setCurrentRow(row);
}

// Closing the window is its end: the organisation shown beside the map goes with it.
void MultiDialog::hideEvent(QHideEvent* event) {
    CSmartDialogNonModal::hideEvent(event);
    // A spontaneous hide comes from the window system, as when the window is minimised, and must
    // not end the dialog. The open_ test makes a second hide harmless.
    if (event->spontaneous() || !open_)
        return;
    TRACE_OP(1, "MultiDialog::OnDestroy");
    open_ = false;
    // Cleared before the callback runs, so that SelectedOrganisation() already answers -1 when it
    // is asked from there.
    selectedOrganisation_ = -1;
    if (select_)
        select_->Call();
}

QLabel* MultiDialog::Label(int id) const {
    return id >= FirstLabel && id < FirstLabel + 4 ? labels_[id - FirstLabel] : nullptr;
}

void MultiDialog::OnSelectList(int side) {
    TRACE_OP(2, "MultiDialog::OnSelectList");
    selectedPosition_ = lists_[side]->currentRow();
    selectedSide_ = side;
}

void MultiDialog::OnSelectTree(int side) {
    TRACE_OP(2, "MultiDialog::OnSelectTree");
    const Item* organisation = trees_[side]->GetSelectedObject();
    const int id = organisation ? organisation->id : -1;
    // Focus and item changes can both report the same organisation; comparing ids makes select_
    // run once for it. Both trees share selectedOrganisation_, so a choice in one replaces the
    // choice in the other.
    if (id == selectedOrganisation_)
        return;
    selectedOrganisation_ = id;
    if (select_)
        select_->Call();
}

void MultiDialog::Open() {
    TRACE_OP(1, "MultiDialog::Open");
    if (open_) {
        ShowWindow(SW_SHOW);
        raise();
        return;
    }
    // Has to be set before RefreshTrees(), which returns at once while open_ is false.
    open_ = true;
    selectedPosition_ = -1;
    selectedSide_ = -1;
    selectedOrganisation_ = -1;
    for (int side = 0; side < 2; ++side) {
        trees_[side]->LoadImages(18, 12, "Players", nullptr, qRgb(255, 255, 255));
        FillPlayerList(players_[side], lists_[side]);
        labels_[side]->setText(QString::fromLatin1(SideName(side)) + " Players");
        labels_[side + 2]->setText(QString::fromLatin1(SideName(side)) + " Assignments");
    }
    RefreshTrees();
    EnableButtons();
    ShowWindow(SW_SHOW);
    Place();
}

// The centre at three quarters of the main window's width and of its height.
void MultiDialog::Place() {
    QWidget* main = parentWidget();
    if (!main)
        return;
    // In a main window of 1200 by 800 the centre is (900, 600); a dialog of 560 by 430 then has
    // its corner at (620, 385), converted to screen coordinates.
    const QPoint centre(main->width() * 3 / 4, main->height() * 3 / 4);
    move(main->mapToGlobal(centre) - QPoint(width() / 2, height() / 2));
}

void MultiDialog::RefreshPlayerLists() {
    TRACE_OP(2, "MultiDialog::RefreshPlayerLists");
    for (int side = 0; side < 2; ++side)
        FillPlayerList(players_[side], lists_[side]);
}

void MultiDialog::RefreshTrees() {
    TRACE_OP(2, "MultiDialog::RefreshTrees");
    if (!open_)
        return;
    // The engine is asked for anew at each refresh instead of being kept, and it may be null, in
    // which case no side is hidden for fog of war.
    const Units* engine = engine_();
    for (int side = 0; side < 2; ++side) {
        PlayerTree* tree = trees_[side];
        tree->SetEngine(engine);
        // A tree hides the opposing side in any case, and its own side as well when the engine
        // reports AI fog of war for it.
        tree->SetHideSide(OtherSide(side), true);
        tree->SetHideSide(side, engine && engine->IsAIFogOfWar(side));
        {
            // A refill is no choice of the player's.
            const QSignalBlocker quiet(tree);
            tree->Fill();
        }
        if (QTreeWidgetItem* root = tree->topLevelItem(0))
            tree->SetImage(root, 1);
    }
    // The choice is dropped without running select_, so the next organisation picked counts as
    // new, even if it is the same one as before.
    selectedOrganisation_ = -1;
}

// The player must already be gone from players_[side], or the loop at the end would mark the
// removed player's organisations again. Here position counts from 0, while the image numbers count
// from 1.
void MultiDialog::RemovePlayerItem(const MultiPlayer& player, int position, int side) {
    TRACE_OP(2, "MultiDialog::RemovePlayerItem");
    if (!open_ || (side != 0 && side != 1))
        return;
    {
        const QSignalBlocker quiet(lists_[side]);
        // takeItem() hands the line over to the caller, who has to delete it.
        delete lists_[side]->takeItem(position);
    }
    if (selectedSide_ == side && selectedPosition_ >= position)
        selectedPosition_ = selectedPosition_ == position ? -1 : selectedPosition_ - 1;
    UnmarkAssignments(player.organisations, side);
    int remaining = 1;
    for (const ListNode<MultiPlayer>* node = players_[side].head; node; node = node->next, ++remaining)
        SetPlayerImages(node->value, remaining, side);
}

void MultiDialog::SetButtonCallbacks(std::unique_ptr<Callbackk> assign, std::unique_ptr<Callbackk> deassign,
                                     std::unique_ptr<Callbackk> promote,
                                     std::unique_ptr<Callbackk> switchSide) {
    buttonCalls_[0] = std::move(assign);
    buttonCalls_[1] = std::move(deassign);
    buttonCalls_[2] = std::move(promote);
    buttonCalls_[3] = std::move(switchSide);
}

void MultiDialog::SetCommander(bool on) {
    commander_ = on;
    EnableButtons();
}

void MultiDialog::SetHost(bool on) {
    host_ = on;
    EnableButtons();
}

void MultiDialog::SetPlayerImages(const MultiPlayer& player, int position, int side) {
    TRACE_OP(2, "MultiDialog::SetPlayerImages");
    if (!open_ || (side != 0 && side != 1))
        return;
    const Units* engine = engine_();
    if (!engine)
        return;
    // Organisations that have no entry in this side's tree are passed over.
    for (const int id : player.organisations)
        if (QTreeWidgetItem* entry = trees_[side]->FindItem(engine->ob.FindItem(id)))
            trees_[side]->SetImage(entry, position);
}

// Image 0 marks an organisation as given to nobody, as players' images start at 1.
void MultiDialog::UnmarkAssignments(const std::vector<int>& organisations, int side) {
    TRACE_OP(2, "MultiDialog::UnmarkAssignments");
    if (!open_ || (side != 0 && side != 1))
        return;
    const Units* engine = engine_();
    if (!engine)
        return;
    for (const int id : organisations)
        if (QTreeWidgetItem* entry = trees_[side]->FindItem(engine->ob.FindItem(id)))
            trees_[side]->SetImage(entry, 0);
}
