/*
 * Lists the engine's strategies whose side is not fogged and opens a further dialog on the one
 * double-clicked. OnInitDialog fills the list and attaches each strategy's record to its row;
 * OnDoubleClick reads that record back from the current row. The dialog owns the callback but does
 * not call it here, only passing it on to the dialog it opens.
 */
#include "StrategyDialog.h"

#include "Control.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "PlatformTypes.h"
#include "ReinfDialogParts.h"
#include "ScheduleRows.h"
#include "ViewStrategyDialog.h"

#include <QListWidget>

namespace {
constexpr int ListId = 101;
constexpr int Width = 460;
constexpr int Height = 300;

} // namespace

StrategyDialog::StrategyDialog(QWidget* parent, const ::Control& engine,
                               std::unique_ptr<OperationHexCallback> callback)
    : CSmartDialog("StrategyDialog", parent, 0.75f, 0.75f, 3), engine_(engine),
      callback_(std::move(callback)) {
    TRACE_OP(1, "StrategyDialog::StrategyDialog");
    setWindowTitle("Strategy Dialog");
    SetResizable(true);
    resize(Width, Height);
    reinf::AddLabel(*this, 0, "Available strategies (Double-click to view):", QRect(8, 6, Width - 16, 18));
    list_ = reinf::AddList(*this, ListId, QRect(8, 26, Width - 16, Height - 70));
    reinf::AddOkHelpFoot(*this, Width, Height);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnDoubleClick(); });
}

StrategyDialog::~StrategyDialog() = default;

void StrategyDialog::OnDoubleClick() {
    TRACE_OP(1, "StrategyDialog::OnDoubleClick");
    Strategy* strategy = reinf::RowRecord<Strategy>(*list_, list_->currentRow());
    if (!strategy)
        return;
    // The callback is lent as a plain pointer. The inner dialog is a local that ends with this
    // method, so it is gone before callback_ is.
    ViewStrategyDialog operations(this, engine_, *strategy, callback_.get());
    operations.DoModal();
}

bool StrategyDialog::OnInitDialog() {
    TRACE_OP(1, "StrategyDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    // Starts from an empty list, so that a second initialization would not double the rows.
    list_->clear();
    for (const ListNode<Strategy>* node = engine_.strategies.head; node; node = node->next)
        if (!reinf::SideFogged(engine_, node->value.side))
            reinf::AppendRow(*list_, reinf::StrategyRow(node->value), reinf::Record(&node->value));
    // Selects the first strategy; with no rows, -1 leaves nothing selected.
    list_->setCurrentRow(list_->count() > 0 ? 0 : -1);
    AddLayoutItems({{ListId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                    {IDOK, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {reinf::HelpId, ANCHOR_BOTTOM | ANCHOR_RIGHT, 0}},
                   0);
    return result;
}
