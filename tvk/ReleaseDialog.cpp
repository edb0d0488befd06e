/*
 * Lists the engine's release records as text rows, in the order of its linked list. Fill does the
 * work; the constructor only hands name and title to FormationDialog. Each row carries its
 * formation, and fog either drops a row or hides its odds.
 */
#include "ReleaseDialog.h"

#include "Control.h"
#include "Item.h"
#include "Logging.h"
#include "Misc.h"
#include "ReinfDialogParts.h"

ReleaseDialog::ReleaseDialog(QWidget* parent, ::Control& engine)
    : FormationDialog("ReleaseDialog", "Release Dialog", parent, engine) {
    TRACE_OP(1, "ReleaseDialog::ReleaseDialog");
}

ReleaseDialog::~ReleaseDialog() = default;

void ReleaseDialog::Fill() {
    TRACE_OP(1, "ReleaseDialog::Fill");
    // The engine serves as the current date. The comparison is strict, so only a release before
    // now gets the star.
    const Date& now = engine_;
    for (const ListNode<Release>* node = engine_.releases.head; node; node = node->next) {
        const Release& record = node->value;
        const int side = record.formation ? SideOfNation(record.formation->nation) : -1;
        if (reinf::SideFogged(engine_, side))
            continue;
        std::string row = record.date < now ? "* " : "";
        row += record.date.Text() + " (";
        if (reinf::OtherSideFogged(engine_, side))
            row += "??";
        else
            row += std::to_string(record.probability) + "%" + ((record.flags & ReleaseTriggered) ? "T" : "");
        row += ")";
        if (record.flags & ReleaseFixes)
            row += " FIXES";
        row += std::string(" ") + SideName(side) + " " +
               (record.formation ? record.formation->name.c_str() : "");
        reinf::AppendRow(*list_, row, reinf::Record(record.formation));
    }
}
