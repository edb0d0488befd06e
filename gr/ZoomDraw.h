#pragma once
// Counters in the 3D views and the choice within a stack.
#include "ForcesDraw.h"

class ZoomDraw : public ForcesDraw {
public:
    explicit ZoomDraw(Control* engine, QWidget* parent = nullptr);
    ~ZoomDraw() override;
};
