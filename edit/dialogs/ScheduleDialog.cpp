/*
 * Shows the scenario's scheduled reinforcements as a list and lets the user view, change or delete
 * the chosen one. OnInitDialog fills the rows in sorted order without touching the order of the
 * engine's own list. Each row refers to its record inside that list, and Selected follows this
 * reference for the selection callback, the double click and both buttons. Rows and records
 * therefore have to change together: OnDelete drops both, while OnModify overwrites the record
 * where it lies and rebuilds its row.
 */
#include "ScheduleDialog.h"

#include "Auxiliary.h"
#include "Control.h"
#include "CounterListDialog.h"
#include "FileTextUi.h"
#include "Logging.h"
#include "MessageBox.h"
#include "ReinfDialogParts.h"
#include "ScenarioFields.h"
#include "ScheduleRows.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>
#include <vector>

namespace edit {
namespace {
// The records of the scenario's list in the order the list takes after a change (by date and, on one
// date, the side that moves first before the other), found by inserting copies into a scratch list: a
// file may hold them in any order, and the list keeps the file's order until something changes.
std::vector<const Scheduled*> SortedRecords(const ::Control& engine) {
    List<Scheduled> scratch;
    // Maps each scratch node back to the engine's record it was copied from. The rows need the
    // engine's records, because the copies are freed before this function returns. With a later
    // record first in the file and an earlier one second, the result points to the second and then
    // the first, and the engine's list stays as it was.
    std::map<const ListNode<Scheduled>*, const Scheduled*> original;
    for (const ListNode<Scheduled>* node = engine.scheduled.head; node; node = node->next)
        original[engine.InsertScheduled(scratch, node->value)] = &node->value;
    std::vector<const Scheduled*> sorted;
    for (const ListNode<Scheduled>* node = scratch.head; node; node = node->next)
        sorted.push_back(original[node]);
    ListFreeAll(scratch);
    return sorted;
}
} // namespace

ScheduleDialog::ScheduleDialog(::Control& engine, QWidget* parent)
    : FormDialog("ScheduleDialog", "Scheduled Dialog", parent, ListFraction, ListFraction), engine_(engine) {
    TRACE_OP(1, "ScheduleDialog::ScheduleDialog");
    // The engine itself is assigned as a date, so the defaults start from the scenario's date
    // until a deletion replaces them.
    defaults_.date = engine;
    SetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Scheduled reinforcements (Select to scroll, double-click to view):", this));
    QListWidget* list = AddRows(ListId);
    list->setMinimumSize(520, 240);
    layout->addWidget(list);
    // The row starts with a stretch at 0 and OK at 1, so inserting at 2 and 3 puts Modify and
    // Delete between OK and Help.
    QBoxLayout* buttons = ButtonRow(false, true);
    buttons->insertWidget(2, AddButton(ModifyId, "Modify"));
    buttons->insertWidget(3, AddButton(DeleteId, "Delete"));
    layout->addLayout(buttons);
    // The signal also arrives when no row is current, as after the last one is removed, so both
    // the record and the callback are tested first.
    connect(list, &QListWidget::currentRowChanged, this, [this](int) {
        if (const Scheduled* record = Selected(); record && select_)
            select_(record->arrival.x, record->arrival.y);
    });
    connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnDoubleClick(); });
    connect(Button(ModifyId), &QPushButton::clicked, this, [this]() { OnModify(); });
    connect(Button(DeleteId), &QPushButton::clicked, this, [this]() { OnDelete(); });
}

ScheduleDialog::~ScheduleDialog() = default;

void ScheduleDialog::InsertLine(const Scheduled& record, int index) {
    TRACE_OP(2, "ScheduleDialog::InsertLine");
    const std::string line = reinf::ScheduledRow(engine_, record, {reinf::ScheduleMark::EarlyOrOverStacked});
    auto* item = new QListWidgetItem(qx::FromFileText(line));
    // The row refers to the caller's record rather than a copy, so the record must belong to the
    // engine's list and stay there as long as the row does.
    item->setData(reinf::RecordRole, reinf::Record(&record));
    if (index < 0)
        List()->addItem(item);
    else
        List()->insertItem(index, item);
}

