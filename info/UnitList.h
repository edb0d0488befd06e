#pragma once
// The units of one hex as an icon list: item i stands for the (i + 1)-th counter of the hex's stack.
#include "IconList.h"

class UnitList : public IconList {
public:
    explicit UnitList(const Control* engine, QWidget* parent = nullptr);

    int HexX() const { return hexX; }
    int HexY() const { return hexY; }
    // None for a hex off the map or an index past the stack.
    const Counter* ItemUnit(int index) const override;
    // The owning dialog names the hex whose stack the items are.
    void SetHex(int x, int y);

private:
    int hexX = -1;
    int hexY = -1;
};
