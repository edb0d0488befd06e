#pragma once
// Counters in the 3D views and the choice within a stack.
#include "ForcesDraw.h"

#include <array>

class ZoomDraw : public ForcesDraw {
public:
    static constexpr int SelectionMarks = 8;

    explicit ZoomDraw(Control* engine, QWidget* parent = nullptr);
    ~ZoomDraw() override;

    // Clears the selection marks first.
    void SetCurrentHex(int x, int y) override;

    // ---- Stack selection; positions from 0, those beyond the marks ignored ----
    void ClearSelection();
    bool IsSelected(int position) const;
    // Marks the positions, then makes the hex current through the most derived layer.
    virtual void SelectUnitsAt(int x, int y, const int* positions, int count);
    void SetSelection(const int* positions, int count);

protected:
    void MarkSelection(const int* positions, int count);

    std::array<bool, SelectionMarks> selection{};
    bool unitBasesShown = true;
    bool counters3D = true;
};
