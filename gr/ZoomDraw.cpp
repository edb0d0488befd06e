#include "ZoomDraw.h"

#include "Logging.h"

ZoomDraw::ZoomDraw(Control* engine_, QWidget* parent) : ForcesDraw(engine_, parent) {
    TRACE_OP(1, "ZoomDraw::ZoomDraw");
}

ZoomDraw::~ZoomDraw() = default;

void ZoomDraw::ClearSelection() {
    TRACE_OP(2, "ZoomDraw::ClearSelection");
    selection.fill(false);
}

bool ZoomDraw::IsSelected(int position) const {
    return position >= 0 && position < SelectionMarks && selection[static_cast<size_t>(position)];
}

// Marks beyond the eight positions are ignored.
void ZoomDraw::MarkSelection(const int* positions, int count) {
    TRACE_OP(2, "ZoomDraw::MarkSelection");
    selection.fill(false);
    for (int i = 0; i < count; ++i) {
        if (positions[i] >= 0 && positions[i] < SelectionMarks)
            selection[static_cast<size_t>(positions[i])] = true;
    }
}

void ZoomDraw::SelectUnitsAt(int x, int y, const int* positions, int count) {
    TRACE_OP(1, "ZoomDraw::SelectUnitsAt");
    // Through the most derived layer, whose overlay may depend on the current hex. Making the hex
    // current clears the marks, so they are set afterwards and the hex shown again with them.
    SetCurrentHex(x, y);
    MarkSelection(positions, count);
    if (Is3D() && unitBasesShown)
        RedrawHex(currentX, currentY);
}

void ZoomDraw::SetCurrentHex(int x, int y) {
    TRACE_OP(2, "ZoomDraw::SetCurrentHex");
    ClearSelection();
    ForcesDraw::SetCurrentHex(x, y);
}

void ZoomDraw::SetSelection(const int* positions, int count) {
    TRACE_OP(1, "ZoomDraw::SetSelection");
    MarkSelection(positions, count);
    if (Is3D() && unitBasesShown)
        RedrawHex(currentX, currentY);
}
