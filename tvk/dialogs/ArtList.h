#pragma once
// The artillery dialog's unit list: one line per unit that may fire indirectly, each line keeping the
// unit's hex and id, so that a line still names its unit after the stack has changed. A line whose unit
// is gone, or which has no enemy it may fire at in range, is drawn grey.
#include "IconList.h"

#include <vector>

class Control;

struct ArtEntry {
    int x = -1;
    int y = -1;
    int unitId = 0;
    bool hasTarget = false;
};

class ArtList : public IconList {
public:
    ArtList(Control* theEngine, QWidget* parent);
    ~ArtList() override;

    // The unit's name, where it stands and " (+)" when it has plotted fire.
    void AddUnit(int x, int y, int unitId);
    // Lines and entries.
    void Clear();
    // None past the end.
    const ArtEntry* Entry(int line) const;
    int EntryCount() const { return static_cast<int>(entries_.size()); }
    // Some spotted enemy hex within the unit's greatest range may be fired at from (x, y).
    bool HasTargetInRange(const Counter& counter, int x, int y) const;
    bool IsItemGreyed(int index) const override;
    const Counter* ItemUnit(int index) const override;
    // Drops the lines whose unit is gone or may no longer fire; the others learn whether they have a
    // target. The selection stays inside the list.
    void Update();

private:
    Control* engine_;
    std::vector<ArtEntry> entries_;
};
