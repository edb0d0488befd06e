/*
 * Lists the supply variations of the sides that are not fogged, and adds or deletes them directly
 * in the engine's list. The entry dialog gathers its controls into one record as it closes; the
 * list dialog checks that record before appending it. Rows are sorted by text while the engine
 * keeps the order of entry, so a row number says nothing about a record's place and each row
 * carries a pointer to its record instead.
 */
#include "SupplyVarDialog.h"

#include "Auxiliary.h"
#include "Control.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "ReinfDialogParts.h"
#include "ScenarioFields.h"
#include "ScheduleRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace edit {

// ---- AddVarDialog ----

AddVarDialog::AddVarDialog(QWidget* parent)
    : FormDialog("AddVarDialog", "Add Supply Variation Dialog", parent) {
    TRACE_OP(1, "AddVarDialog::AddVarDialog");
    auto* grid = new QGridLayout(this);
    AddDateRow(*grid, 0, DateIds, false);
    grid->addWidget(new QLabel("Side", this), 2, 0);
    grid->addWidget(AddCombo(SideId), 2, 1, 1, 2);
    grid->addWidget(new QLabel("Change", this), 3, 0);
    grid->addWidget(AddEdit(ChangeId), 3, 1);
    grid->addWidget(new QLabel("Probability", this), 4, 0);
    grid->addWidget(AddEdit(ProbabilityId), 4, 1);
    grid->addWidget(AddBox(RailId, "Rail Capacity Change"), 5, 0, 1, 3);
    grid->addWidget(AddBox(OneTimeId, "One Time Change"), 6, 0, 1, 3);
    grid->addWidget(AddBox(GlobalId, "Is Global"), 7, 0, 1, 3);
    grid->addLayout(ButtonRow(true, true), 8, 0, 1, 3);
    // These ranges are enforced at OK, before OnDestroy reads the same two edits.
    AddField(ChangeId, field::Supply.Named("Change"));
    AddField(ProbabilityId, field::Probability);
}

AddVarDialog::~AddVarDialog() = default;

bool AddVarDialog::OnInitDialog() {
    TRACE_OP(1, "AddVarDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    FillDate(DateIds, Date(FirstYear(), 1, 1, 0));
    QComboBox* sides = Combo(SideId);
    sides->clear();
    sides->addItem(SideName(0));
    sides->addItem(SideName(1));
    sides->setCurrentIndex(0);
    FillNumber(ChangeId, 0);
    FillNumber(ProbabilityId, 0);
    return result;
}

// Gathers the record before the base class ends the dialog, since the caller takes Result() after
// DoModal.
void AddVarDialog::OnDestroy() {
    TRACE_OP(1, "AddVarDialog::OnDestroy");
    Date date = ReadDate(DateIds, Date(FirstYear(), 1, 1, 0));
    // The fourth date id is 0, for which no hour list exists, so the hour is set outright instead
    // of being left to ReadDate.
    date.hour = 0;
    result_.date = date;
    result_.side = std::max(0, Combo(SideId)->currentIndex());
    result_.change = ReadNumber(ChangeId, 0);
    result_.probability = ReadNumber(ProbabilityId, 0);
    // Each checked box adds its own flag: rail and global checked without one time give
    // SupplyRailCapacity | SupplyGlobal, and no box gives 0.
    result_.flags = (Box(RailId)->isChecked() ? SupplyRailCapacity : 0u) |
                    (Box(OneTimeId)->isChecked() ? SupplyOneTime : 0u) |
                    (Box(GlobalId)->isChecked() ? SupplyGlobal : 0u);
    FormDialog::OnDestroy();
}

// ---- SupplyVarDialog ----

SupplyVarDialog::SupplyVarDialog(::Control& engine, QWidget* parent)
    : FormDialog("SupplyVarDialog", "Supply Variation Dialog", parent), engine_(engine) {
    TRACE_OP(1, "SupplyVarDialog::SupplyVarDialog");
    AddListLayout("Supply Variations:", ListId, {{AddId, "Add"}, {DeleteId, "Delete"}}, true);
    connect(Button(AddId), &QPushButton::clicked, this, [this]() { OnAdd(); });
    connect(Button(DeleteId), &QPushButton::clicked, this, [this]() { OnDelete(); });
}

SupplyVarDialog::~SupplyVarDialog() = default;

void SupplyVarDialog::OnAdd() {
    TRACE_OP(1, "SupplyVarDialog::OnAdd");
    AddVarDialog add(this);
    if (add.DoModal() != IDOK)
        return;
    // Checks the record as a whole, after the edits passed their own ranges. The entry dialog is
    // closed by then, so a refusal discards what was entered and leaves list and engine unchanged.
    const CharString refusal = CheckSupplyVariation(add.Result());
    if (refusal.Length() > 0) {
        MessageBoxX(refusal.c_str(), "Supply Variation Error", MB_OK);
        return;
    }
    // The row must point at the copy inside the engine's list, because the dialog's own result
    // ends with this method.
    const ListNode<SupplyVariation>* added = ListAppend(engine_.supplyVariations, add.Result());
    reinf::InsertSorted(*List(), reinf::VariationRow(added->value, engine_), reinf::Record(&added->value));
    changed_ = true;
}

void SupplyVarDialog::OnDelete() {
    TRACE_OP(1, "SupplyVarDialog::OnDelete");
    // The row is kept for takeItem, and the record is found through the row's pointer because the
    // two orders differ.
    const int row = reinf::ChosenRow(*List());
    const SupplyVariation* record = reinf::RowRecord<SupplyVariation>(*List(), row);
    if (!record)
        return;
    RemoveRecord(engine_.supplyVariations, record);
    // takeItem hands the item over to the caller, so it must be deleted here; the other rows keep
    // their records and need no refill.
    delete List()->takeItem(row);
    changed_ = true;
}

bool SupplyVarDialog::OnInitDialog() {
    TRACE_OP(1, "SupplyVarDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    List()->clear();
    // Variations of a fogged side get no row, so they can't be deleted here, but they stay in the
    // engine's list.
    for (const ListNode<SupplyVariation>* node = engine_.supplyVariations.head; node; node = node->next)
        if (!reinf::SideFogged(engine_, node->value.side))
            reinf::InsertSorted(*List(), reinf::VariationRow(node->value, engine_),
                                reinf::Record(&node->value));
    changed_ = false;
    return result;
}

} // namespace edit
