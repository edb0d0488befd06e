/*
 * Lists the entries of one operation and reports the arrival hex of the selected one. OnInitDialog
 * makes a row for each entry that has counters and attaches the entry to it. OnSelChange stores
 * the hex and calls the callback with this dialog, while OnDoubleClick opens the entry's counters.
 * The entries and the callback belong to the caller and must outlive the dialog.
 */
#include "ViewOperationDialog.h"

#include "Control.h"
#include "CounterListDialog.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "PlatformTypes.h"
#include "ReinfDialogParts.h"
#include "ScheduleRows.h"

#include <QListWidget>

namespace {
constexpr int ListId = 101;
constexpr int Width = 520;
constexpr int Height = 300;

// Every entry is shown with its probability, whatever the fog of war: the operations are the A/I's.
constexpr reinf::ScheduledRowStyle EntryStyle{reinf::ScheduleMark::None, false, false};
} // namespace

ViewOperationDialog::ViewOperationDialog(QWidget* parent, const ::Control& engine,
                                         const ::List<Scheduled>& entries, OperationHexCallback* callback)
    : CSmartDialog("ViewOperationDialog", parent, 0.5f, 0.5f, 3), engine_(engine), entries_(entries),
      callback_(callback) {
    TRACE_OP(1, "ViewOperationDialog::ViewOperationDialog");
    setWindowTitle("View Operation Dialog");
    SetResizable(true);
    resize(Width, Height);
    reinf::AddLabel(*this, 0,
                    "Reinforcements (Select to scroll, double-click to view):", QRect(8, 6, Width - 16, 18));
    list_ = reinf::AddList(*this, ListId, QRect(8, 26, Width - 16, Height - 70));
    // Centred: (520 - 80) / 2 = 220 leaves the same space on both sides.
    reinf::AddButton(*this, IDOK, "OK", QRect((Width - 80) / 2, Height - 36, 80, 26));
    reinf::ConnectStandardButtons(*this);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int) { OnSelChange(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnDoubleClick(); });
}

ViewOperationDialog::~ViewOperationDialog() = default;

void ViewOperationDialog::OnDoubleClick() {
    TRACE_OP(1, "ViewOperationDialog::OnDoubleClick");
    const Scheduled* entry = reinf::RowRecord<Scheduled>(*list_, list_->currentRow());
    if (!entry)
        return;
    CounterListDialog units(this, engine_, entry->counters);
    units.DoModal();
}

bool ViewOperationDialog::OnInitDialog() {
    TRACE_OP(1, "ViewOperationDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    {
        // Keeps OnSelChange, and with it the callback, from running while the rows are being
        // replaced. The inner block ends the blocking once the list is full.
        const QSignalBlocker quiet(list_);
        list_->clear();
        for (const ListNode<Scheduled>* node = entries_.head; node; node = node->next)
            if (node->value.counters.head)
                reinf::AppendRow(*list_, reinf::ScheduledRow(engine_, node->value, EntryStyle),
                                 reinf::Record(&node->value));
    }
    AddLayoutItems({{ListId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT}, {IDOK, ANCHOR_BOTTOM, 0}},
                   0);
    return result;
}

void ViewOperationDialog::OnSelChange() {
    TRACE_OP(1, "ViewOperationDialog::OnSelChange");
    // The entry is null when no row is current; the method then returns early, so hex_ keeps the
    // last hex and the callback is not called.
    const Scheduled* entry = reinf::RowRecord<Scheduled>(*list_, list_->currentRow());
    if (!entry)
        return;
    // Must be set before the call below, because the callback is handed this dialog and would
    // otherwise find the previous hex in it.
    hex_ = entry->arrival;
    // The callback is optional; without one a selection only updates hex_.
    if (callback_)
        callback_->Call(this);
}
