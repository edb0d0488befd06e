#pragma once
// The rules of the Hexes menu, apart from any window: what a click in a placement mode paints on a hex
// or clears from it, which marks a toggle may set on a hex, and which hexsides the wired-bridge and ferry
// dialogs offer. The menu layer reads the keys and the hot spot, calls these and draws what changed.
#include "Counter.h"
#include "Direction.h"

#include <vector>

class Count;
class Units;

namespace edit::hexrules {

// The modifier keys at the moment of the click or command.
struct Keys {
    bool shift = false;
    bool ctrl = false;
};

// A placement command of the Hexes menu and the mode it selects: a hex flag value (Units.h), the mines
// mode 0xF0 standing for the mine levels and obstacles.
struct PlacementCommand {
    int id;
    int mode;
};
inline constexpr PlacementCommand PlacementCommands[] = {
    {504, 0x1},       {505, 0x2}, {506, 0xF0}, {507, 0x20000},  {508, 0x1000000},
    {509, 0x2000000}, {510, 0x8}, {511, 0x4},  {512, 0x200000}, {513, 0x8000},
};
inline constexpr int MinesMode = 0xF0;
inline constexpr int ImpassableMode = 0x8000;
// The radius of the disc that Ctrl paints or clears in the impassable mode.
inline constexpr int ImpassableRadius = 10;

bool IsFortificationMode(int mode);
bool IsContaminationMode(int mode);

// A hex's flags after a left click in the mode on it (for the impassable mode, on each hex it reaches):
// a fortification replaces every fortification, mine level and obstacle and clears penetrated; mines
// step none, obstacles, x 1, x 2, x 3 and stay there, clearing fortifications; a contamination
// replaces the other two. Mode 0 changes nothing.
int Painted(int flags, int mode);
// A hex's flags after a right click in the mode: a fortification goes with the vacated mark; mines step
// back x 3, x 2, x 1, none (penetrated going with x 1) and obstacles go at once; any contamination mode
// clears all three.
int Cleared(int flags, int mode);

// The hexes a click reaches: the hex; in the impassable mode with Shift also its neighbours on the map,
// else with Ctrl every hex within the radius.
std::vector<HexPair> Reach(const Units& engine, int mode, int x, int y, Keys keys);

// What a click changed: the hexes to draw again, and whether the whole map must be drawn (Ctrl in the
// impassable mode) or must be in a 3D view (fortifications and impassable hexes stand out of the map).
struct Change {
    std::vector<HexPair> hexes;
    bool wholeMap = false;
    bool wholeMapIn3D = false;
};
// Applies Painted or Cleared to every hex the click reaches. Mode 0 changes nothing and reaches no hex.
Change Paint(Units& engine, int mode, int x, int y, Keys keys);
Change Clear(Units& engine, int mode, int x, int y, Keys keys);

// The mark toggles of the Hexes menu on the hot spot.
enum class Redraw { HotSpot, WholeMap, WholeMapAndHotSpot };
struct ToggleCommand {
    int id;
    Redraw redraw;
};
inline constexpr ToggleCommand ToggleCommands[] = {
    {514, Redraw::WholeMapAndHotSpot},
    {515, Redraw::HotSpot},
    {516, Redraw::HotSpot},
    {517, Redraw::WholeMap},
    {519, Redraw::WholeMapAndHotSpot},
    {521, Redraw::WholeMapAndHotSpot},
    {524, Redraw::WholeMapAndHotSpot},
};
// Applies the toggle of the command to the hex; false, with nothing changed, when its rule refuses:
// rubble (514) cycles none, rubble, rubble with its second level, in built-up hexes only; vacated (515)
// needs a fortification; penetrated (516) mines or obstacles; rail damage (517) a rail line; full-hex
// bridge or ferry damage (519) a water hex crossed by a road, rail or trail, and it clears the wired
// full-hex bridge; a wired full-hex bridge (521) a road or rail crossing, and it clears the damage;
// congestion (524) toggles anywhere. Clearing a set mark is always allowed.
bool Toggle(Count& engine, int id, int x, int y);

// The sides of the hex the wired-bridge dialog offers: those carrying a light, medium or heavy bridge.
DirectionSet WiredBridgeSides(const Units& engine, int x, int y);
// The sides of the hex the ferry dialog offers: not a bridge side, and a river or canal side unless the
// neighbour lies off the map.
DirectionSet FerrySides(const Count& engine, int x, int y);

} // namespace edit::hexrules
