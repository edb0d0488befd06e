#pragma once
// Process-wide small tables and free functions: hex geometry, sides and nations, the title,
// texts, random draws, animation delays and the pause, the demolition hex, strings.
#include "Direction.h"

#include <string>
#include <vector>

// ---- Hex geometry ----

// Inline: sight lines and range searches ask it per hex. The column distance, plus the rows beyond the
// two diagonals that leave hex 1 toward column x2.
inline int HexDistance(int x1, int y1, int x2, int y2) {
    const int n = x2 > x1 ? x2 - x1 : x1 - x2;
    const int top = y1 - (n + (x1 & 1)) / 2;
    const int bottom = y1 + (n + 1 - (x1 & 1)) / 2;
    const int beyond = top - y2 > y2 - bottom ? top - y2 : y2 - bottom;
    return beyond > 0 ? n + beyond : n;
}
// Rows above (below) row y1 at which the 60-degree vertex lines of a hex in column x1 meet column x2.
inline int SectorRowsUp(int x1, int x2) {
    const int n = x2 > x1 ? x2 - x1 : x1 - x2;
    return n + (n + (x1 & 1)) / 2;
}
inline int SectorRowsDown(int x1, int x2) {
    const int n = x2 > x1 ? x2 - x1 : x1 - x2;
    return n + (n + 1 - (x1 & 1)) / 2;
}
// The direction, or the two directions on a vertex line (second = clockwise of first), of hex 2 from hex 1.
// Inline: a sight line asks it once per test, and the short lines spend much of their time on it.
inline void DirectionsTo(int x1, int y1, int x2, int y2, int& first, int& second) {
    using D = DirectionSet;
    if (x2 == x1) {
        first = y2 > y1 ? D::Down : y2 < y1 ? D::Up : D::None;
        second = first;
        return;
    }
    const bool right = x2 > x1;
    if (y2 == y1) {
        if ((x2 & 1) == (x1 & 1)) {
            first = right ? D::UpRight : D::DownLeft;
            second = right ? D::DownRight : D::UpLeft;
        } else {
            first = (x1 & 1) == 0 ? (right ? D::UpRight : D::UpLeft) : (right ? D::DownRight : D::DownLeft);
            second = first;
        }
    } else if (y2 < y1) {
        const int up = SectorRowsUp(x1, x2);
        if (y2 == y1 - up) {
            first = right ? D::Up : D::UpLeft;
            second = right ? D::UpRight : D::Up;
        } else {
            first = y2 < y1 - up ? D::Up : right ? D::UpRight : D::UpLeft;
            second = first;
        }
    } else {
        const int down = SectorRowsDown(x1, x2);
        if (y2 == y1 + down) {
            first = right ? D::DownRight : D::Down;
            second = right ? D::Down : D::DownLeft;
        } else {
            first = y2 > y1 + down ? D::Down : right ? D::DownRight : D::DownLeft;
            second = first;
        }
    }
}
bool InDirectionArc(int x1, int y1, int direction, int x2, int y2);
// The neighbour on a width x height map; false (outputs untouched) at the edge or for no single direction.
// Inline: the A/I's spreads ask it six times per hex.
inline bool NeighbourHex(int direction, int x, int y, int& nx, int& ny, int width, int height) {
    const int odd = x & 1;
    int tx = x;
    int ty = y;
    switch (direction) {
    case DirectionSet::Up:
        ty = y - 1;
        break;
    case DirectionSet::UpRight:
        tx = x + 1;
        ty = y - odd;
        break;
    case DirectionSet::DownRight:
        tx = x + 1;
        ty = y + 1 - odd;
        break;
    case DirectionSet::Down:
        ty = y + 1;
        break;
    case DirectionSet::DownLeft:
        tx = x - 1;
        ty = y + 1 - odd;
        break;
    case DirectionSet::UpLeft:
        tx = x - 1;
        ty = y - odd;
        break;
    default:
        return false;
    }
    if (tx < 0 || tx >= width || ty < 0 || ty >= height)
        return false;
    nx = tx;
    ny = ty;
    return true;
}
// Hex geometry in rows: a column's width (the square root of 3, halved).
constexpr double HexColumnWidth = 0.8660254037844386;
// Inline: a sight line works its line out once per test, and short lines spend much of their time there.
inline double HexCentreX(int x) {
    return x * HexColumnWidth;
}
inline double HexCentreY(int x, int y) {
    return (x & 1) == 0 ? y + 0.5 : y;
}
inline void LineThroughHexes(int x1, int y1, int x2, int y2, double& slope, double& intercept) {
    const double X1 = HexCentreX(x1);
    const double Y1 = HexCentreY(x1, y1);
    slope = (HexCentreY(x2, y2) - Y1) / (HexCentreX(x2) - X1);
    intercept = Y1 - slope * X1;
}
bool LineCrossesHexside(int direction, int x, int y, double slope, double intercept);
bool SegmentCrossesLine(double x1, double y1, double x2, double y2, double slope, double intercept);
bool IsBetween(double a, double v, double b);

