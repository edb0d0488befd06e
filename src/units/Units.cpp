/*
 * Sets up, empties and frees the battle state that the rules work on: header values, per-hex grids
 * and record lists. The constructor starts on a 1 by 1 map, clears the values and then sizes the
 * grids. Clear keeps the grids at their present size, so a change of map size needs SizeGrids as
 * well. Lists are freed explicitly, through FreeStackGrids for those in grid cells and FreeLists
 * for the rest, before their storage is reused or dropped.
 */
#include "Units.h"

#include "Logging.h"

#include <algorithm>

namespace {

// Shared by all Units objects. Clear copies it into the visibility fields, so setting it later
// leaves a battle already cleared as it is.
int _default_visibility = 10;

template <class T> void FreeGridLists(HexGrid<List<T>>& grid) {
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y)
            ListFreeAll(grid(x, y));
    }
}

} // namespace

Units::Units() : Map(1, 1), testMode(qx::_test_mode) {
    TRACE_OP(2, "Units::Units");
    // The plain arrays, such as supplyLevel and losses, have no initialiser in the class and get
    // their first values here.
    Clear();
    SizeGrids();
}

Units::~Units() {
    TRACE_OP(2, "Units::~Units");
    FreeStackGrids();
    FreeLists();
}

void Units::Clear() {
    TRACE_OP(1, "Units::Clear");
    formatVersion = NewestVersion;
    title = "";
    optionFlags = 0;
    firstSide = 0;
    for (int each = 0; each < 2; ++each) {
        supplyLevel[each] = 100;
        missileExperience[each] = 0;
        persistentChemicalLimit[each] = 0;
        nonPersistentChemicalLimit[each] = 0;
        nuclearLimit[each] = 0;
        artilleryMineLimit[each] = 0;
        railCapacity[each] = 0;
    }
    groundFlags = 0;
    std::fill(std::begin(victoryLevels), std::end(victoryLevels), 0);
    visibilityMin = 1;
    visibilityMax = _default_visibility;
    visibility = _default_visibility;
    visibilityTrend = 0;
    advantage = 0;
    condition = bestCondition = worstCondition = ConditionNormal;
    std::fill(std::begin(losses), std::end(losses), 0);
    std::fill(std::begin(lossValues), std::end(lossValues), 0);
    corpsAttachments = true;
    pdata.Clear();
    aiFile = "";
    // The qualifier is needed: the plain name would call this function again without end.
    Phase::Clear();
    ClearGrids();
    FreeLists();
}

void Units::ClearGrids() {
    TRACE_OP(1, "Units::ClearGrids");
    FreeStackGrids();
    for (HexGrid<int>* grid : {&phaseValues, &spotted[0], &spotted[1], &fireLoads, &record31Values, &hexFlags,
                               &sideValues[0], &sideValues[1], &airStrikes, &congestionAge})
        grid->Fill(0);
    objectives.Fill(Objective());
    supplySources.Fill(SupplySource());
    samSites.Fill(SAMSite());
    for (HexGrid<DirectionSet>* grid : {&bridgeDamage, &tankDitches, &wiredBridges, &ferries, &ferriesUsed})
        grid->Fill(DirectionSet(0));
    // These states are kept per nation, not per hex, yet they are reset with the grids, so
    // SizeGrids clears them too.
    std::fill(std::begin(surrender), std::end(surrender), SurrenderNone);
}

int Units::DefaultVisibility() {
    return _default_visibility;
}

bool Units::ForcesInHex(int x, int y) const {
    TRACE_OP(4, "Units::ForcesInHex");
    return stacks(x, y).head != nullptr;
}

int Units::FormatVersion() {
    TRACE_OP(1, "Units::FormatVersion");
    // This is the version the program writes, not formatVersion, which belongs to the battle at
    // hand.
    return NewestVersion;
}

void Units::FreeLists() {
    TRACE_OP(1, "Units::FreeLists");
    // The destructor and Clear both rely on this sequence, so a new record list must be added to
    // it.
    ListFreeAll(scheduled);
    ListFreeAll(releases);
    ListFreeAll(withdrawals);
    ListFreeAll(reinforcements[0]);
    ListFreeAll(reinforcements[1]);
    ListFreeAll(exited);
    ListFreeAll(eliminated);
    ListFreeAll(airUnits);
    ListFreeAll(airAvailability);
    ListFreeAll(reassignments);
    ListFreeAll(supplyVariations);
    ListFreeAll(preOrders);
    ListFreeAll(aiBridgeCommands);
    ListFreeAll(aiDeployHexes);
    ListFreeAll(strategies);
}

void Units::FreeStackGrids() {
    TRACE_OP(1, "Units::FreeStackGrids");
    FreeGridLists(stacks);
    FreeGridLists(hexLists);
}

bool Units::IsAIControlled(int /*side*/) const {
    TRACE_OP(4, "Units::IsAIControlled");
    // This base answer stands until a later layer overrides it.
    return false;
}

bool Units::IsAIFogOfWar(int /*side*/) const {
    TRACE_OP(4, "Units::IsAIFogOfWar");
    return false;
}

List<Reinforce>& Units::ReinforcementList(int forSide) {
    // Only -1, 0 and 1 are valid arguments, and with -1 the current side must itself be 0 or 1.
    return reinforcements[forSide == -1 ? side : forSide];
}

void Units::SetDefaultVisibility(int hexes) {
    _default_visibility = hexes;
}

void Units::SetOptionFlags(int flags) {
    TRACE_OP(1, "Units::SetOptionFlags");
    optionFlags = flags;
}

// The lists are freed before a grid may drop its cells, so that no counter leaks.
void Units::SizeGrids() {
    TRACE_OP(1, "Units::SizeGrids");
    FreeStackGrids();
    // Width and height are the map's own, so a new map must be in place before this call.
    stacks.Allocate(width, height);
    phaseValues.Allocate(width, height);
    objectives.Allocate(width, height);
    spotted[0].Allocate(width, height);
    spotted[1].Allocate(width, height);
    supplySources.Allocate(width, height);
    samSites.Allocate(width, height);
    bridgeDamage.Allocate(width, height);
    tankDitches.Allocate(width, height);
    wiredBridges.Allocate(width, height);
    ferries.Allocate(width, height);
    ferriesUsed.Allocate(width, height);
    fireLoads.Allocate(width, height);
    record31Values.Allocate(width, height);
    hexFlags.Allocate(width, height);
    hexLists.Allocate(width, height);
    sideValues[0].Allocate(width, height);
    sideValues[1].Allocate(width, height);
    airStrikes.Allocate(width, height);
    congestionAge.Allocate(width, height);
    // Every cell is reset after the resize, so hex data must be placed after this call, not
    // before.
    ClearGrids();
}
