/*
 * Builds a resizable dialog around one list that a derived class fills, and keeps the record
 * behind the selected row. The constructor creates and connects the controls; OnInitDialog fills
 * the list later, because the pure virtual Fill cannot be dispatched to the derived class during
 * construction.
 */
#include "FormationDialog.h"

#include "Logging.h"
#include "MessageBox.h"
#include "PlatformTypes.h"
#include "ReinfDialogParts.h"

#include <QListWidget>

namespace {
constexpr int ListId = 101;
constexpr int Width = 460;
constexpr int Height = 300;
} // namespace

FormationDialog::FormationDialog(const char* templateName, const char* caption, QWidget* parent,
                                 ::Control& engine)
    : CSmartDialog(templateName, parent, 0.75f, 0.75f, 3), engine_(engine) {
    TRACE_OP(1, "FormationDialog::FormationDialog");
    setWindowTitle(caption);
    SetResizable(true);
    resize(Width, Height);
    list_ = reinf::AddList(*this, ListId, QRect(8, 8, Width - 16, Height - 52));
    // With Height 300 the buttons start at 264 and the list ends at 8 + 248 = 256, leaving a gap
    // of 8.
    const int buttonsY = Height - 36;
    reinf::AddButton(*this, IDOK, "OK", QRect(8, buttonsY, 80, 26));
    reinf::AddButton(*this, IDCANCEL, "Cancel", QRect((Width - 80) / 2, buttonsY, 80, 26));
    reinf::AddButton(*this, reinf::HelpId, "Help", QRect(Width - 88, buttonsY, 80, 26));
    reinf::ConnectStandardButtons(*this);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int) { OnSelChange(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { accept(); });
}

FormationDialog::~FormationDialog() = default;

bool FormationDialog::OnInitDialog() {
    TRACE_OP(1, "FormationDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    {
        // Signals stay blocked until the block ends, so clearing and filling cannot reach
        // OnSelChange and run the callback.
        const QSignalBlocker quiet(list_);
        list_->clear();
        Fill();
    }
    AddLayoutItems({{ListId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                    {IDOK, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {IDCANCEL, ANCHOR_BOTTOM, 0},
                    {reinf::HelpId, ANCHOR_BOTTOM | ANCHOR_RIGHT, 0}},
                   0);
    return result;
}

void FormationDialog::OnSelChange() {
    TRACE_OP(1, "FormationDialog::OnSelChange");
    Item* formation = reinf::RowRecord<Item>(*list_, list_->currentRow());
    // A row that yields no record keeps the earlier formation and skips the callback.
    if (!formation)
        return;
    // Stored before the call, so a callback that reads Formation() gets the new row's record.
    formation_ = formation;
    if (callback_)
        callback_->Call();
}
