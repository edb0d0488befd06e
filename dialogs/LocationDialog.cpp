/*
 * Shows a list of the map's labels and reports which one was chosen. OnInitDialog walks the
 * engine's label list and hands each label on the map to AddLabel, which adds a row to the widget
 * and a hex to positions_. A selection change leads through SelectedRow to OnSelChange, which
 * looks up the hex by row number, stores it in chosen_ and calls the jump callback. The caller
 * then reads the place with Chosen().
 */
#include "LocationDialog.h"

#include "Auxiliary.h"
#include "Control.h"
#include "FileTextUi.h"
#include "Logging.h"
#include "ReinfDialogParts.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <climits>
#include <cmath>

namespace {
constexpr int ListId = 101;
constexpr int Width = 320;
constexpr int Height = 360;
} // namespace

LocationDialog::LocationDialog(const ::Control& engine, QWidget* parent)
    : CSmartDialog("LocationDialog", parent, 0.75f, 0.75f, 3), engine_(engine) {
    TRACE_OP(1, "LocationDialog::LocationDialog");
    setWindowTitle("Location Dialog");
    SetResizable(true);
    resize(Width, Height);
    auto* label = new QLabel("Locations (Label, coordinates)", this);
    label->setGeometry(10, 8, Width - 20, 16);
    list_ = new QListWidget(this);
    list_->setGeometry(10, 26, Width - 20, 284);
    auto* ok = new QPushButton("OK", this);
    auto* help = new QPushButton("Help", this);
    ok->setGeometry(10, 322, 75, 26);
    help->setGeometry(Width - 85, 322, 75, 26);
    ok->setDefault(true);
    // Qt would otherwise make Help the default button while it has the focus, and Enter would open
    // the manual instead of pressing OK.
    help->setAutoDefault(false);
    SetControl(ListId, list_);
    SetControl(1, ok);
    SetControl(9, help);
    connect(ok, &QPushButton::clicked, this, [this]() { OnOK(); });
    connect(help, &QPushButton::clicked, this, [this]() { OnHelp(); });
    connect(list_, &QListWidget::itemSelectionChanged, this, [this]() { OnSelChange(SelectedRow()); });
}

LocationDialog::~LocationDialog() = default;

void LocationDialog::AddLabel(const char* text, double x, double y) {
    TRACE_OP(4, "LocationDialog::AddLabel");
    list_->addItem(RowText(text, x, y));
    // Row n of the list belongs to positions_[n], so the two must grow, shrink and be cleared
    // together, and the list must not be sorted.
    positions_.push_back(HexPair{WholeHex(x), WholeHex(y)});
}

void LocationDialog::OnHelp() {
    TRACE_OP(1, "LocationDialog::OnHelp");
    reinf::OpenHelp(*this);
}

bool LocationDialog::OnInitDialog() {
    TRACE_OP(1, "LocationDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    AddLayoutItems({{ListId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                    {1, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {9, ANCHOR_BOTTOM | ANCHOR_RIGHT, 0}},
                   0);
    {
        // Refilling the list is no choice of the player's.
        const QSignalBlocker quiet(list_);
        list_->clear();
        positions_.clear();
        // The reader keeps labels that lie off the map; they name no hex to go to.
        for (const ListNode<MapLabel>* node = engine_.labels.head; node; node = node->next)
            if (engine_.OnMap(WholeHex(node->value.x), WholeHex(node->value.y)))
                AddLabel(node->value.text.c_str(), node->value.x, node->value.y);
    }
    // With the list's signals blocked, OnSelChange did not run for the cleared rows, so the old
    // choice has to be dropped by hand.
    chosen_ = HexPair{-1, -1};
    return result;
}

// A change to no row (the list emptied, the selection lost) chooses nothing and jumps nowhere.
void LocationDialog::OnSelChange(int row) {
    TRACE_OP(2, "LocationDialog::OnSelChange");
    if (row < 0 || row >= static_cast<int>(positions_.size())) {
        chosen_ = HexPair{-1, -1};
        return;
    }
    // Stored before the callback runs, so that a callback which asks Chosen() gets the new place.
    chosen_ = positions_[static_cast<size_t>(row)];
    if (jump_)
        jump_->Call();
}

QString LocationDialog::RowText(const char* text, double x, double y) {
    return qx::FromFileText(text) + QString::asprintf(" (%d, %d)", WholeHex(x), WholeHex(y));
}

int LocationDialog::SelectedRow() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.front());
}

void LocationDialog::SetJumpCallback(std::unique_ptr<Callbackk> callback) {
    jump_ = std::move(callback);
}

int LocationDialog::WholeHex(double value) {
    // Converting a double outside the range of int is undefined, so such values and NaN are turned
    // away first. The bounds lie one beyond the int limits because truncation still brings INT_MAX
    // + 0.5 back to INT_MAX; 12.9 becomes 12.
    if (!std::isfinite(value) || value <= static_cast<double>(INT_MIN) - 1.0 ||
        value >= static_cast<double>(INT_MAX) + 1.0)
        return -1;
    return static_cast<int>(value);
}
