/*
 * Lets a person pick a unit and the organization to attach it to from two lists side by side. The
 * constructor lays out the controls, OnInitDialog fills the lists from the engine for one side,
 * and OnDestroy turns the chosen rows back into unit_ and target_. The rows carry Item pointers,
 * so the items must stay alive while the dialog is open.
 */
#include "AddAttachDialog.h"

#include "CompoundItem.h"
#include "Control.h"
#include "Logging.h"
#include "MessageBox.h"
#include "PlatformTypes.h"
#include "ReinfDialogParts.h"

#include <QListWidget>

namespace {
constexpr int UnitsId = 101;
constexpr int TargetsId = 102;
constexpr int Width = 560;
constexpr int Height = 320;
} // namespace

AddAttachDialog::AddAttachDialog(QWidget* parent, const ::Control& engine, int side)
    : CSmartDialog("AddAttachDialog", parent, 0.5f, 0.5f, 3), engine_(engine), side_(side) {
    TRACE_OP(1, "AddAttachDialog::AddAttachDialog");
    setWindowTitle("Add Attachment Dialog");
    SetResizable(true);
    resize(Width, Height);
    // The 24 is three gaps of 8: each list is (560 - 24) / 2 = 268 wide, the left one spanning 8
    // to 276 and the right one 284 to 552.
    const int half = (Width - 24) / 2;
    reinf::AddLabel(*this, 0, "Attachable Organizations:", QRect(8, 6, half, 18));
    reinf::AddLabel(*this, 0, "Attachment Organizations:", QRect(16 + half, 6, half, 18));
    units_ = reinf::AddList(*this, UnitsId, QRect(8, 26, half, Height - 70));
    targets_ = reinf::AddList(*this, TargetsId, QRect(16 + half, 26, half, Height - 70));
    const int buttonsY = Height - 36;
    reinf::AddButton(*this, IDOK, "OK", QRect(8, buttonsY, 80, 26));
    reinf::AddButton(*this, IDCANCEL, "Cancel", QRect((Width - 80) / 2, buttonsY, 80, 26));
    reinf::AddButton(*this, reinf::HelpId, "Help", QRect(Width - 88, buttonsY, 80, 26));
    reinf::ConnectStandardButtons(*this);
}

AddAttachDialog::~AddAttachDialog() = default;

void AddAttachDialog::OnDestroy() {
    TRACE_OP(1, "AddAttachDialog::OnDestroy");
    Item* unit = reinf::RowRecord<Item>(*units_, units_->currentRow());
    Item* target = reinf::RowRecord<Item>(*targets_, targets_->currentRow());
    // Stored only as a pair: if either list gives no item, both members keep the values they had.
    if (unit && target) {
        unit_ = unit;
        target_ = target;
    }
    CSmartDialog::OnDestroy();
}

bool AddAttachDialog::OnInitDialog() {
    TRACE_OP(1, "AddAttachDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    units_->clear();
    targets_->clear();
    List<Item*> units;
    List<Item*> targets;
    engine_.SetOrgTargets(side_, units, targets, engine_.corpsAttachments);
    for (const ListNode<Item*>* node = units.head; node; node = node->next) {
        const Item* unit = node->value;
        std::string row = unit->name.c_str();
        if (unit->parent)
            row += std::string(" => ") + unit->parent->name.c_str();
        // Sorting may put the rows in another order than the engine's list, so each row carries
        // its Item for OnDestroy to read back.
        reinf::InsertSorted(*units_, row, reinf::Record(unit));
    }
    for (const ListNode<Item*>* node = targets.head; node; node = node->next)
        reinf::InsertSorted(*targets_, node->value->name.c_str(), reinf::Record(node->value));
    ListFreeAll(units);
    ListFreeAll(targets);
    // These ids must match the ones given to the controls in the constructor.
    AddLayoutItems({{UnitsId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                    {TargetsId, ANCHOR_TOP | ANCHOR_RIGHT, GROW_WIDTH | GROW_HEIGHT},
                    {IDOK, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {IDCANCEL, ANCHOR_BOTTOM, 0},
                    {reinf::HelpId, ANCHOR_BOTTOM | ANCHOR_RIGHT, 0}},
                   1);
    return result;
}
