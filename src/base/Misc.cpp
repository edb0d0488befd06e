/*
 * Holds shared rules and settings of the game: which side a nation fights on, the delays and the
 * pause, the geometry of hex sides and arcs, title lookup and small text helpers. ApplyTitle
 * pushes one title row through the setters into titleSides and the private state behind State(),
 * where the getters find it. SetTitleEra and SetNationSide each rebuild the nation table, so it
 * follows both values in whichever order they are set. The line tests work from per-column side
 * tables, computed once for the tabled columns and on demand for the others.
 */
#include "Misc.h"

#include "Auxiliary.h"
#include "Direction.h"
#include "HexSides.h"
#include "Logging.h"
#include "Profile.h"
#include "Random.h"
#include "WaitClock.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>

namespace qx {
// DelaySlot picks one of these three for reading and writing: ordinary play, a side marked in
// _isai, or a replay.
int _delay = 1024;
int _delay_isai = 1024;
int _delay_in_replay = 1024;
// While this is set, Delay does not return.
bool _in_pause = false;
bool _in_replay = false;
bool _isai[2] = {false, false};
// Column and row -1 stand for no hex; ClearHexMessage puts them back.
HexPoint _demolition = {-1, -1};
std::string _demodesc;
} // namespace qx

namespace {

constexpr double HalfSide = HexHalfSide;
constexpr double Radius = HexRadius;

// The segment from (x1, y1) to x2 along slope s against the line: where they meet, compared in
// single precision with the segment's ends.
bool CrossesWithSlope(double x1, double y1, double x2, double s, double slope, double intercept) {
    // A parallel line never counts as crossing, even when it lies on the side; this also keeps the
    // division below away from zero.
    if (s == slope)
        return false;
    // Equates both lines and solves for x. A side from (0, 0) to x 2 with slope 0.5 and a line y =
    // 0.5 give (0.5 - 0) / (0.5 - 0) = 1, which lies between 0 and 2.
    const double xi = (intercept - (y1 - s * x1)) / (s - slope);
    return IsBetween(x1, xi, x2);
}

// The slopes of the slanted sides of a column's hexes, as the segment test works them out from the
// corners. The corners' rise is exactly half a row; the widths of the sides differ between columns in
// their last bits, so each column keeps its own. Up Right has the right slope and Down Right its
// negation, Down Left the left slope and Up Left its negation.
struct SideSlopes {
    double right = 0;
    double left = 0;
};

SideSlopes SideSlopesFor(int x) {
    const double cx = HexCentreX(x);
    // Don't shorten the widths to Radius - HalfSide: adding cx first rounds differently in each
    // column, and those last bits have to match the corners.
    return SideSlopes{0.5 / ((cx + Radius) - (cx + HalfSide)), 0.5 / ((cx - HalfSide) - (cx - Radius))};
}

// The last two values are the bounds within which a double rounds to a float between the side's
// ends, so one comparison in double can stand in for the one in single precision. They lie halfway
// to the next float outside: for an end at 1.0 the lower bound is 1 - 2^-25, and anything above it
// rounds to at least 1.0.
HexSide MakeSide(double x1, double dy, double x2, double s) {
    const float a = std::min(static_cast<float>(x1), static_cast<float>(x2));
    const float b = std::max(static_cast<float>(x1), static_cast<float>(x2));
    const float below = std::nextafter(a, -std::numeric_limits<float>::infinity());
    const float above = std::nextafter(b, std::numeric_limits<float>::infinity());
    // Two neighbouring floats add up exactly in double precision.
    return HexSide{x1, dy, x2, s, (double{below} + double{a}) / 2, (double{b} + double{above}) / 2};
}

// The sides in the order of the direction bits, Up first.
ColumnSides ColumnSidesFor(int x) {
    const double cx = HexCentreX(x);
    const SideSlopes slopes = SideSlopesFor(x);
    // The corners run round the hex, each side starting where the one before it ends, with y
    // growing downwards. Down has slope -0.0 because a zero rise over a negative run gives just
    // that, the value SegmentCrossesLine would compute.
    return ColumnSides{MakeSide(cx - HalfSide, -0.5, cx + HalfSide, 0.0),
                       MakeSide(cx + HalfSide, -0.5, cx + Radius, slopes.right),
                       MakeSide(cx + Radius, 0.0, cx + HalfSide, -slopes.right),
                       MakeSide(cx + HalfSide, 0.5, cx - HalfSide, -0.0),
                       MakeSide(cx - HalfSide, 0.5, cx - Radius, slopes.left),
                       MakeSide(cx - Radius, 0.0, cx - HalfSide, -slopes.left)};
}

// Settings that change with the title. The switchable side is kept here because SetTitleEra needs
// it again to refill the nation table.
struct SideState {
    std::string names[2] = {"Allied", "Axis"};
    bool namesMissing = false;
    int switchableSide = 0;
    std::vector<int> moraleNations;
    std::string mapKey;
};

// Indexes into NationNames, so a nation inserted there in the middle would shift their meaning.
constexpr int SideZeroNations[] = {7,  8,  9,  10, 11, 13, 14, 15, 16, 17, 18, 21, 22, 23,
                                   24, 26, 28, 32, 34, 37, 40, 41, 43, 48, 51, 52, 55, 56};

constexpr bool IsSideZeroNation(int nation) {
    return std::find(std::begin(SideZeroNations), std::end(SideZeroNations), nation) !=
           std::end(SideZeroNations);
}

// The switchable nations follow the title; two of them only in the modern era.
constexpr int SideOfNationBySearch(int era, int switchableSide, int nation) {
    // The order of the tests matters little, as no number is in two groups; whatever is left falls
    // to side 1. With era 1 and switchable side 1, nation 6 (Polish) goes to side 1; in another
    // era it goes to 0.
    if (IsSideZeroNation(nation))
        return 0;
    if (nation == 5 || nation == 20 || nation == 38 || nation == 50)
        return switchableSide;
    if (nation == 6 || nation == 39)
        return era == 1 ? switchableSide : 0;
    return 1;
}

// Must run after each change of the era or the switchable side, as the table stores results and
// not the rule.
constexpr void FillNationSides(TitleSides& sides, int switchableSide) {
    for (int nation = 0; nation < NationCount; ++nation) {
        sides.nationSides[static_cast<size_t>(nation)] =
            static_cast<signed char>(SideOfNationBySearch(sides.era, switchableSide, nation));
    }
}

// The switchable side 0 here agrees with the starting value in SideState.
constexpr TitleSides DefaultTitleSides() {
    TitleSides sides;
    FillNationSides(sides, 0);
    return sides;
}

// Built on first use, so code that runs during static initialisation can call it too.
SideState& State() {
    static SideState state;
    return state;
}

// Only the running title's row; the programs of the other titles are not part of this family build.
const TitleRow Titles[] = {
    {"morvane", "Morvane", 2, "Allied Powers", "Central Powers", 0, 1914, 1918, "RuleDialogOld", 0, 0, 1, 4,
     5, 0},
};

// The position is the nation number used by the side rules and the morale list; keep the order.
const char* const NationNames[NationCount] = {
    "German",
    "Italian",
    "Rumanian",
    "Hungarian",
    "Finnish",
    "Russian",
    "Polish",
    "Norwegian",
    "British",
    "French",
    "Netherland",
    "Belgian",
    "French-Vichy",
    "Greecian",
    "Yugoslavian",
    "American",
    "Italian-Allied",
    "Rumanian-Allied",
    "French-Free",
    "German-SS",
    "Russian-Guards",
    "American-Airborne",
    "British-Airborne",
    "Canadian",
    "Commonwealth",
    "Egyptian",
    "Israeli",
    "Iraqi",
    "Kuwaiti",
    "Republican-Guard",
    "Syrian",
    "Jordanian",
    "West-German",
    "East-German",
    "South-Korean",
    "North-Korean",
    "Luftwaffe",
    "NATO",
    "Warsaw-Pact",
    "Czechoslovakia",
    "Austria",
    "Denmark",
    "Chinese",
    "Taiwan",
    "Iranian",
    "Iranian Guard",
    "Austro-Hungarian",
    "Japanese",
    "American-Marine",
    "Slovakian",
    "NKVD",
    "South-Vietnamese",
    "Vietnam-Marines",
    "North Vietnamese",
    "Iranian Basij",
    "Serbian",
    "Montenegrin",
    "Bulgarian",
    "Ottoman",
};

// Masking also gives 1 for negative odd columns, where % would give -1.
int Parity(int x) {
    return x & 1;
}

// The rows where the hex lines from hex (x1, y1) towards the upper and the lower diagonals meet column x2.
int DiagonalTop(int x1, int y1, int x2) {
    // Integer division together with the parity accounts for odd columns standing half a row
    // higher. From (4, 10) column 5 is met at rows 10 and 11, from (5, 10) column 6 at rows 9 and
    // 10.
    return y1 - (std::abs(x2 - x1) + Parity(x1)) / 2;
}
int DiagonalBottom(int x1, int y1, int x2) {
    return y1 + (std::abs(x2 - x1) + 1 - Parity(x1)) / 2;
}

const char* FlagText(bool flag) {
    return flag ? "true" : "false";
}

// The slot that Delay reads for the side.
int& DelaySlot(int side) {
    if (qx::_in_replay || side == -1)
        return qx::_delay_in_replay;
    if ((side == 0 || side == 1) && qx::_isai[side])
        return qx::_delay_isai;
    return qx::_delay;
}

void LogDelays(int side) {
    if (qx::_loglevel < 2)
        return;
    // The range is checked before indexing, since side may be -1.
    const bool isai = side == 0 || side == 1 ? qx::_isai[side] : false;
    LOG_AT(LOG_ENGINE, false, DEBUG, 0, "SetDelay",
           "in %s(), side %d, _isai %s, _in_replay %s, delay %d, _delay %d, _delay_isai %d, _delay_in_replay "
           "%d, "
           "_in_pause %s",
           "SetDelay", side, FlagText(isai), FlagText(qx::_in_replay), DelaySlot(side), qx::_delay,
           qx::_delay_isai, qx::_delay_in_replay, FlagText(qx::_in_pause));
}

} // namespace

