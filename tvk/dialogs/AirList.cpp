/*
 * Links each line to its unit through the position stored with the line, not through the row
 * number, so the list may show just some of the engine's air units. Greying asks the engine about
 * the target hex given at construction.
 */
#include "AirList.h"

#include "Control.h"
#include "Logging.h"
#include "UnitItem.h"

#include <QListWidgetItem>

AirList::AirList(::Control& theEngine, int x, int y, QWidget* parent)
    : IconList(&theEngine, parent), engine_(theEngine), x_(x), y_(y) {
    TRACE_OP(2, "AirList::AirList");
}

AirList::~AirList() = default;

// Asked for each line as it is drawn.
bool AirList::IsItemGreyed(int index) const {
    TRACE_OP(4, "AirList::IsItemGreyed");
    const Counter* air = ItemUnit(index);
    // A line without a unit is not greyed, and recon aircraft skip the strike test.
    if (!air || air->unit->type == TypeRA)
        return false;
    return !engine_.CanStrikeHex(*air, x_, y_);
}

int AirList::ItemPosition(int index) const {
    const QListWidgetItem* line = index >= 0 ? item(index) : nullptr;
    // Positions start at 1, so 0 is free to mean no line.
    return line ? line->data(PositionRole).toInt() : 0;
}

const Counter* AirList::ItemUnit(int index) const {
    TRACE_OP(4, "AirList::ItemUnit");
    return engine_.AirCounter(ItemPosition(index));
}
