#pragma once
// The units of a target stack, one line each, with icons: a line is greyed when its unit may not be
// chosen as the target (a firer may not fire at it; without firers, it is a helicopter in flight).
#include "Counter.h"
#include "IconList.h"

#include <string>
#include <vector>

class Control;

class TargetList : public IconList {
public:
    // The firers are 1-based stack positions of the firer hex; none for a list without firers.
    TargetList(Control& game, HexPair firer, const std::vector<int>& firers, HexPair target, QWidget* parent);
    ~TargetList() override;

    bool IsItemGreyed(int index) const override;
    const Counter* ItemUnit(int index) const override;
    // The first line that is not greyed; -1 when all are.
    int FirstChoosable() const;

private:
    std::vector<const Counter*> units_;
    std::vector<bool> greyed_;
};