// Filled at compile time, so lookups made before ApplyTitle already find a complete table.
constinit TitleSides titleSides = DefaultTitleSides();

void ApplyTitle(int row) {
    TRACE_OP(1, "ApplyTitle");
    // A row out of range falls back to the first title.
    const TitleRow& title = TitleTableRow(row);
    SetTitleEra(title.era);
    SetSideNames(title.side0Name, title.side1Name);
    SetNationSide(title.switchableSide);
    static const int moraleNations[] = {5, 46}; // Russian, Austro-Hungarian
    SetNationListB(moraleNations, 2);
    SetMapKeyString(qx::Profile().GetString("Install", "MapKey", title.displayTitle).c_str());
}

std::string AtHexText(int x, int y) {
    TRACE_OP(4, "AtHexText");
    return " at (" + std::to_string(x) + "," + std::to_string(y) + ")";
}

void ClearHexMessage(bool clearText) {
    TRACE_OP(2, "ClearHexMessage");
    qx::_demolition = {-1, -1};
    if (clearText)
        qx::_demodesc.clear();
}

const char* ConditionName(int condition) {
    TRACE_OP(4, "ConditionName");
    switch (condition) {
    case ConditionSoft:
        return "Soft Conditions";
    case ConditionMud:
        return "Mud Conditions";
    case ConditionSnow:
        return "Snow Conditions";
    case ConditionFrozen:
        return "Frozen Conditions";
    default:
        return "Normal Conditions";
    }
}

