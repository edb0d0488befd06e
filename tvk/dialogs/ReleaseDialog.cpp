/*
 * Fills the list with one row per scheduled release, in the order of the engine's list, and leaves
 * out the releases of a fogged side. Each row carries its formation as its record.
 */
#include "ReleaseDialog.h"

#include "Control.h"
#include "Item.h"
#include "Logging.h"
#include "Misc.h"
#include "ReinfDialogParts.h"
#include "ScheduleRows.h"

ReleaseDialog::ReleaseDialog(QWidget* parent, ::Control& engine)
    : FormationDialog("ReleaseDialog", "Release Dialog", parent, engine) {
    TRACE_OP(1, "ReleaseDialog::ReleaseDialog");
}

ReleaseDialog::~ReleaseDialog() = default;

void ReleaseDialog::Fill() {
    TRACE_OP(1, "ReleaseDialog::Fill");
    for (const ListNode<Release>* node = engine_.releases.head; node; node = node->next) {
        const Release& record = node->value;
        // A release without a formation counts as side -1, as there is no nation to read.
        const int side = record.formation ? SideOfNation(record.formation->nation) : -1;
        if (reinf::SideFogged(engine_, side))
            continue;
        reinf::AppendRow(*list_, reinf::ReleaseRow(engine_, record), reinf::Record(record.formation));
    }
}
