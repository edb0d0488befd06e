/*
 * Keeps a tree of organisations in step with the game and tells the owner when another one is
 * chosen. The constructor subscribes to game events: a new scenario, a new phase, withdrawals and
 * reinforcements refresh a visible dialog, while a replay or the scenario's end hides it. Refresh
 * rebuilds the tree and then reselects selected_, the organisation remembered across fills.
 * Choices travel outward through OnSelChanged and select_, and inward through SelectOrg.
 */
#include "OrgDialog.h"

#include "Logging.h"
#include "OrgTree.h"
#include "PlatformTypes.h"
#include "Scenario.h"

#include <QSignalBlocker>
#include <exception>

namespace {
// Enter and the arrows stay with the dialog; every other key goes to the main window.
const int Kept[] = {0x0D, 0x25, 0x26, 0x27, 0x28};
constexpr int TreeId = 101;
constexpr int Width = 320;
constexpr int Height = 420;
} // namespace

OrgDialog::OrgDialog(QWidget* parent) : CSmartDialogNonModal(0.75f, 2.0f / 3.0f, 3, parent) {
    TRACE_OP(1, "OrgDialog::OrgDialog");
    setObjectName("OrgDialog");
    setWindowTitle("Organization");
    SetResizable(true);
    resize(Width, Height);
    tree_ = new OrgTree("Organizations", this);
    tree_->SetShowUnits(true);
    tree_->setGeometry(8, 8, Width - 16, Height - 16);
    SetControl(TreeId, tree_);
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this]() { OnSelChanged(); });
    SetKeptKeys(std::begin(Kept), std::end(Kept));
    GameEvents::GameEventsBase& events = GameEvents::Instance();
    newScenario_ = events.Subscribe(GameEvents::NewScenario, [this](const Scenario* engine) {
        // Forgotten before the refresh, which would otherwise look for an organisation of the
        // previous scenario in the new tree.
        selected_ = nullptr;
        RefreshIfVisible(engine);
    });
    const auto refresh = [this](const Scenario* engine) { RefreshIfVisible(engine); };
    newPhase_ = events.Subscribe(GameEvents::NewPhase, refresh);
    withdrawn_ = events.Subscribe(GameEvents::Withdrawn, refresh);
    reinforced_ = events.Subscribe(GameEvents::Reinforced, refresh);
    newReplay_ = events.Subscribe(GameEvents::NewReplay, [this](const Scenario*) { HideIfVisible(); });
    endScenario_ = events.Subscribe(GameEvents::EndScenario, [this](const Scenario*) { HideIfVisible(); });
    Create();
    ShowWindow(SW_HIDE);
}

OrgDialog::~OrgDialog() = default;

void OrgDialog::HideIfVisible() {
    TRACE_OP(1, "OrgDialog::HideIfVisible");
    if (isVisible())
        ShowWindow(SW_HIDE);
}

void OrgDialog::OnCancel() {
    TRACE_OP(1, "OrgDialog::OnCancel");
    // The close callback runs for OK and Cancel alike, the cancel callback only here. Both run
    // before the base class does its own closing.
    if (close_)
        close_->Call();
    if (cancel_)
        cancel_->Call();
    CSmartDialogNonModal::OnCancel();
}

bool OrgDialog::OnInitDialog() {
    TRACE_OP(1, "OrgDialog::OnInitDialog");
    const bool result = CSmartDialogNonModal::OnInitDialog();
    AddLayoutItems({{TreeId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT}}, 0);
    return result;
}

void OrgDialog::OnOK() {
    TRACE_OP(1, "OrgDialog::OnOK");
    if (close_)
        close_->Call();
    CSmartDialogNonModal::OnOK();
}

void OrgDialog::OnSelChanged() {
    TRACE_OP(2, "OrgDialog::OnSelChanged");
    Item* organisation = tree_->GetSelectedObject();
    // A change that ends on the remembered organisation is not reported again. This keeps the
    // reselection at the end of Refresh from calling select_.
    if (organisation == selected_)
        return;
    selected_ = organisation;
    if (select_)
        select_->Call();
}

void OrgDialog::Refresh(const Units* engine) {
    TRACE_OP(1, "OrgDialog::Refresh");
    engine_ = engine;
    tree_->SetEngine(engine);
    tree_->LoadImages(18, 12, "Star", "Orgs", qRgb(255, 255, 255));
    // Without an engine neither side is hidden.
    tree_->SetHideSide(0, engine && engine->IsAIFogOfWar(0));
    tree_->SetHideSide(1, engine && engine->IsAIFogOfWar(1));
    tree_->SetGroupByNation(true);
    {
        // Emptying the tree is no choice of the player's: the remembered organisation stays.
        const QSignalBlocker quiet(tree_);
        tree_->Fill();
    }
    // Runs after the signals are unblocked, so the tree may report the change, but OnSelChanged
    // finds the same organisation and stays quiet. If the organisation has no entry in the new
    // tree, nothing is selected and selected_ keeps it for a later fill.
    SelectOrg(selected_);
}

void OrgDialog::RefreshIfVisible(const Units* engine) {
    TRACE_OP(1, "OrgDialog::RefreshIfVisible");
    // A hidden dialog skips the work, since ShowDialog refreshes it anyway when it opens.
    if (!isVisible())
        return;
    if (!engine) {
        ShowWindow(SW_HIDE);
        return;
    }
    try {
        ShowDialog(engine);
    } catch (const std::exception& error) {
        LOG_AT(LOG_ERROR, false, ERROR, 0, "OrgDialog::RefreshIfVisible", "in %s(), %s",
               "OrgDialog::RefreshIfVisible", error.what());
        ShowWindow(SW_HIDE);
    }
}

void OrgDialog::SelectOrg(const Item* organisation) {
    TRACE_OP(2, "OrgDialog::SelectOrg");
    // While the owner's selection callback runs, a selection coming back from it is ignored;
    // otherwise the two would call each other in turn.
    if (busy)
        return;
    if (!organisation) {
        tree_->setCurrentItem(nullptr);
        tree_->clearSelection();
        return;
    }
    QTreeWidgetItem* entry = tree_->FindItem(organisation);
    if (!entry)
        return;
    // An entry that is already current is left alone, but is still scrolled into view below.
    if (tree_->currentItem() != entry)
        tree_->setCurrentItem(entry);
    tree_->scrollToItem(entry);
}

void OrgDialog::ShowDialog(const Units* engine) {
    TRACE_OP(1, "OrgDialog::ShowDialog");
    if (!isVisible()) {
        // The tree fills itself when first shown: that fill is no choice of the player's either.
        const QSignalBlocker quiet(tree_);
        // The engine must be set before the window appears, because the first showing already
        // fills the tree from it.
        tree_->SetEngine(engine);
        ShowWindow(SW_SHOW);
    }
    Refresh(engine);
}