int Delay(int side) {
    TRACE_OP(2, "Delay");
    // PauseWait returns early once the pause ends. The slot is read only afterwards, so a delay
    // changed during the pause takes effect. The caller gets the value and does the waiting
    // itself.
    while (qx::_in_pause)
        PauseWait(512);
    return DelaySlot(side);
}

// Tries side at, then its two neighbours, and returns the position in that order, not the side: 0,
// 1 or 2, or 3 when none is crossed. For at = 0 the sides tried are 0, 1 and 5. at must be from 0
// to 5.
int FirstCrossedSideBySides(int x, double centre, int at, double slope, double intercept) {
    const ColumnSides* tabled = TabledColumnSides(x);
    const ColumnSides sides = tabled ? *tabled : ColumnSidesFor(x);
    const int order[3] = {at, (at + 1) % 6, (at + 5) % 6};
    int crossing = 0;
    while (crossing < 3) {
        const HexSide& side = sides[static_cast<size_t>(order[crossing])];
        if (CrossesSide(side, centre + side.dy, slope, intercept))
            break;
        ++crossing;
    }
    return crossing;
}

int GameTitleIndex() {
    TRACE_OP(1, "GameTitleIndex");
    // Files are tried for all rows first; the name of the running program counts only when no file
    // was found.
    for (int row = 0; row < TitleCount(); ++row) {
        const std::string stem = Titles[row].stem;
        if (FileExists((stem + ".exe").c_str()) || FileExists(stem.c_str()))
            return row;
    }
    for (int row = 0; row < TitleCount(); ++row) {
        if (std::strcmp(Titles[row].stem, ProgramName()) == 0)
            return row;
    }
    return -1;
}

