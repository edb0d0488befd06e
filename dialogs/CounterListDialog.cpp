/*
 * Lists the units of one group of counters as text rows, with OK as the only button. The
 * constructor hands the counters to a CounterList, which copies them, and OnInitDialog later
 * writes a row for each counter of that copy, with the text made by UnitRow.
 */
#include "CounterListDialog.h"

#include "CompoundItem.h"
#include "CounterList.h"
#include "FileTextUi.h"
#include "Logging.h"
#include "MessageBox.h"
#include "PlatformTypes.h"
#include "ReinfDialogParts.h"
#include "UnitItem.h"

namespace {
constexpr int ListId = 101;
constexpr int Width = 380;
constexpr int Height = 300;

// Gives the unit, its parent and a mark, as in "A, B (T)". Travel is tested first, so a counter
// with both flags shows only (T); one without a unit has no name but can still have a mark.
std::string UnitRow(const Counter& counter) {
    TRACE_OP(4, "UnitRow");
    std::string row = counter.unit ? counter.unit->name.c_str() : "";
    if (counter.unit && counter.unit->parent)
        row += std::string(", ") + counter.unit->parent->name.c_str();
    if (counter.flags & CounterTravel)
        row += " (T)";
    else if (counter.flags & CounterRail)
        row += " (R)";
    return row;
}
} // namespace

CounterListDialog::CounterListDialog(QWidget* parent, const ::Control& engine, const List<Counter>& counters)
    : CSmartDialog("CounterListDialog", parent, 0.5f, 0.5f, 3) {
    TRACE_OP(1, "CounterListDialog::CounterListDialog");
    setWindowTitle("Unit List Dialog");
    SetResizable(true);
    resize(Width, Height);
    list_ = new CounterList(&engine, counters, this);
    list_->setGeometry(8, 8, Width - 16, Height - 52);
    list_->setObjectName(QString::number(ListId));
    SetControl(ListId, list_);
    reinf::AddButton(*this, IDOK, "OK", QRect((Width - 80) / 2, Height - 36, 80, 26));
    reinf::ConnectStandardButtons(*this);
}

CounterListDialog::~CounterListDialog() = default;

bool CounterListDialog::OnInitDialog() {
    TRACE_OP(1, "CounterListDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    list_->clear();
    // No counter may be skipped or sorted here, since ItemUnit finds a row's counter by the row
    // number.
    for (const Counter& counter : list_->Counters())
        list_->addItem(qx::FromFileText(UnitRow(counter)));
    AddLayoutItems({{ListId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT}, {IDOK, ANCHOR_BOTTOM, 0}},
                   0);
    return result;
}

void CounterListDialog::SetIconStyle(bool icons) {
    list_->SetIconStyle(icons);
}
