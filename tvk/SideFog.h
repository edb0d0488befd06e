#pragma once
// Whether the Info menu's lists, trees and labels leave a side out: the A/I's fog of war over it. No
// side (-1, as an objective without a nation has), or a number that names no side, hides nothing.
#include "Control.h"

inline bool SideUnderFog(const ::Control& engine, int side) {
    return (side == 0 || side == 1) && engine.IsAIFogOfWar(side);
}