unsigned GetRandomSeed() {
    TRACE_OP(1, "GetRandomSeed");
    return GlobalRandom().Seed();
}

// Each arc spans two sixths of the circle, borders included, so neighbouring arcs overlap. From
// (4, 10) the diagonals meet column 6 at rows 9 and 11, and hex (6, 9) is in the arcs Up, UpRight
// and DownRight. The starting hex itself is in all six.
bool InDirectionArc(int x1, int y1, int direction, int x2, int y2) {
    const int top = DiagonalTop(x1, y1, x2);
    const int bottom = DiagonalBottom(x1, y1, x2);
    switch (direction) {
    case DirectionSet::Up:
        return y2 <= top;
    case DirectionSet::UpRight:
        return x2 >= x1 && y2 <= bottom;
    case DirectionSet::DownRight:
        return x2 >= x1 && y2 >= top;
    case DirectionSet::Down:
        return y2 >= bottom;
    case DirectionSet::DownLeft:
        return x2 <= x1 && y2 >= top;
    case DirectionSet::UpLeft:
        return x2 <= x1 && y2 <= bottom;
    default:
        return false;
    }
}

bool InNationListB(int nation) {
    TRACE_OP(4, "InNationListB");
    const auto& nations = State().moraleNations;
    return std::find(nations.begin(), nations.end(), nation) != nations.end();
}

bool IsBetween(double a, double v, double b) {
    // Rounding to float first forgives tiny errors: 1.00000001 becomes 1 and still lies between 0
    // and 1. The ends count as inside and may come in either order; a NaN is never between.
    const float fa = static_cast<float>(a);
    const float fv = static_cast<float>(v);
    const float fb = static_cast<float>(b);
    return (fa <= fv && fv <= fb) || (fb <= fv && fv <= fa);
}

