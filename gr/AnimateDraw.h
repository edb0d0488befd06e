#pragma once
// Animations of moves and fire.
#include "ZoomDraw.h"

class AnimateDraw : public ZoomDraw {
public:
    explicit AnimateDraw(Control* engine, QWidget* parent = nullptr);
    ~AnimateDraw() override;
};
