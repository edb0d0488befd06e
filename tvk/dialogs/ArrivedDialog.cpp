/*
 * Lists arrived reinforcement groups and places them by calling a stored callback. Fill walks the
 * engine's list and gives each row its group's position there; SelectedGroup turns selected_ back
 * into that position, as the callback itself is passed nothing. A double click places one group,
 * PlaceAll repeats the same step from the top, and both refill the list afterwards, since placing
 * changes what the engine holds.
 */
#include "ArrivedDialog.h"

#include "Control.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "PlatformTypes.h"
#include "ReinfDialogParts.h"

#include <QListWidget>
#include <QPushButton>

namespace {
constexpr int ListId = 101;
constexpr int PlaceAllId = 1048;
constexpr int Width = 460;
constexpr int Height = 300;
} // namespace

ArrivedDialog::ArrivedDialog(QWidget* parent, ::Control& engine)
    : CSmartDialog("ArrivedDialog", parent, 0.75f, 0.75f, 3), engine_(engine) {
    TRACE_OP(1, "ArrivedDialog::ArrivedDialog");
    setWindowTitle("Arrived Dialog");
    SetResizable(true);
    resize(Width, Height);
    reinf::AddLabel(*this, 0, "Arrived Units (Double-click to place)", QRect(8, 6, Width - 16, 18));
    list_ = reinf::AddList(*this, ListId, QRect(8, 26, Width - 16, Height - 70));
    const int buttonsY = Height - 36;
    reinf::AddButton(*this, IDOK, "OK", QRect(8, buttonsY, 80, 26));
    auto* placeAll =
        reinf::AddButton(*this, PlaceAllId, "Place All", QRect(Width / 2 - 88, buttonsY, 80, 26));
    reinf::AddButton(*this, IDCANCEL, "Cancel", QRect(Width / 2 + 8, buttonsY, 80, 26));
    reinf::AddButton(*this, reinf::HelpId, "Help", QRect(Width - 88, buttonsY, 80, 26));
    reinf::ConnectStandardButtons(*this);
    connect(placeAll, &QPushButton::clicked, this, [this]() { PlaceAll(); });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { selected_ = row; });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { DoubleClick(); });
}

ArrivedDialog::~ArrivedDialog() = default;

// A double click beside the rows selects none: nothing to place.
void ArrivedDialog::DoubleClick() {
    TRACE_OP(2, "ArrivedDialog::DoubleClick");
    if (!callback_ || selected_ < 0)
        return;
    ClearHexMessage(false);
    callback_->Call();
    Fill();
}

void ArrivedDialog::Fill() {
    TRACE_OP(1, "ArrivedDialog::Fill");
    const QSignalBlocker quiet(list_);
    list_->clear();
    // The signal that keeps selected_ in step is blocked here, so the field is reset by hand; a
    // stale row could make SelectedGroup name a different group after the refill.
    selected_ = -1;
    int k = 0;
    for (const ListNode<Reinforce>* node = engine_.ReinforcementList(-1).head; node; node = node->next) {
        // Groups without counters are skipped but still counted, so a row keeps the engine's
        // position: with the second of three groups empty, rows 0 and 1 carry 1 and 3.
        ++k;
        const Reinforce& group = node->value;
        if (!group.counters.head)
            continue;
        reinf::AppendRow(*list_, reinf::GroupText(group) + AtHexText(group.arrival.x, group.arrival.y), k);
    }
}

int ArrivedDialog::ListedGroups() const {
    int n = 0;
    for (const ListNode<Reinforce>* node = engine_.ReinforcementList(-1).head; node; node = node->next)
        n += node->value.counters.head ? 1 : 0;
    return n;
}

void ArrivedDialog::OnDestroy() {
    TRACE_OP(1, "ArrivedDialog::OnDestroy");
    selected_ = list_->currentRow();
    CSmartDialog::OnDestroy();
}

bool ArrivedDialog::OnInitDialog() {
    TRACE_OP(1, "ArrivedDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    Fill();
    AddLayoutItems({{ListId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                    {IDOK, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {PlaceAllId, ANCHOR_BOTTOM, 0},
                    {IDCANCEL, ANCHOR_BOTTOM, 0},
                    {reinf::HelpId, ANCHOR_BOTTOM | ANCHOR_RIGHT, 0}},
                   0);
    return result;
}

// Always the first row: a placed group leaves the list, and one that stays stops the run. Placing the
// last group closes the dialog, which ends the run too.
void ArrivedDialog::PlaceAll() {
    TRACE_OP(2, "ArrivedDialog::PlaceAll");
    if (!callback_)
        return;
    const int n = ListedGroups();
    for (int i = 0; i < n && isVisible(); ++i) {
        selected_ = 0;
        ClearHexMessage(false);
        callback_->Call();
        // Before this pass n - i groups were listed, as each earlier pass took one off. With n = 3
        // and i = 1 a count still at 2 means the group stayed; the run then ends, or row 0 would
        // offer the same group again.
        const bool stopped = ListedGroups() == n - i;
        Fill();
        if (stopped)
            break;
    }
}

int ArrivedDialog::SelectedGroup() const {
    // A row past the end gives a null item, which yields 0 like no selection at all.
    const QListWidgetItem* item = selected_ >= 0 ? list_->item(selected_) : nullptr;
    return item ? item->data(reinf::RecordRole).toInt() : 0;
}
