/*
 * Shows the operations of one strategy and remembers which row was current at closing. Each row
 * carries a pointer to its operation inside the strategy, so the strategy must outlive the dialog
 * and its list must not change meanwhile. A double click turns the current row back into that
 * operation and opens its reinforcements in a nested modal dialog.
 */
#include "ViewStrategyDialog.h"

#include "Control.h"
#include "FileTextUi.h"
#include "Logging.h"
#include "MessageBox.h"
#include "PlatformTypes.h"
#include "ReinfDialogParts.h"
#include "ScheduleRows.h"
#include "ViewOperationDialog.h"

#include <QLabel>
#include <QListWidget>

namespace {
constexpr int NameId = 1044;
constexpr int ListId = 101;
constexpr int Width = 420;
constexpr int Height = 300;

} // namespace

ViewStrategyDialog::ViewStrategyDialog(QWidget* parent, const ::Control& engine, Strategy& strategy,
                                       OperationHexCallback* callback)
    : CSmartDialog("ViewStrategyDialog", parent, 0.5f, 0.5f, 3), engine_(engine), strategy_(strategy),
      callback_(callback) {
    TRACE_OP(1, "ViewStrategyDialog::ViewStrategyDialog");
    setWindowTitle("View Strategy Dialog");
    SetResizable(true);
    resize(Width, Height);
    reinf::AddLabel(*this, NameId, "Strategy Name", QRect(8, 6, Width - 16, 18));
    reinf::AddLabel(*this, 0, "Operations (Double-click to view)", QRect(8, 28, Width - 16, 18));
    // The list spans y 48 to 256 (300 - 92 = 208 high), leaving 44 pixels for the foot.
    list_ = reinf::AddList(*this, ListId, QRect(8, 48, Width - 16, Height - 92));
    reinf::AddOkHelpFoot(*this, Width, Height);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnDoubleClick(); });
}

ViewStrategyDialog::~ViewStrategyDialog() = default;

void ViewStrategyDialog::OnDestroy() {
    TRACE_OP(1, "ViewStrategyDialog::OnDestroy");
    // With no current row currentRow() is -1, giving 0; the third row, index 2, gives 3.
    chosen_ = list_->currentRow() + 1;
    CSmartDialog::OnDestroy();
}

void ViewStrategyDialog::OnDoubleClick() {
    TRACE_OP(1, "ViewStrategyDialog::OnDoubleClick");
    Operation* operation = reinf::RowRecord<Operation>(*list_, list_->currentRow());
    if (!operation)
        return;
    ViewOperationDialog reinforcements(this, engine_, operation->scheduled, callback_);
    reinforcements.DoModal();
}

bool ViewStrategyDialog::OnInitDialog() {
    TRACE_OP(1, "ViewStrategyDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    static_cast<QLabel*>(Control(NameId))->setText(qx::FromFileText(strategy_.name.c_str()));
    list_->clear();
    // Rows keep the strategy's order, so row index plus one is the operation's position.
    for (const ListNode<Operation>* node = strategy_.operations.head; node; node = node->next)
        reinf::AppendRow(*list_, reinf::OperationRow(node->value), reinf::Record(&node->value));
    // Preselecting the first row means closing an untouched, non-empty list yields 1, not 0.
    list_->setCurrentRow(list_->count() > 0 ? 0 : -1);
    AddLayoutItems({{ListId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                    {IDOK, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {reinf::HelpId, ANCHOR_BOTTOM | ANCHOR_RIGHT, 0}},
                   0);
    return result;
}
