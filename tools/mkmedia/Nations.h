#pragma once
// Nation colours and the per-nation pictures: counter boxes, 3D bases and slabs, unit boxes, flags and
// the unit pictures of the shipped orders of battle.
#include "Media.h"

#include <string>
#include <vector>

QColor NationColour(int nation);
QColor NationAccent(int nation);
// The panel's unit boxes (both halves) and their backs.
QImage UnitboxPicture(int nation, bool back);
QImage FlagPicture(int nation);

struct UnitPicture {
    int nation;
    std::string path; // relative to the home folder, as the panel looks it up
    int type, mobility;
};
// Draws one unit picture (transparent background keyed by pixel (0, 0)).
QImage UnitPictureImage(const UnitPicture& unit);
