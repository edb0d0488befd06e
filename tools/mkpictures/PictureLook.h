#pragma once
// The look the manuals' pictures are drawn with: the map and its counters as the game shows them.
#include <QPoint>

class Control;
class Draw;
class GameSettings;

namespace pictures {

// Gives the view the look the options set: the symbols or icons of the units, their divisional markings,
// labels and 3D edges, the hex outlines, slopes, contours, areas, night shading and highlight, and the
// place names. With a fresh profile's options this is the look the game starts with.
void UseGameLook(Draw& view, const GameSettings& settings);
// The hex with the most counters, the first of them in column order: a picture of it shows a stack
// rather than a lone unit.
QPoint FullestHex(Control& engine);

} // namespace pictures
