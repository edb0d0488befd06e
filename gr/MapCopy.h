#pragma once
// Mouse input, view-mode changes, scrolling to a hex and the explosion and firing sheets.
#include "JumpMap.h"

class MapCopy : public JumpMap {
public:
    explicit MapCopy(Control* engine, QWidget* parent = nullptr);
    ~MapCopy() override;
};