bool LineCrossesHexside(int direction, int x, int y, double slope, double intercept) {
    const int index = std::countr_zero(static_cast<unsigned>(direction));
    // Accepts exactly one of the six direction bits. 8 gives index 3, Down; 12 has two bits, gives
    // index 2 and fails because 1 << 2 is 4. Testing for zero first keeps the shift below 32.
    if (direction <= 0 || direction != 1 << index || index >= 6)
        return false;
    const double cy = HexCentreY(x, y);
    if (const ColumnSides* tabled = TabledColumnSides(x)) {
        const HexSide& side = (*tabled)[static_cast<size_t>(index)];
        return CrossesSide(side, cy + side.dy, slope, intercept);
    }
    const HexSide side = ColumnSidesFor(x)[static_cast<size_t>(index)];
    return CrossesSide(side, cy + side.dy, slope, intercept);
}

// The pointer holds only until the next SetMapKeyString.
const char* MapKeyString() {
    return State().mapKey.c_str();
}

// An unknown strength shows just its number of digits, with four as the maximum: 57 gives XX, and
// 12000 gives XXXX.
std::string MaskedStrength(int strength, bool known) {
    TRACE_OP(1, "MaskedStrength");
    if (known)
        return StrengthText(strength);
    if (strength < 10)
        return "X";
    if (strength < 100)
        return "XX";
    if (strength < 1000)
        return "XXX";
    return "XXXX";
}