// ---- Sides and nations ----

constexpr int NationCount = 59;

inline int OtherSide(int side) {
    return side == 0 ? 1 : side == 1 ? 0 : -1;
}
char SideLetter(int side);
const char* SideName(int side);
void SetSideName(int side, const char* name);
void SetSideNames(const char* side0, const char* side1);
bool SideNamesMissing();
// The era and every nation's side under it and the switchable side, kept by SetTitleEra and
// SetNationSide. Plain data read inline: the rules ask a counter's side and the era at every step
// a path search prices.
struct TitleSides {
    int era = 0;
    signed char nationSides[NationCount] = {};
};
extern TitleSides titleSides;

inline int SideOfNation(int nation) {
    if (nation >= 0 && nation < NationCount)
        return titleSides.nationSides[nation];
    return nation == -1 ? -1 : 1;
}
const char* NationName(int nation);
// The side taken by the switchable nations (Russian, Russian-Guards, Warsaw-Pact, NKVD).
void SetNationSide(int side);
void SetNationListB(const int* nations, int count);
bool InNationListB(int nation);

// ---- The title ----

// Era 1 modern, 2 First World War, other values the rest.
void SetTitleEra(int era);
int TitleEra();
inline bool IsModern() {
    return titleSides.era == 1;
}
inline bool IsWWI() {
    return titleSides.era == 2;
}

struct TitleRow {
    const char* stem; // the game program's name without ".exe"
    const char* displayTitle;
    int era;
    const char* side0Name;
    const char* side1Name;
    int switchableSide;
    int firstYear;
    int lastYear;
    const char* ruleDialog;
    int altTerrainSprites;
    int mapDrawFlag;
    int mapReaderFlag; // kept for the table's sake; the map reader does not depend on it
    int highestCondition;
    int defaultVisibility;
    int panelFlag;
};

int TitleCount();
// A row outside the table gives the first row.
const TitleRow& TitleTableRow(int row);
// The first row whose program (with or without ".exe") is in the working or home folder, else the
// row named by the running program; -1 when none fits.
int GameTitleIndex();
// GameTitleIndex, falling back to the first row with a WARNING when no row fits.
int RunningTitleIndex();
// Sets era, side names, the switchable side, the morale nation list and the map key from a row.
void ApplyTitle(int row);

// The key text of the map cipher and of map check sums; ApplyTitle sets it from the profile's
// "Install"/"MapKey", by default the title's display name. Empty until set.
const char* MapKeyString();
void SetMapKeyString(const char* key);

// ---- Texts ----

enum GroundCondition {
    ConditionNormal = 0,
    ConditionSoft = 1,
    ConditionMud = 2,
    ConditionSnow = 3,
    ConditionFrozen = 4
};

const char* ConditionName(int condition);
const char* MonthName(int month);
// Rounded strength: 7, 5X, 3XX, 1XXX.
std::string StrengthText(int strength);
std::string MaskedStrength(int strength, bool known);
std::string AtHexText(int x, int y);

// ---- Random draws ----

// 1..n from the global source.
int RandomInt(int n);
unsigned GetRandomSeed();
void SetRandomSeed(unsigned seed);

// ---- Delays and the pause ----

namespace qx {
extern int _delay;           // ms per animation step in normal play
extern int _delay_isai;      // for a side played by the A/I
extern int _delay_in_replay; // in replays
extern bool _in_pause;
extern bool _in_replay;
extern bool _isai[2];
} // namespace qx

int Delay(int side);
void SetDelay(int side, int delay);
// Keeps the windows alive for the given time through the programs' event pump; ends early when the pause
// is lifted meanwhile (the programs lift it on a key press or a mouse click).
void PauseWait(int milliseconds);

// ---- The demolition hex ----

struct HexPoint {
    int x;
    int y;
};

namespace qx {
extern HexPoint _demolition; // (-1, -1) when none
extern std::string _demodesc;
} // namespace qx

void ClearHexMessage(bool clearText);

// ---- Strings ----

std::vector<std::string> SplitString(const std::string& text, char delimiter);
// '*' any run of characters, '?' any one character; case-sensitive.
bool WildcardMatch(const char* pattern, const char* name);
