/*
 * Offers the side's deception counters in two lists and remembers the one picked. Fill makes an
 * Entry for each row and the row carries its address, so OnSelChange gets the counter and hex back
 * from the current row. The choice is copied into counter_, x_, y_ and redeploy_, which outlast
 * the rows: OnDestroy drops lists and entries, and the Chosen methods still answer afterwards. The
 * dialog itself deploys nothing; counter_ points into the engine's own lists and is valid only
 * while that node lives.
 */
#include "DeceptionDialog.h"

#include "CompoundItem.h"
#include "Control.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "PlatformTypes.h"
#include "ReinfDialogParts.h"
#include "UnitItem.h"

#include <QListWidget>
#include <QPushButton>

namespace {
constexpr int DeployId = 101;
constexpr int AvailableId = 1036;
constexpr int DeployedLabelId = 1051;
constexpr int DeployedId = 1035;
constexpr int Width = 440;
constexpr int Height = 380;

// The counter must have a unit, as its parent is read here; Fill checks that before adding. A
// counter that has moved gets "X " in front.
std::string DeceptionRow(const Counter& counter, int x, int y) {
    TRACE_OP(4, "DeceptionRow");
    std::string row = counter.moved != 0 ? "X " : "";
    row += Count::CounterName(counter).c_str();
    if (counter.unit->parent)
        row += std::string(", ") + counter.unit->parent->name.c_str();
    return row + AtHexText(x, y);
}
} // namespace

DeceptionDialog::DeceptionDialog(QWidget* parent, ::Control& engine, int hotX, int hotY)
    : CSmartDialog("DeceptionDialog", parent, 0.5f, 0.5f, 3), engine_(engine), hotX_(hotX), hotY_(hotY) {
    TRACE_OP(1, "DeceptionDialog::DeceptionDialog");
    setWindowTitle("Deception Unit Dialog");
    SetResizable(true);
    resize(Width, Height);
    const int listHeight = (Height - 112) / 2;
    reinf::AddLabel(*this, 0, "Available Deception Units:", QRect(8, 6, Width - 16, 18));
    available_ = reinf::AddList(*this, AvailableId, QRect(8, 26, Width - 16, listHeight));
    reinf::AddLabel(*this, DeployedLabelId,
                    "Deployed Deception Units:", QRect(8, 32 + listHeight, Width - 16, 18));
    deployed_ = reinf::AddList(*this, DeployedId, QRect(8, 52 + listHeight, Width - 16, listHeight));
    const int buttonsY = Height - 36;
    deploy_ = reinf::AddButton(*this, DeployId, "Deploy", QRect(8, buttonsY, 80, 26));
    reinf::AddButton(*this, IDCANCEL, "Cancel", QRect((Width - 80) / 2, buttonsY, 80, 26));
    reinf::AddButton(*this, reinf::HelpId, "Help", QRect(Width - 88, buttonsY, 80, 26));
    reinf::ConnectStandardButtons(*this);
    deploy_->setDefault(true);
    connect(deploy_, &QPushButton::clicked, this, &QDialog::accept);
    // Both lists share one handler and differ in the redeploy flag. The names are captured with
    // initialisers because C++17 lambdas cannot capture structured bindings plainly.
    for (auto [list, redeploy] : {std::pair{available_, false}, std::pair{deployed_, true}}) {
        connect(list, &QListWidget::currentRowChanged, this,
                [this, list = list, redeploy = redeploy](int) { OnSelChange(*list, redeploy); });
        connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { accept(); });
    }
}

DeceptionDialog::~DeceptionDialog() = default;

void DeceptionDialog::AddEntry(QListWidget& list, int x, int y, const Counter& counter) {
    TRACE_OP(4, "DeceptionDialog::AddEntry");
    // Each Entry has its own allocation: the rows keep its address, which has to stay the same
    // when the vector grows.
    entries_.push_back(std::make_unique<Entry>(Entry{x, y, &counter}));
    reinf::InsertSorted(list, DeceptionRow(counter, x, y), reinf::Record(entries_.back().get()));
}

void DeceptionDialog::Fill() {
    TRACE_OP(1, "DeceptionDialog::Fill");
    const int side = engine_.side;
    for (int x = 0; x < engine_.width; ++x) {
        for (int y = 0; y < engine_.height; ++y) {
            for (const ListNode<Counter>* node = engine_.stacks(x, y).head; node; node = node->next) {
                const Counter& counter = node->value;
                // Broken counters in a stack are not offered; the hexLists counters below are
                // taken without the flag tests.
                if (counter.unit && (counter.unit->flags & UnitDeception) &&
                    !(counter.flags & CounterBroken) && counter.Side() == side)
                    AddEntry(*available_, x, y, counter);
            }
            for (const ListNode<Counter>* node = engine_.hexLists(x, y).head; node; node = node->next)
                if (node->value.unit && node->value.Side() == side)
                    AddEntry(*deployed_, x, y, node->value);
        }
    }
}

bool DeceptionDialog::OnInitDialog() {
    TRACE_OP(1, "DeceptionDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    {
        // The signals stay blocked during the rebuild, so clearing and adding rows makes no
        // choice. The rows go before the entries they point to.
        const QSignalBlocker quietAvailable(available_);
        const QSignalBlocker quietDeployed(deployed_);
        available_->clear();
        deployed_->clear();
        entries_.clear();
        Fill();
    }
    // Decoys already out can be picked again only in a new day's movement; otherwise their list is
    // shown but disabled.
    deployed_->setEnabled(engine_.IsNewDayMovement());
    // Stays off until OnSelChange has asked the engine about a choice.
    deploy_->setEnabled(false);
    AddLayoutItems({{AvailableId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                    {DeployedLabelId, ANCHOR_LEFT, 0},
                    {DeployedId, ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                    {DeployId, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {IDCANCEL, ANCHOR_BOTTOM, 0},
                    {reinf::HelpId, ANCHOR_BOTTOM | ANCHOR_RIGHT, 0}},
                   2);
    return result;
}

void DeceptionDialog::OnDestroy() {
    TRACE_OP(1, "DeceptionDialog::OnDestroy");
    CSmartDialog::OnDestroy();
    // The rows' records go with the window; the choice stays.
    {
        const QSignalBlocker quietAvailable(available_);
        const QSignalBlocker quietDeployed(deployed_);
        available_->clear();
        deployed_->clear();
    }
    entries_.clear();
}

void DeceptionDialog::OnSelChange(QListWidget& list, bool redeploy) {
    TRACE_OP(1, "DeceptionDialog::OnSelChange");
    const Entry* entry = reinf::RowRecord<Entry>(list, list.currentRow());
    if (!entry)
        return;
    // The list whose row changed last decides; a change to no row has returned above and leaves
    // the earlier choice standing.
    counter_ = entry->counter;
    x_ = entry->x;
    y_ = entry->y;
    redeploy_ = redeploy;
    deploy_->setEnabled(engine_.CanDeployDeception(*counter_, x_, y_, hotX_, hotY_, redeploy_));
}