const char* MonthName(int month) {
    TRACE_OP(4, "MonthName");
    static const char* const names[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
    // Months count from 1; other numbers give an empty string, not null.
    return month >= 1 && month <= 12 ? names[month - 1] : "";
}

const char* NationName(int nation) {
    TRACE_OP(4, "NationName");
    return nation >= 0 && nation < NationCount ? NationNames[nation] : "Unknown";
}

void PauseWait(int milliseconds) {
    TRACE_OP(4, "PauseWait");
    using Duration = qx::WaitClock::Duration;
    qx::WaitClock& clock = qx::TheWaitClock();
    // Remembered at the start: only a wait begun during a pause is cut short when the pause ends,
    // while others run their full time.
    const bool paused = qx::_in_pause;
    const Duration end = clock.Now() + Duration(milliseconds);
    for (Duration now = clock.Now(); now < end; now = clock.Now()) {
        PumpMessages();
        if (paused && !qx::_in_pause)
            return;
        // Short slices keep messages flowing during a long wait, and the last one is cut so as not
        // to pass the end.
        clock.Sleep(std::min(end - now, Duration(10)));
    }
}

int RandomInt(int n) {
    TRACE_OP(4, "RandomInt");
    // The product is cut to a whole number, so with n = 6 a random number of 0.99 gives 5.94, then
    // 5, then 6. As long as RandomNumber stays below 1, the result runs from 1 to n.
    return 1 + static_cast<int>(RandomNumber() * n);
}

int RunningTitleIndex() {
    TRACE_OP(1, "RunningTitleIndex");
    // Unlike GameTitleIndex this never returns -1, so the result can index the title table
    // directly.
    const int row = GameTitleIndex();
    if (row >= 0)
        return row;
    LOG_AT(LOG_ERROR, false, WARNING, 0, "RunningTitleIndex",
           "in %s(), no title's program found in the home folder, playing %s", "RunningTitleIndex",
           Titles[0].displayTitle);
    return 0;
}

// No hex side is vertical, so x1 and x2 always differ.
bool SegmentCrossesLine(double x1, double y1, double x2, double y2, double slope, double intercept) {
    return CrossesWithSlope(x1, y1, x2, (y2 - y1) / (x2 - x1), slope, intercept);
}

void SetDelay(int side, int delay) {
    TRACE_OP(2, "SetDelay");
    // Logged before and after, so the log shows both the old and the new value.
    LogDelays(side);
    DelaySlot(side) = delay;
    LogDelays(side);
}

void SetMapKeyString(const char* key) {
    State().mapKey = key ? key : "";
}

void SetNationListB(const int* nations, int count) {
    TRACE_OP(1, "SetNationListB");
    // Replaces the former list with a copy; a negative count counts as zero and empties it.
    State().moraleNations.assign(nations, nations + std::max(count, 0));
}

void SetNationSide(int side) {
    TRACE_OP(1, "SetNationSide");
    State().switchableSide = side;
    FillNationSides(titleSides, side);
}

void SetRandomSeed(unsigned seed) {
    TRACE_OP(1, "SetRandomSeed");
    GlobalRandom().SetSeed(seed);
}

void SetSideName(int side, const char* name) {
    TRACE_OP(1, "SetSideName");
    if (side != 0 && side != 1)
        return;
    // A null name is stored as an empty one. The missing mark stays set even if a proper name
    // follows.
    State().names[side] = name ? name : "";
    if (State().names[side].empty())
        State().namesMissing = true;
}

void SetSideNames(const char* side0, const char* side1) {
    TRACE_OP(1, "SetSideNames");
    SetSideName(0, side0);
    SetSideName(1, side1);
}

void SetTitleEra(int era) {
    titleSides.era = era;
    FillNationSides(titleSides, State().switchableSide);
}

char SideLetter(int side) {
    TRACE_OP(1, "SideLetter");
    return side == 0 ? 'A' : side == 1 ? 'B' : 'X';
}

const char* SideName(int side) {
    // The pointer into the stored name holds only until that side is named again.
    return side == 0 || side == 1 ? State().names[side].c_str() : "Unknown";
}

bool SideNamesMissing() {
    TRACE_OP(1, "SideNamesMissing");
    return State().namesMissing;
}

std::vector<std::string> SplitString(const std::string& text, char delimiter) {
    TRACE_OP(1, "SplitString");
    std::vector<std::string> pieces;
    std::istringstream in(text);
    // Empty pieces between delimiters are kept, but none is added after a final one: with a comma,
    // "a,,b" gives three pieces, "a," gives one and an empty text none.
    for (std::string piece; std::getline(in, piece, delimiter);)
        pieces.push_back(piece);
    return pieces;
}

// Keeps the leading digits and cuts the rest without rounding: 9 stays 9, 57 gives 5X, 450 gives
// 4XX and 12999 gives 12XXX.
std::string StrengthText(int strength) {
    TRACE_OP(1, "StrengthText");
    char text[32];
    if (strength < 10)
        std::snprintf(text, sizeof text, "%d", strength);
    else if (strength < 100)
        std::snprintf(text, sizeof text, "%dX", strength / 10);
    else if (strength < 1000)
        std::snprintf(text, sizeof text, "%dXX", strength / 100);
    else
        std::snprintf(text, sizeof text, "%dXXX", strength / 1000);
    return text;
}

const ColumnSides* TabledColumnSides(int x) {
    // Made on the first call and never changed, so the pointers handed out stay valid. Null tells
    // the caller to compute the column with ColumnSidesFor, which also filled this table.
    static const std::vector<ColumnSides> columns = [] {
        std::vector<ColumnSides> made;
        for (int column = 0; column < TabledColumns; ++column)
            made.push_back(ColumnSidesFor(column));
        return made;
    }();
    return x >= 0 && x < TabledColumns ? &columns[static_cast<size_t>(x)] : nullptr;
}

int TitleCount() {
    return static_cast<int>(std::size(Titles));
}

int TitleEra() {
    return titleSides.era;
}

const TitleRow& TitleTableRow(int row) {
    return Titles[row >= 0 && row < TitleCount() ? row : 0];
}

// Matches left to right, going back only to the last '*' seen: no recursion, linear in practice.
bool WildcardMatch(const char* pattern, const char* name) {
    TRACE_OP(1, "WildcardMatch");
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        // Tested before the literal comparison, so a '*' in the pattern is a wildcard even where
        // the name has a '*' too. It starts out matching nothing.
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || *pattern == *name) {
            ++pattern;
            ++name;
        } else if (star) {
            // Lets the last star take one more character and tries again from there. For "*ab" and
            // "aab", b fails against the second a, the star takes the first a, and "ab" then
            // matches.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up; stars left over can match nothing, but other characters left in the
    // pattern make it fail.
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}
