#pragma once
// Unit counters, stacks, highlights and markers; and the engine's answers to the ground layer's questions
// about damaged, wired, rubbled and dug-in hexes.
#include "MapCopy.h"

class ForcesDraw : public MapCopy {
public:
    explicit ForcesDraw(Control* engine, QWidget* parent = nullptr);
    ~ForcesDraw() override;

    bool HexsideWiredBridge(int x, int y, DirectionSet direction) const override;
    bool HexBridgeWired(int x, int y) const override;
    bool HexTrench(int x, int y) const override;
    bool HexRailOut(int x, int y) const override;
    bool BridgeDamaged(int x, int y, DirectionSet direction) const override;
    DirectionSet HexsideTankDitches(int x, int y) const override;
    DirectionSet HexsideFerries(int x, int y) const override;
    bool HexDamaged(int x, int y) const override;
    bool HexRubble(int x, int y) const override;

    // ---- Virtual operation added by this layer ----
    // The forces of a hex range.
    virtual void RegionDraw(QPainter& dc, int x0, int y0, int columns, int rows);

private:
    // The hex's state word; 0 for a hex the engine's grids do not hold.
    int Flags(int x, int y) const;
};
