#pragma once
// The map view the programs create: shading overlays, A/I orders, arrows and marks over everything below.
#include "AnimateDraw.h"

class Draw : public AnimateDraw {
public:
    explicit Draw(Control* engine, QWidget* parent = nullptr);
    ~Draw() override;
};
