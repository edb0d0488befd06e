/*
 * Turns a counter into the number of the sheet cell that pictures it. Three tables built at
 * compile time hold a row for each unit type, and a row is searched by the unit's mobility, with a
 * list of its own for travel mode. An exported function returns 0 for a counter without a unit;
 * otherwise a base function settles special cases such as naval units before it turns to its
 * table. The exported function then adds the offset for the sheet or the side.
 */
#include "SymbolTables.h"

#include "CompoundItem.h"
#include "Counter.h"
#include "Item.h"
#include "Logging.h"
#include "Misc.h"
#include "UnitItem.h"

#include <array>

namespace {

// Marks both the end of an entry list and a failed lookup, so no entry may use it as its mobility
// or as its value.
constexpr int None = -1;

struct Entry {
    int mobility;
    int value;
};

// A row of a table: the value for the mobilities it does not name, the named mobilities, and the
// mobilities a counter in travel mode takes instead.
struct Row {
    int other;
    std::array<Entry, 10> byMobility;
    // Read in travel mode, before byMobility; a mobility absent here falls through to byMobility
    // and then to other.
    std::array<Entry, 10> inTravel;
};

// Closes a list shorter than ten. The places after it are filled with zeros, and without it Lookup
// would go on to compare them as entries for mobility 0.
constexpr Entry End{None, None};

// The first match wins, so a mobility listed twice would keep its first value. Gives None when the
// list is closed or all ten places are passed.
constexpr int Lookup(const std::array<Entry, 10>& entries, int mobility) {
    for (const Entry& entry : entries) {
        if (entry.mobility == None)
            break;
        if (entry.mobility == mobility)
            return entry.value;
    }
    return None;
}

// The mobility's value in the row: the travel column first when it applies.
constexpr int RowValue(const Row& row, int mobility, bool travel) {
    // In Icons a TypeART unit with MobilityMOT gives 16 in travel mode, from GunTravel, and
    // otherwise 22, the row's other. With MobilityTRK it gives 23 in both cases, since byMobility
    // names it and GunTravel does not.
    if (travel) {
        const int value = Lookup(row.inTravel, mobility);
        if (value != None)
            return value;
    }
    const int value = Lookup(row.byMobility, mobility);
    return value != None ? value : row.other;
}

// Rows by unit type; a row with other None is a type the table does not picture by itself.
using Table = std::array<Row, UnitTypeCount>;

constexpr Row Plain(int value) {
    return {value, {End}, {End}};
}

// ---- Symbols; the small sheet's own values in a second table where they differ ----

constexpr Table Symbols = [] {
    Table t{};
    // Types without an assignment below keep 0. TypeHQ is one of them: SymbolBase takes its number
    // from HeadquartersBase and does not reach the table.
    for (Row& row : t)
        row = Plain(0);
    // All ten places are taken, so there is no End and Lookup stops at the end of the array. One
    // more mobility would need longer arrays in Row, Lookup and the shared travel lists.
    t[TypeINF] = {11,
                  {{{MobilitySKI, 12},
                    {MobilityBI, 13},
                    {MobilityMNT, 14},
                    {MobilityMC, 15},
                    {MobilityMOT, 16},
                    {MobilityAC, 17},
                    {MobilityPM, 17},
                    {MobilityHT, 17},
                    {MobilityTRK, 17},
                    {MobilityHEL, 161}}},
                  {End}};
    t[TypeARM] = Plain(18);
    // SymbolBase gives 58 to a TypeART unit without UnitIndirectFire, so this row serves the ones
    // that have the flag.
    t[TypeART] = {19,
                  {{{MobilityMOT, 20},
                    {MobilityAC, 20},
                    {MobilityPM, 21},
                    {MobilityHT, 21},
                    {MobilityTRK, 22},
                    {MobilityHEL, 162},
                    End}},
                  {End}};
    t[TypeHART] = {53,
                   {{{MobilityMOT, 54},
                     {MobilityAC, 54},
                     {MobilityPM, 55},
                     {MobilityHT, 55},
                     {MobilityTRK, 56},
                     {MobilityHEL, 162},
                     End}},
                   {End}};
    // A copy, so the row of TypeHART has to be filled before it; a change made to that row further
    // down would not reach this one.
    t[TypeSG] = t[TypeHART];
    t[TypeROC] = {23,
                  {{{MobilityMOT, 24},
                    {MobilityAC, 25},
                    {MobilityPM, 24},
                    {MobilityHT, 25},
                    {MobilityTRK, 25},
                    {MobilityHEL, 162},
                    End}},
                  {End}};
    t[TypeAT] = {26,
                 {{{MobilityMOT, 27},
                   {MobilityAC, 28},
                   {MobilityPM, 27},
                   {MobilityHT, 28},
                   {MobilityTRK, 29},
                   {MobilityHEL, 162},
                   End}},
                 {End}};
    t[TypeENG] = {30, {{{MobilityTRK, 31}, {MobilityHEL, 162}, End}}, {End}};
    t[TypeREC] = {32,
                  {{{MobilityMOT, 33},
                    {MobilityAC, 35},
                    {MobilityPM, 34},
                    {MobilityHT, 35},
                    {MobilityTRK, 36},
                    {MobilityHEL, 161},
                    End}},
                  {End}};
    t[TypeAA] = {37,
                 {{{MobilityMOT, 38},
                   {MobilityAC, 40},
                   {MobilityPM, 39},
                   {MobilityHT, 40},
                   {MobilityTRK, 41},
                   {MobilityHEL, 162},
                   End}},
                 {End}};
    t[TypeHAA] = {48,
                  {{{MobilityMOT, 49},
                    {MobilityAC, 51},
                    {MobilityPM, 50},
                    {MobilityHT, 51},
                    {MobilityTRK, 52},
                    {MobilityHEL, 162},
                    End}},
                  {End}};
    t[TypeHVY] = Plain(42);
    t[TypeMG] = Plain(42);
    t[TypeMOR] = {43,
                  {{{MobilityMOT, 20},
                    {MobilityAC, 44},
                    {MobilityPM, 45},
                    {MobilityHT, 44},
                    {MobilityTRK, 45},
                    {MobilityHEL, 162},
                    End}},
                  {End}};
    t[TypePAR] = Plain(46);
    // The rows that name MobilityHEL give it 161 or 162. SmallSymbolBase recognises these two
    // numbers, so a new one has to be added there too.
    t[TypeCOM] = {47, {{{MobilityHEL, 161}, End}}, {End}};
    t[TypeFI] = Plain(103);
    t[TypeBO] = Plain(103);
    t[TypeHBO] = Plain(103);
    t[TypeRA] = Plain(104);
    t[TypeDES] = Plain(59);
    t[TypeBAT] = Plain(59);
    t[TypeSUP] = Plain(163);
    t[TypeGM] = {156,
                 {{{MobilityMOT, 157},
                   {MobilityAC, 159},
                   {MobilityPM, 158},
                   {MobilityHT, 159},
                   {MobilityTRK, 160},
                   {MobilityHEL, 162},
                   End}},
                 {End}};
    t[TypePRT] = Plain(164);
    return t;
}();

// The small sheet keeps its helicopters, supply, partisans and guided missiles in cells of their own.
constexpr int SmallSymbolBase(int type, int mobility, int large) {
    // Starts from the large sheet's number and changes it where the small sheet differs. A TypeINF
    // unit with MobilityHEL comes in with 161 and leaves with 65; a TypeAT unit with MobilityTRK
    // comes in with 29 and keeps it.
    switch (type) {
    case TypeSUP:
        return 67;
    case TypePRT:
        return 68;
    case TypeGM: {
        constexpr Row small = {60,
                               {{{MobilityMOT, 61},
                                 {MobilityAC, 63},
                                 {MobilityPM, 62},
                                 {MobilityHT, 63},
                                 {MobilityTRK, 64},
                                 {MobilityHEL, 66},
                                 End}},
                               {End}};
        return RowValue(small, mobility, false);
    }
    default:
        return large == 161 ? 65 : large == 162 ? 66 : large;
    }
}

// ---- Icons ----

// The travel column that most moving types share, and the foot types' fuller one.
constexpr std::array<Entry, 10> GunTravel = {{{MobilitySKI, 12},
                                              {MobilityBI, 13},
                                              {MobilityMNT, 35},
                                              {MobilityMC, 15},
                                              {MobilityMOT, 16},
                                              {MobilityAC, 17},
                                              {MobilityHT, 19},
                                              End}};
// Names MobilityTRK and MobilityHEL, which GunTravel leaves to the rows. A TypeINF unit with
// MobilityTRK thus gives 20 in travel mode and 11 otherwise. MobilityPM is in none of the shared
// lists: its 18 comes from byMobility in both modes.
constexpr std::array<Entry, 10> FootTravel = {{{MobilitySKI, 12},
                                               {MobilityBI, 13},
                                               {MobilityMNT, 14},
                                               {MobilityMC, 15},
                                               {MobilityMOT, 16},
                                               {MobilityAC, 17},
                                               {MobilityHT, 19},
                                               {MobilityTRK, 20},
                                               {MobilityHEL, 45},
                                               End}};
// GunTravel with MobilityTRK added. MobilityHEL is left to the rows, which give 45 in both modes.
constexpr std::array<Entry, 10> HeavyTravel = {{{MobilitySKI, 12},
                                                {MobilityBI, 13},
                                                {MobilityMNT, 35},
                                                {MobilityMC, 15},
                                                {MobilityMOT, 16},
                                                {MobilityAC, 17},
                                                {MobilityHT, 19},
                                                {MobilityTRK, 20},
                                                End}};

constexpr Table Icons = [] {
    Table t{};
    for (Row& row : t)
        row = Plain(0);
    t[TypeINF] = {11, {{{MobilityPM, 18}, End}}, FootTravel};
    t[TypePRT] = t[TypeINF];
    t[TypeARM] = Plain(21);
    t[TypeART] = {22, {{{MobilityPM, 18}, {MobilityTRK, 23}, {MobilityHEL, 45}, End}}, GunTravel};
    t[TypeHART] = {40, {{{MobilityPM, 18}, {MobilityTRK, 23}, {MobilityHEL, 45}, End}}, GunTravel};
    t[TypeSG] = t[TypeHART];
    t[TypeROC] = {24, {{{MobilityPM, 18}, {MobilityTRK, 26}, {MobilityHEL, 45}, End}}, GunTravel};
    t[TypeGM] = t[TypeROC];
    t[TypeAT] = {27, {{{MobilityPM, 18}, {MobilityTRK, 28}, {MobilityHEL, 45}, End}}, GunTravel};
    t[TypeENG] = {29, {{{MobilityPM, 18}, End}}, FootTravel};
    t[TypeREC] = {11,
                  {{{MobilityPM, 18}, {MobilityTRK, 20}, {MobilityHEL, 45}, End}},
                  {{{MobilityBI, 13},
                    {MobilityMNT, 14},
                    {MobilityMC, 15},
                    {MobilityMOT, 16},
                    {MobilityAC, 17},
                    {MobilityHT, 19},
                    End}}};
    // The travel list ends at MobilityMC, so MobilityMOT, MobilityAC and MobilityHT give 31, 17
    // and 32 whether or not the unit is in travel mode.
    t[TypeAA] = {30,
                 {{{MobilityMOT, 31},
                   {MobilityAC, 17},
                   {MobilityPM, 18},
                   {MobilityHT, 32},
                   {MobilityTRK, 33},
                   {MobilityHEL, 45},
                   End}},
                 {{{MobilitySKI, 12}, {MobilityBI, 13}, {MobilityMNT, 35}, {MobilityMC, 15}, End}}};
    t[TypeHAA] = {39,
                  {{{MobilityPM, 18}, {MobilityHT, 19}, {MobilityTRK, 20}, {MobilityHEL, 45}, End}},
                  {{{MobilitySKI, 12},
                    {MobilityBI, 13},
                    {MobilityMNT, 35},
                    {MobilityMC, 15},
                    {MobilityMOT, 16},
                    {MobilityAC, 17},
                    End}}};
    t[TypeHVY] = {34, {{{MobilityPM, 18}, {MobilityHEL, 45}, End}}, HeavyTravel};
    t[TypeMG] = t[TypeHVY];
    t[TypeMOR] = {36, {{{MobilityPM, 18}, {MobilityHEL, 45}, End}}, HeavyTravel};
    // MobilityHEL gives 27 here but 45 in travel mode, because FootTravel is searched first.
    t[TypePAR] = {37, {{{MobilityPM, 18}, {MobilityHEL, 27}, End}}, FootTravel};
    t[TypeCOM] = {38, {{{MobilityPM, 18}, End}}, FootTravel};
    t[TypeFI] = Plain(43);
    t[TypeBO] = Plain(43);
    t[TypeHBO] = Plain(43);
    t[TypeRA] = Plain(44);
    t[TypeDES] = Plain(42);
    t[TypeBAT] = Plain(42);
    t[TypeSUP] = Plain(46);
    return t;
}();

// ---- 3D pictures ----

constexpr std::array<Entry, 10> Picture3DGunTravel = {{{MobilityBI, 30},
                                                       {MobilityMNT, 15},
                                                       {MobilityMC, 27},
                                                       {MobilityMOT, 13},
                                                       {MobilityAC, 19},
                                                       {MobilityHT, 2},
                                                       End}};
// Does not name MobilitySKI. In travel mode a TypeINF unit with it gets 14 from byMobility, while
// a TypeENG unit falls back to its row's other, 16.
constexpr std::array<Entry, 10> Picture3DFootTravel = {{{MobilityBI, 30},
                                                        {MobilityMNT, 29},
                                                        {MobilityMC, 27},
                                                        {MobilityMOT, 12},
                                                        {MobilityAC, 19},
                                                        {MobilityHT, 2},
                                                        {MobilityTRK, 28},
                                                        {MobilityHEL, 32},
                                                        End}};

constexpr Table Pictures3D = [] {
    Table t{};
    // TypeFI, TypeBO, TypeHBO and TypeRA are not assigned below and keep picture row 0.
    for (Row& row : t)
        row = Plain(0);
    // The values are picture rows, not cells: Counter3DIndex multiplies them by 12.
    t[TypeINF] = {0, {{{MobilitySKI, 14}, {MobilityPM, 8}, {MobilityHEL, 14}, End}}, Picture3DFootTravel};
    // Headquarters are pictured like TypeINF, by mobility, since Base3D has no branch for them.
    t[TypeHQ] = t[TypeINF];
    t[TypePRT] = t[TypeINF];
    t[TypeARM] = {5, {{{MobilityPM, 8}, {MobilityHEL, 32}, End}}, {End}};
    t[TypeART] = {3, {{{MobilityPM, 8}, {MobilityTRK, 6}, {MobilityHEL, 32}, End}}, Picture3DGunTravel};
    t[TypeHART] = {11, {{{MobilityPM, 8}, {MobilityTRK, 6}, {MobilityHEL, 32}, End}}, Picture3DGunTravel};
    t[TypeSG] = t[TypeHART];
    t[TypeROC] = {18,
                  {{{MobilityPM, 8}, {MobilityTRK, 24}, {MobilityHEL, 32}, End}},
                  {{{MobilityBI, 30},
                    {MobilityMNT, 15},
                    {MobilityMC, 27},
                    {MobilityMOT, 7},
                    {MobilityAC, 19},
                    {MobilityHT, 20},
                    End}}};
    t[TypeGM] = t[TypeROC];
    t[TypeAT] = {17,
                 {{{MobilityPM, 8}, {MobilityTRK, 4}, {MobilityHEL, 32}, End}},
                 {{{MobilityBI, 30},
                   {MobilityMNT, 15},
                   {MobilityMC, 27},
                   {MobilityMOT, 13},
                   {MobilityAC, 19},
                   {MobilityHT, 20},
                   End}}};
    t[TypeENG] = {16, {{{MobilityPM, 8}, End}}, Picture3DFootTravel};
    // MobilityHEL stands in the travel list alone: it gives 32 in travel mode and 0 otherwise.
    t[TypeREC] = {0,
                  {{{MobilityPM, 8}, {MobilityTRK, 28}, End}},
                  {{{MobilityBI, 30},
                    {MobilityMNT, 29},
                    {MobilityMC, 27},
                    {MobilityMOT, 12},
                    {MobilityAC, 19},
                    {MobilityHT, 2},
                    {MobilityHEL, 32},
                    End}}};
    t[TypeAA] = {25,
                 {{{MobilityMOT, 22},
                   {MobilityAC, 9},
                   {MobilityPM, 8},
                   {MobilityHT, 9},
                   {MobilityTRK, 26},
                   {MobilityHEL, 32},
                   End}},
                 {{{MobilityBI, 30}, {MobilityMNT, 15}, {MobilityMC, 27}, End}}};
    t[TypeHAA] = {10,
                  {{{MobilityPM, 8}, {MobilityTRK, 6}, {MobilityHEL, 32}, End}},
                  {{{MobilityBI, 30},
                    {MobilityMNT, 15},
                    {MobilityMC, 27},
                    {MobilityMOT, 13},
                    {MobilityAC, 20},
                    {MobilityHT, 20},
                    End}}};
    // MobilityHT and MobilityTRK give 2 and 28 in both modes here. The TypeMG row has the same two
    // numbers in its travel list instead, so out of travel mode it falls back to 1.
    t[TypeHVY] = {
        1,
        {{{MobilityPM, 8}, {MobilityHT, 2}, {MobilityTRK, 28}, {MobilityHEL, 32}, End}},
        {{{MobilityBI, 30}, {MobilityMNT, 15}, {MobilityMC, 27}, {MobilityMOT, 12}, {MobilityAC, 19}, End}}};
    t[TypeMOR] = {23,
                  {{{MobilityPM, 8}, {MobilityHEL, 32}, End}},
                  {{{MobilitySKI, 14},
                    {MobilityBI, 30},
                    {MobilityMNT, 15},
                    {MobilityMC, 27},
                    {MobilityMOT, 12},
                    {MobilityAC, 19},
                    {MobilityHT, 2},
                    {MobilityTRK, 28},
                    End}}};
    t[TypeMG] = {1,
                 {{{MobilityPM, 8}, {MobilityHEL, 32}, End}},
                 {{{MobilityBI, 30},
                   {MobilityMNT, 15},
                   {MobilityMC, 27},
                   {MobilityMOT, 12},
                   {MobilityAC, 19},
                   {MobilityHT, 2},
                   {MobilityTRK, 28},
                   End}}};
    t[TypePAR] = {0, {{{MobilityPM, 8}, End}}, Picture3DFootTravel};
    t[TypeCOM] = t[TypePAR];
    t[TypeDES] = Plain(31);
    t[TypeBAT] = Plain(31);
    t[TypeSUP] = Plain(33);
    return t;
}();

// Tested in SymbolBase alone; icons and 3D pictures do not depend on it.
constexpr uint32_t UnitSpecialSymbol = 0x20000;

bool InTravel(const Counter& counter) {
    return (counter.flags & CounterTravel) != 0;
}

bool InRail(const Counter& counter) {
    return (counter.flags & CounterRail) != 0;
}

// The base functions ask this before they look at the type, so such a unit gets the value the
// tables give TypeDES and TypeBAT: 59, 42 or 31.
bool WWINaval(const UnitItem& unit) {
    return unit.mobility == MobilityNAV && IsWWI();
}

// Returns a reference, so the fallback row is static and outlives the call. A type outside the
// table gives 0 for any mobility instead of reading past the array.
const Row& RowOf(const Table& table, int type) {
    static const Row unknown = Plain(0);
    return type >= 0 && type < UnitTypeCount ? table[static_cast<size_t>(type)] : unknown;
}

// By the echelon of the formation above.
int HeadquartersBase(const UnitItem& unit) {
    // A headquarters without a parent shares 10 with EchelonTF, and an echelon not listed gives 0.
    // The results stay below 11, where the numbers assigned in the 2D tables begin.
    if (!unit.parent)
        return 10;
    switch (unit.parent->echelon) {
    case EchelonA:
        return 1;
    case EchelonK:
        return 2;
    case EchelonD:
        return 3;
    case EchelonG:
        return 4;
    case EchelonR:
        return 5;
    case EchelonB:
        return 6;
    case EchelonC:
        return 7;
    case EchelonKG:
        return 8;
    case EchelonCC:
        return 9;
    case EchelonTF:
        return 10;
    default:
        return 0;
    }
}

// The order of the tests decides which rule wins: a headquarters moved by rail gives 57, not its
// echelon's number. The unit must not be null, which SymbolIndex has checked.
int SymbolBase(const Counter& counter, bool small) {
    const UnitItem& unit = *counter.unit;
    if (InRail(counter))
        return 57;
    if (WWINaval(unit))
        return 59;
    if (unit.flags & UnitSpecialSymbol)
        return small ? 69 : 165;
    if (unit.type == TypeHQ)
        return HeadquartersBase(unit);
    if (unit.type == TypeART && !(unit.flags & UnitIndirectFire))
        return 58;
    // Travel is passed as false, so a counter keeps its symbol in travel mode, unlike its icon and
    // 3D picture.
    const int large = RowValue(RowOf(Symbols, unit.type), unit.mobility, false);
    return small ? SmallSymbolBase(unit.type, unit.mobility, large) : large;
}

// Travel mode counts here, while UnitSpecialSymbol and UnitIndirectFire, which SymbolBase tests,
// do not.
int IconBase(const Counter& counter) {
    const UnitItem& unit = *counter.unit;
    if (InRail(counter))
        return 41;
    if (WWINaval(unit))
        return 42;
    if (unit.type == TypeHQ)
        return HeadquartersBase(unit);
    return RowValue(RowOf(Icons, unit.type), unit.mobility, InTravel(counter));
}

// Rail is not tested: such a counter gets the picture of its type and mobility, in the travel form
// if CounterTravel is set too.
int Base3D(const Counter& counter) {
    const UnitItem& unit = *counter.unit;
    if (WWINaval(unit))
        return 31;
    return RowValue(RowOf(Pictures3D, unit.type), unit.mobility, InTravel(counter));
}

bool OfSideZero(const Counter& counter) {
    return SideOfNation(counter.unit->nation) == 0;
}

} // namespace

int Counter3DIndex(const Counter& counter) {
    TRACE_OP(4, "Counter3DIndex");
    if (!counter.unit)
        return 0;
    // A picture row takes 12 cells, six directions for each side with side zero second, and the
    // rows begin at cell 36. Row 5 of TypeARM starts at 5 * 12 + 42 = 102 for side zero, whose
    // directions take 102 to 107, and at 96 for the other side.
    return Base3D(counter) * 12 + (OfSideZero(counter) ? 42 : 36);
}

int IconIndex(const Counter& counter) {
    TRACE_OP(4, "IconIndex");
    if (!counter.unit)
        return 0;
    // The two sides' icons lie 48 cells apart. The largest base is 46, which gives 142 for the
    // other side, so its block ends before side zero's starts at 144.
    return IconBase(counter) + (OfSideZero(counter) ? 144 : 96);
}

int SymbolIndex(const Counter& counter, bool small) {
    TRACE_OP(4, "SymbolIndex");
    if (!counter.unit)
        return 0;
    // The symbols start at a different cell on each sheet: 18, the base of TypeARM, becomes 54 on
    // the large one and 42 on the small one. The side plays no part.
    return SymbolBase(counter, small) + (small ? 24 : 36);
}
