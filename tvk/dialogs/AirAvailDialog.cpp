/*
 * Lists the engine's air availability records in a resizable dialog and opens a second dialog for
 * the units of one of them. Fill gathers pointers to the records, sorts those and appends a row
 * for each record that may be shown, together with the record itself. A double click turns the
 * current row back into its record and hands that record's units to a modal UnitListDialog.
 */
#include "AirAvailDialog.h"

#include "CompoundItem.h"
#include "Control.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "PlatformTypes.h"
#include "ReinfDialogParts.h"
#include "UnitItem.h"
#include "UnitListDialog.h"

#include <QListWidget>
#include <algorithm>
#include <vector>

namespace {
constexpr int ListId = 1012;
constexpr int Width = 460;
constexpr int Height = 300;

// Needs a record whose first unit is set, which Fill checks before the call. Only that unit is
// named, with its direct parent if it has one; further units are shown as ", ...".
std::string AirAvailRow(const AirAvail& record) {
    TRACE_OP(4, "AirAvailRow");
    const UnitItem* first = record.units.head->value;
    std::string row = std::string(SideName(record.Side())) + " " + record.date.Text() + " " +
                      (record.available ? "AVAIL" : "NOAVAIL") + " " + first->name.c_str();
    if (first->parent)
        row += std::string(", ") + first->parent->name.c_str();
    if (record.units.head->next)
        row += ", ...";
    return row;
}
} // namespace

AirAvailDialog::AirAvailDialog(QWidget* parent, ::Control& engine)
    : CSmartDialog("AirAvailDialog", parent, 0.5f, 0.5f, 3), engine_(engine) {
    TRACE_OP(1, "AirAvailDialog::AirAvailDialog");
    setWindowTitle("Air Availability Dialog");
    SetResizable(true);
    resize(Width, Height);
    reinf::AddLabel(*this, 0, "Air Availability Changes", QRect(8, 6, Width - 16, 18));
    list_ = reinf::AddList(*this, ListId, QRect(8, 26, Width - 16, Height - 70));
    reinf::AddOkHelpFoot(*this, Width, Height);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnDoubleClick(); });
}

AirAvailDialog::~AirAvailDialog() = default;

void AirAvailDialog::Fill() {
    TRACE_OP(1, "AirAvailDialog::Fill");
    // Pointers are sorted rather than the engine's list, whose own order stays as it is.
    std::vector<const AirAvail*> records;
    for (const ListNode<AirAvail>* node = engine_.airAvailability.head; node; node = node->next)
        records.push_back(&node->value);
    // By side, then by date; the stable sort keeps the engine's order for records equal in both.
    std::stable_sort(records.begin(), records.end(), [](const AirAvail* a, const AirAvail* b) {
        return a->Side() != b->Side() ? a->Side() < b->Side() : a->date < b->date;
    });
    list_->clear();
    for (const AirAvail* record : records) {
        const int side = record->Side();
        // Left out are records of side -1, those whose first unit is null, and those of a side
        // hidden by fog. The test for -1 stands first, so SideFogged is not asked about it.
        if (side == -1 || !record->units.head->value || reinf::SideFogged(engine_, side))
            continue;
        reinf::AppendRow(*list_, AirAvailRow(*record), reinf::Record(record));
    }
}

void AirAvailDialog::OnDoubleClick() {
    TRACE_OP(1, "AirAvailDialog::OnDoubleClick");
    const AirAvail* record = reinf::RowRecord<AirAvail>(*list_, list_->currentRow());
    // Without a record for the current row there is nothing to open.
    if (!record)
        return;
    UnitListDialog units(this, record->units);
    units.DoModal();
}

bool AirAvailDialog::OnInitDialog() {
    TRACE_OP(1, "AirAvailDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    Fill();
    // On resizing, the list takes up the added width and height while the buttons keep to the
    // bottom corners.
    AddLayoutItems({{ListId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                    {IDOK, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {reinf::HelpId, ANCHOR_BOTTOM | ANCHOR_RIGHT, 0}},
                   0);
    return result;
}
