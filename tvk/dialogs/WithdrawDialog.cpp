/*
 * Fills the inherited list with the engine's withdrawals, sorted by side and then date, leaving
 * out fogged sides. Sorting works on pointers, so the engine's own list keeps its order.
 */
#include "WithdrawDialog.h"

#include "Control.h"
#include "Item.h"
#include "Logging.h"
#include "Misc.h"
#include "ReinfDialogParts.h"
#include "ScheduleRows.h"

#include <algorithm>
#include <vector>

namespace {
// A record without a formation gets -1, which sorts ahead of side 0.
int FormationSide(const Withdraw& record) {
    return record.formation ? SideOfNation(record.formation->nation) : -1;
}
} // namespace

WithdrawDialog::WithdrawDialog(QWidget* parent, ::Control& engine)
    : FormationDialog("WithdrawDialog", "Withdrawal Dialog", parent, engine) {
    TRACE_OP(1, "WithdrawDialog::WithdrawDialog");
}

WithdrawDialog::~WithdrawDialog() = default;

void WithdrawDialog::Fill() {
    TRACE_OP(1, "WithdrawDialog::Fill");
    std::vector<const Withdraw*> records;
    for (const ListNode<Withdraw>* node = engine_.withdrawals.head; node; node = node->next)
        records.push_back(&node->value);
    // Stable, so equal side and date keep the engine's order: (1, 3), (0, 9), (0, 5) become (0,
    // 5), (0, 9), (1, 3).
    std::stable_sort(records.begin(), records.end(), [](const Withdraw* a, const Withdraw* b) {
        const int sideA = FormationSide(*a);
        const int sideB = FormationSide(*b);
        return sideA != sideB ? sideA < sideB : a->date < b->date;
    });
    for (const Withdraw* record : records) {
        if (reinf::SideFogged(engine_, FormationSide(*record)))
            continue;
        reinf::AppendRow(*list_, reinf::WithdrawalRow(engine_, *record), reinf::Record(record->formation));
    }
}
