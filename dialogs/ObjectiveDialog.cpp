/*
 * Supplies the rows of the objectives list: Listed accepts the hexes whose objective has a type,
 * and RowText formats one of them for the reader given at construction. The formatting itself is
 * in the static Row, which needs only an engine and a hex and so works without a dialog.
 */
#include "ObjectiveDialog.h"

#include "Control.h"
#include "Logging.h"
#include "Misc.h"
#include "ReinfDialogParts.h"

#include <cstring>
#include <iomanip>
#include <sstream>

namespace {
// Names shorter than this take a second tab, so that the hexes stand in one column.
constexpr size_t ShortName = 9;
} // namespace

ObjectiveDialog::ObjectiveDialog(QWidget* parent, ::Control& engine, InfoReader reader)
    : HexListDialog("ObjectiveDialog", "Objectives Dialog", "Objectives (Owner, location, value)", parent,
                    engine),
      reader_(reader) {
    TRACE_OP(1, "ObjectiveDialog::ObjectiveDialog");
}

bool ObjectiveDialog::Listed(int x, int y) const {
    TRACE_OP(4, "ObjectiveDialog::Listed");
    return Engine().objectives(x, y).type != ObjectiveNone;
}

std::string ObjectiveDialog::Row(const ::Control& engine, int x, int y, InfoReader reader) {
    TRACE_OP(4, "ObjectiveDialog::Row");
    const Objective& objective = engine.objectives(x, y);
    const int side = SideOfNation(objective.nation);
    const bool player = reader == InfoReader::Player;
    // Both flags stay false for the author, and for a nation whose side is neither 0 nor 1.
    const bool ownFog = player && reinf::SideFogged(engine, side);
    const bool otherFog = player && reinf::OtherSideFogged(engine, side);
    const char* name = NationName(objective.nation);
    std::ostringstream out;
    out << name << '\t';
    if (std::strlen(name) < ShortName)
        out << '\t';
    out << '(' << std::setw(4) << x << ", " << std::setw(4) << y << ") \tvalue = ";
    switch (objective.type) {
    case ObjectiveExit:
    case ObjectiveExitNation:
        // Exit points are shown in whole hundreds by integer division, so 250 points read as 2.
        // Only the fog of the owner's side hides them, whereas the surrender mark below disappears
        // under the fog of either side.
        if (ownFog)
            out << "?? X";
        else
            out << std::setw(3) << objective.points / 100 << (objective.type == ObjectiveExit ? " X" : " XN");
        break;
    case ObjectiveSurrender:
        out << std::setw(3) << objective.points;
        if (!ownFog && !otherFog)
            out << " S";
        break;
    default:
        out << std::setw(3) << objective.points;
        break;
    }
    // A first turn of 1 and a last turn of 0 stand for no limit. 1 and 0 print nothing, 1 and 5
    // give " L1-5", 3 and 0 give " L3", 3 and 7 give " L3-7".
    const int first = objective.firstTurn;
    const int last = objective.lastTurn;
    if (first == 1 && last != 0)
        out << " L1-" << last;
    else if (first != 1 && last == 0)
        out << " L" << first;
    else if (first != 1)
        out << " L" << first << '-' << last;
    return out.str();
}

std::string ObjectiveDialog::RowText(int x, int y) const {
    return Row(Engine(), x, y, reader_);
}
