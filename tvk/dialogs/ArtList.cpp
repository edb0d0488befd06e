/*
 * Keeps a vector of entries beside the list widget's lines, entry n describing line n. AddUnit,
 * Clear and Update change both together; IsItemGreyed and ItemUnit find their data by line number
 * through Entry, so a mismatch would give a line another unit's state. Counters are looked up
 * again by hex and unit id each time, so no pointer into a stack is kept.
 */
#include "ArtList.h"

#include "Control.h"
#include "FileTextUi.h"
#include "Logging.h"
#include "Misc.h"
#include "UnitItem.h"

#include <QSignalBlocker>
#include <string>

ArtList::ArtList(Control* theEngine, QWidget* parent) : IconList(theEngine, parent), engine_(theEngine) {
    TRACE_OP(1, "ArtList::ArtList");
}

ArtList::~ArtList() = default;

void ArtList::AddUnit(int x, int y, int unitId) {
    TRACE_OP(4, "ArtList::AddUnit");
    const Counter* counter = engine_->FindCounter(x, y, unitId);
    if (!counter || !counter->unit)
        return;
    std::string line = counter->unit->name.c_str() + AtHexText(x, y);
    if (counter->flags & CounterPlotted)
        line += " (+)";
    addItem(qx::FromFileText(line));
    entries_.push_back(ArtEntry{x, y, unitId, false});
}

void ArtList::Clear() {
    TRACE_OP(2, "ArtList::Clear");
    clear();
    entries_.clear();
}

const ArtEntry* ArtList::Entry(int line) const {
    return line >= 0 && line < EntryCount() ? &entries_[static_cast<size_t>(line)] : nullptr;
}

bool ArtList::HasTargetInRange(const Counter& counter, int x, int y) const {
    TRACE_OP(4, "ArtList::HasTargetInRange");
    int xmin = 0;
    int xmax = 0;
    int ymin = 0;
    int ymax = 0;
    // The window only narrows the search; CanFireHex has the last word on each spotted enemy hex,
    // and the first hit ends it.
    engine_->ClampWindow(x, y, counter.unit->MaxRange(), xmin, xmax, ymin, ymax);
    const int enemy = OtherSide(counter.Side());
    for (int tx = xmin; tx <= xmax; ++tx) {
        for (int ty = ymin; ty <= ymax; ++ty) {
            if (engine_->OccupyingSide(tx, ty) == enemy && engine_->SpottedState(tx, ty) != 0 &&
                engine_->CanFireHex(counter, x, y, tx, ty, 0, false))
                return true;
        }
    }
    return false;
}

bool ArtList::IsItemGreyed(int index) const {
    const ArtEntry* entry = Entry(index);
    return !entry || !entry->hasTarget;
}

const Counter* ArtList::ItemUnit(int index) const {
    const ArtEntry* entry = Entry(index);
    return entry ? engine_->FindCounter(entry->x, entry->y, entry->unitId) : nullptr;
}

void ArtList::Update() {
    TRACE_OP(2, "ArtList::Update");
    const int selected = currentRow();
    {
        // Dropping lines is no choice of the player's.
        const QSignalBlocker quiet(this);
        for (int line = EntryCount() - 1; line >= 0; --line) {
            ArtEntry& entry = entries_[static_cast<size_t>(line)];
            Counter* counter = engine_->FindCounter(entry.x, entry.y, entry.unitId);
            if (counter && engine_->CanFire(*counter, false)) {
                entry.hasTarget = HasTargetInRange(*counter, entry.x, entry.y);
                continue;
            }
            entries_.erase(entries_.begin() + line);
            // takeItem hands the item over, so it has to be deleted here.
            delete takeItem(line);
        }
    }
    Sight::ResetBlockingHex();
    // With row 4 selected and 3 entries left, the last row, 2, is taken; an empty list gives -1,
    // no selection.
    if (selected >= EntryCount())
        setCurrentRow(EntryCount() - 1);
    viewport()->update();
}
