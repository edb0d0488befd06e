/*
 * Shows the engine's supply variations as read-only rows, sorted by side and then by date. All the
 * work is done once in OnInitDialog, which collects pointers to the records, sorts them, and adds
 * a row for each whose side is not fogged.
 */
#include "SupplyVarDialog.h"

#include "Control.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "PlatformTypes.h"
#include "ReinfDialogParts.h"
#include "ScheduleRows.h"

#include <QListWidget>
#include <algorithm>
#include <vector>

namespace {
constexpr int ListId = 1018;
constexpr int Width = 460;
constexpr int Height = 300;

} // namespace

SupplyVarDialog::SupplyVarDialog(QWidget* parent, const ::Control& engine)
    : CSmartDialog("SupplyVarDialog", parent, 0.5f, 0.5f, 3), engine_(engine) {
    TRACE_OP(1, "SupplyVarDialog::SupplyVarDialog");
    setWindowTitle("Supply Variation Dialog");
    SetResizable(true);
    resize(Width, Height);
    reinf::AddLabel(*this, 0, "Supply Variations:", QRect(8, 6, Width - 16, 18));
    list_ = reinf::AddList(*this, ListId, QRect(8, 26, Width - 16, Height - 70));
    reinf::AddOkHelpFoot(*this, Width, Height);
}

SupplyVarDialog::~SupplyVarDialog() = default;

bool SupplyVarDialog::OnInitDialog() {
    TRACE_OP(1, "SupplyVarDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    // Pointers are sorted in place of the records, because the engine is const here and its list
    // must keep its own order.
    std::vector<const SupplyVariation*> records;
    for (const ListNode<SupplyVariation>* node = engine_.supplyVariations.head; node; node = node->next)
        records.push_back(&node->value);
    // Records of side 1 on day 3, side 0 on day 9 and side 0 on day 5 come out as side 0 day 5,
    // side 0 day 9, side 1 day 3. Equal side and date keep the engine's order.
    std::stable_sort(records.begin(), records.end(), [](const SupplyVariation* a, const SupplyVariation* b) {
        return a->side != b->side ? a->side < b->side : a->date < b->date;
    });
    list_->clear();
    // The engine is itself a Date, so this reference is its current time, against which the rows
    // are written.
    const Date& now = engine_;
    for (const SupplyVariation* record : records)
        if (!reinf::SideFogged(engine_, record->side))
            reinf::AppendRow(*list_, reinf::VariationRow(*record, now), reinf::Record(record));
    AddLayoutItems({{ListId, ANCHOR_TOP | ANCHOR_LEFT, GROW_WIDTH | GROW_HEIGHT},
                    {IDOK, ANCHOR_BOTTOM | ANCHOR_LEFT, 0},
                    {reinf::HelpId, ANCHOR_BOTTOM | ANCHOR_RIGHT, 0}},
                   0);
    return result;
}
