/*
 * Shows the engine's scheduled reinforcements as list rows and ties each row to its record and its
 * arrival hex. OnInitDialog calls Fill, which adds a row to the list and a hex to hexes_ in the
 * same step, so one index serves both. A change of selection only calls the callback; SelectedHex
 * then gives the hex of the current row. A double click takes the record back from the row and
 * opens a dialog on its counters. The rows refer to the engine's own records, so the scheduled
 * list must not lose nodes while the dialog is open.
 */
#include "ScheduleDialog.h"

#include "Control.h"
#include "CounterListDialog.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "PlatformTypes.h"
#include "ReinfDialogParts.h"
#include "ScheduleRows.h"

#include <QLineEdit>
#include <QListWidget>

namespace {
constexpr int ListId = 101;
constexpr int DateLabelId = 1050;
constexpr int DateId = 1045;
constexpr int Width = 520;
constexpr int Height = 340;

} // namespace

ScheduleDialog::ScheduleDialog(QWidget* parent, ::Control& engine)
    : CSmartDialog("ScheduleDialog", parent, 0.75f, 0.75f, 3), engine_(engine) {
    TRACE_OP(1, "ScheduleDialog::ScheduleDialog");
    setWindowTitle("Scheduled Dialog");
    SetResizable(true);
    resize(Width, Height);
    reinf::AddLabel(*this, 0, "Scheduled Reinforcements (Select to scroll, double-click to view):",
                    QRect(8, 6, Width - 16, 18));
    // The list ends at y = 26 + 236 = 262 and the date row starts at 340 - 72 = 268, which leaves
    // a gap of 6.
    list_ = reinf::AddList(*this, ListId, QRect(8, 26, Width - 16, Height - 104));
    reinf::AddLabel(*this, DateLabelId, "Current Date and Time:", QRect(8, Height - 72, 160, 22));
    auto* date = new QLineEdit(this);
    date->setReadOnly(true);
    date->setGeometry(172, Height - 72, Width - 180, 22);
    date->setObjectName(QString::number(DateId));
    SetControl(DateId, date);
    reinf::AddOkHelpFoot(*this, Width, Height);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int) { OnSelChange(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnDoubleClick(); });
}

ScheduleDialog::~ScheduleDialog() = default;

void ScheduleDialog::Fill() {
    TRACE_OP(1, "ScheduleDialog::Fill");
    // Clearing and refilling can move the current row; with signals blocked, the callback cannot
    // run while hexes_ is out of step with the rows.
    const QSignalBlocker quiet(list_);
    list_->clear();
    hexes_.clear();
    for (const ListNode<Scheduled>* node = engine_.scheduled.head; node; node = node->next) {
        const Scheduled& record = node->value;
        // A skipped record gets neither a row nor a hex. If the second of three records is
        // skipped, the third becomes row 1 and its hex hexes_[1].
        if (!record.counters.head || reinf::SideFogged(engine_, record.Side()))
            continue;
        reinf::AppendRow(*list_, reinf::ScheduledRow(engine_, record, {}), reinf::Record(&record));
        hexes_.push_back(record.arrival);
    }
}

void ScheduleDialog::OnDoubleClick() {
    TRACE_OP(1, "ScheduleDialog::OnDoubleClick");
    // The record comes from the row itself, not from counting through the engine's list, since
    // skipped records make row numbers differ from list positions.
    const Scheduled* record = reinf::RowRecord<Scheduled>(*list_, list_->currentRow());
    if (!record)
        return;
    CounterListDialog units(this, engine_, record->counters);
    units.SetIconStyle(iconStyle_);
    units.DoModal();
}

bool ScheduleDialog::OnInitDialog() {
    TRACE_OP(1, "ScheduleDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    Fill();
    // The cast relies on the constructor having registered a QLineEdit under DateId.
    static_cast<QLineEdit*>(Control(DateId))->setText(QString::fromStdString(engine_.Date::Text()));
    AddLayoutItems({{ListId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                    {DateId, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {DateLabelId, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {IDOK, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {reinf::HelpId, ANCHOR_BOTTOM | ANCHOR_RIGHT, 0}},
                   0);
    return result;
}

void ScheduleDialog::OnSelChange() {
    TRACE_OP(1, "ScheduleDialog::OnSelChange");
    if (callback_)
        callback_->Call();
}

void ScheduleDialog::SelectedHex(int& x, int& y) const {
    const int row = list_->currentRow();
    // Without a current row the index is -1, so the sign is tested before the cast to size_t,
    // which would turn it into a huge index.
    const bool known = row >= 0 && row < static_cast<int>(hexes_.size());
    x = known ? hexes_[static_cast<size_t>(row)].x : -1;
    y = known ? hexes_[static_cast<size_t>(row)].y : -1;
}
