/*
 * Shows a fixed set of units, one row per unit, in the order they were given. The constructor
 * copies the unit pointers and builds the controls; OnInitDialog turns the pointers into rows, so
 * the units must still exist when the dialog is initialised.
 */
#include "UnitListDialog.h"

#include "CompoundItem.h"
#include "FileTextUi.h"
#include "Logging.h"
#include "MessageBox.h"
#include "PlatformTypes.h"
#include "ReinfDialogParts.h"
#include "UnitItem.h"

#include <QListWidget>

namespace {
constexpr int ListId = 101;
constexpr int Width = 420;
constexpr int Height = 280;

// Walks up the parent links, innermost formation first: a unit in A, which stands in B, reads
// "unit, A, B". A unit without a parent shows its name alone.
std::string UnitWithFormations(const UnitItem& unit) {
    TRACE_OP(4, "UnitWithFormations");
    std::string row = unit.name.c_str();
    for (const Item* formation = unit.parent; formation; formation = formation->parent)
        row += std::string(", ") + formation->name.c_str();
    return row;
}
} // namespace

UnitListDialog::UnitListDialog(QWidget* parent, const List<UnitItem*>& units)
    : CSmartDialog("UnitListDialog", parent, 0.5f, 0.5f, 3) {
    TRACE_OP(1, "UnitListDialog::UnitListDialog");
    setWindowTitle("Unit List Dialog");
    SetResizable(true);
    resize(Width, Height);
    // The nodes are not kept, only the pointers in them, so the list itself may change or go once
    // the constructor returns.
    for (const ListNode<UnitItem*>* node = units.head; node; node = node->next)
        units_.push_back(node->value);
    list_ = reinf::AddList(*this, ListId, QRect(8, 8, Width - 16, Height - 52));
    reinf::AddButton(*this, IDOK, "OK", QRect((Width - 80) / 2, Height - 36, 80, 26));
    reinf::ConnectStandardButtons(*this);
}

UnitListDialog::~UnitListDialog() = default;

bool UnitListDialog::OnInitDialog() {
    TRACE_OP(1, "UnitListDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    list_->clear();
    // Null entries were copied with the rest and are dropped here.
    for (const UnitItem* unit : units_)
        if (unit)
            list_->addItem(qx::FromFileText(UnitWithFormations(*unit)));
    AddLayoutItems({{ListId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT}, {IDOK, ANCHOR_BOTTOM, 0}},
                   0);
    return result;
}