// The units go back only where they may stand: an arrival hex on the map that the other side does not
// hold, each unit through the placement check; otherwise the record stays and the refusal is shown.
void ScheduleDialog::OnDelete() {
    TRACE_OP(1, "ScheduleDialog::OnDelete");
    const int row = reinf::ChosenRow(*List());
    Scheduled* record = Selected();
    if (!record)
        return;
    if (MessageBoxX("OK to delete selected reinforcement?", "Delete Reinforcement", MB_OKCANCEL) != IDOK)
        return;
    // The units are returned while the record is still in the list; a refusal leaves the record,
    // its row and the defaults untouched.
    const CharString refusal = engine_.ReturnGroup(*record);
    if (refusal.Length() > 0) {
        MessageBoxX(refusal.c_str(), "Delete Reinforcement", MB_OK);
        return;
    }
    // The settings are copied before RemoveRecord, since the record may not be read after it. The
    // arrival hex and the condition are not carried over.
    defaults_.date = record->date;
    defaults_.protection = record->protection;
    defaults_.scatter = record->scatter;
    defaults_.probability = record->probability;
    defaults_.flags = record->flags;
    RemoveRecord(engine_.scheduled, record);
    reinf::DropRow(*List(), row);
    changed_ = true;
    // Called last, so that the receiver finds the new defaults, the shortened list and Changed
    // already true.
    if (delete_)
        delete_(*this);
}

void ScheduleDialog::OnDoubleClick() {
    TRACE_OP(1, "ScheduleDialog::OnDoubleClick");
    const Scheduled* record = Selected();
    if (!record)
        return;
    CounterListDialog units(this, engine_, record->counters);
    units.SetIconStyle(iconStyle_);
    units.DoModal();
}

bool ScheduleDialog::OnInitDialog() {
    TRACE_OP(1, "ScheduleDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    // Keeps clearing and filling the list from reaching the selection callback, which would move
    // the map as the dialog opens.
    const QSignalBlocker quiet(List());
    List()->clear();
    for (const Scheduled* record : SortedRecords(engine_))
        InsertLine(*record, -1);
    changed_ = false;
    return result;
}

void ScheduleDialog::OnModify() {
    TRACE_OP(1, "ScheduleDialog::OnModify");
    const int row = reinf::ChosenRow(*List());
    Scheduled* record = Selected();
    if (!record)
        return;
    ReinforceDialog::Values values;
    values.date = record->date;
    values.probability = record->probability;
    values.protection = record->protection;
    values.scatter = record->scatter;
    values.flags = record->flags;
    values.arrival = record->arrival;
    values.conditional = record->conditional;
    ReinforceDialog dialog(ReinforceDialog::FormOfTitle(), values, "[Default Reinforcments]", engine_, this);
    if (dialog.DoModal() != IDOK)
        return;
    const ReinforceDialog::Values& chosen = dialog.Result();
    // The choices go into a copy that also keeps what the form doesn't edit, such as the counters.
    // CheckScheduled judges the copy, so a refusal leaves the engine's record as it was.
    Scheduled changed = *record;
    changed.date = chosen.date;
    changed.probability = chosen.probability;
    changed.protection = chosen.protection;
    changed.scatter = chosen.scatter;
    changed.flags = chosen.flags;
    changed.arrival = chosen.arrival;
    changed.conditional = chosen.conditional;
    const CharString refusal = CheckScheduled(engine_, changed);
    if (refusal.Length() > 0) {
        MessageBoxX(refusal.c_str(), "Reinforcement Modification Error", MB_OK);
        return;
    }
    *record = changed;
    {
        // Taking the row out and choosing it again would otherwise fire the selection callback.
        // takeItem hands over ownership, hence the delete. The new row goes back to the same index
        // even if the date has changed; sorting happens only in OnInitDialog.
        const QSignalBlocker quiet(List());
        delete List()->takeItem(row);
        InsertLine(*record, row);
        List()->setCurrentRow(row);
    }
    changed_ = true;
}

// Callers test the result for null, which stands for no chosen record.
Scheduled* ScheduleDialog::Selected() const {
    return reinf::RowRecord<Scheduled>(*List(), reinf::ChosenRow(*List()));
}

} // namespace edit
