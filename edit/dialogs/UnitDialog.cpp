/*
 * Keeps a tree of the units still free to place by filling it with all of them and then taking out
 * those the engine reports as used. Rebuild does this from scratch and remembers its strategy and
 * operation, while RemoveSelected drops a single entry after a placement. A used unit that has no
 * entry left was met before, which is how duplicates are found.
 */
#include "UnitDialog.h"

#include "Date.h"
#include "ItemTables.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "OrgTree.h"
#include "ReinfDialogParts.h"
#include "Scheduled.h"
#include "UnitItem.h"
#include "Units.h"

#include <QVBoxLayout>
#include <string>

namespace {
constexpr int TemplateId = 4;
constexpr int TreeId = 101;
// 181 x 143 dialog units.
constexpr int Width = 272;
constexpr int Height = 233;
} // namespace

namespace edit {

UnitDialog::UnitDialog(Units* engine, QWidget* parent)
    : CResizingDialog(TemplateId, parent), engine_(engine),
      tree_(new OrgTree("Available Organizations", engine, this)) {
    TRACE_OP(1, "UnitDialog::UnitDialog");
    setWindowTitle("Unit Dialog");
    tree_->setObjectName(QString::number(TreeId));
    tree_->setGeometry(0, 0, Width, Height);
    resize(Width, Height);
    AddItem(TreeId, GrowWidth | GrowHeight);
    tree_->SetShowUnits(true);
    tree_->CreateItemMap();
}

UnitDialog::~UnitDialog() {
    TRACE_OP(1, "UnitDialog::~UnitDialog");
}

// The images are loaded before the first fill. The strategy and operation are null unless Rebuild
// was called earlier, whose arguments are then used again.
bool UnitDialog::OnInitDialog() {
    TRACE_OP(1, "UnitDialog::OnInitDialog");
    CResizingDialog::OnInitDialog();
    tree_->LoadImages(18, 12, "Star", "Orgs", qRgb(255, 255, 255));
    Rebuild(strategy_, operation_);
    return true;
}

void UnitDialog::Rebuild(const Strategy* strategy, const Operation* operation) {
    TRACE_OP(1, "UnitDialog::Rebuild");
    strategy_ = strategy;
    operation_ = operation;
    // Taken as an item, not as a tree entry, because Fill replaces the entries. The selection
    // returns below only if the unit is still unused.
    const Item* selected = tree_->GetSelectedObject();
    tree_->Fill();
    engine_->VisitUsedCounters(strategy, operation,
                               [this](const Counter& counter, int x, int y, const Date& date, bool report) {
                                   RemoveUnitAndAttached(counter, x, y, date, report);
                               });
    if (QTreeWidgetItem* entry = tree_->FindItem(selected)) {
        tree_->setCurrentItem(entry);
        tree_->scrollToItem(entry);
    }
}

void UnitDialog::RemoveSelected() {
    TRACE_OP(1, "UnitDialog::RemoveSelected");
    tree_->SelectDeepestChild(tree_->SelectAfterRemove(nullptr));
}

// Taking out works as the duplicate check, so it needs a tree freshly filled before the first
// call: a unit's first use finds its entry, a second finds none and is reported if asked.
void UnitDialog::RemoveUnit(const UnitItem* unit, int x, int y, const Date& date, bool report) {
    TRACE_OP(4, "UnitDialog::RemoveUnit");
    if (!unit)
        return;
    if (QTreeWidgetItem* entry = tree_->FindItem(unit)) {
        tree_->SelectAfterRemove(entry);
        return;
    }
    if (!report)
        return;
    std::string text = std::string("Duplicate unit in scenario: ") + unit->name.c_str();
    // A date with a year wins over the hex; with year 0 the hex is named if both coordinates are
    // at least 0, so (-1, -1) adds no place.
    if (date.year != 0)
        text += " " + date.Text();
    else if (x >= 0 && y >= 0)
        text += AtHexText(x, y);
    qx::ShowBox(text.c_str(), "Scenario Error", MB_OK);
}

// Attached units have entries of their own and would stay on offer if only the counter's unit were
// removed; a duplicate among them is reported with the counter's place.
void UnitDialog::RemoveUnitAndAttached(const Counter& counter, int x, int y, const Date& date, bool report) {
    TRACE_OP(4, "UnitDialog::RemoveUnitAndAttached");
    RemoveUnit(counter.unit, x, y, date, report);
    for (const ListNode<UnitItem*>* a = counter.attached.head; a; a = a->next)
        RemoveUnit(a->value, x, y, date, report);
}

} // namespace edit
