/*
 * Turns the state of one hex into positioned text. The normal table starts in TerrainInfoNorm,
 * which passes a single Table through the Add helpers; they share its running index, so the order
 * of calls fixes the order of rows and decides whether the optional rows at the end still fit. The
 * alternate view comes from HexsideLabels, which names laid bridges, ditches and hexside features
 * per direction, and from StackingPoints. CellRect and LabelOffset turn an index or a direction
 * into pixels. Fog of war is checked before details that belong to one side are written.
 */
#include "TerrainText.h"

#include "Logging.h"
#include "Misc.h"
#include "Scenario.h"

namespace {

std::string Num(int n) {
    return std::to_string(n);
}

// "%d%%+%d": a percentage and its bonus.
std::string PercentPlus(int percent, int bonus) {
    // The plus sign is fixed text, so 20 and 3 give "20%+3".
    return Num(percent) + "%+" + Num(bonus);
}

// Two separate ranges of the feature enumeration, so this depends on its order: features numbered
// between rail and ford are not line features.
bool IsLineFeature(int feature) {
    return (feature >= FeatureTrail && feature <= FeatureRail) ||
           (feature >= FeatureFord && feature <= FeatureHvyBridge);
}

// Fog of war asked for a side that may be "none".
bool Hidden(const Scenario& engine, int side) {
    // The range test comes first, so a side of -1 counts as not hidden and never reaches the
    // engine.
    return side >= 0 && side <= 1 && engine.IsAIFogOfWar(side);
}

// Appends cells to a vector owned by the caller, which must outlive the table.
class Table {
public:
    explicit Table(std::vector<TerrainCell>& cells) : cells_(cells) {}

    // A label takes a whole row: the odd index beside it is skipped, which keeps k even and the
    // next label on the left.
    void Label(const std::string& text, TextColour colour) {
        cells_.push_back({text, colour, k});
        k += 2;
    }
    void Pair(const std::string& label, const std::string& value, TextColour colour) {
        cells_.push_back({label, colour, k});
        cells_.push_back({value, colour, k + 1});
        k += 2;
    }

    // The index the next row starts at, twice the number of rows so far; callers compare it with
    // LastOptionalIndex.
    int k = 0;

private:
    std::vector<TerrainCell>& cells_;
};

// Turn limits follow the points after a colon, and a last turn of 0 means no end. With 50 points,
// turns 1 to 0 give "50", 1 to 8 "50:1-8", 3 to 0 "50:3" and 3 to 8 "50:3-8".
std::string ObjectiveValue(const Objective& objective, int points) {
    if (objective.firstTurn == 1)
        return objective.lastTurn != 0 ? Num(points) + ":1-" + Num(objective.lastTurn) : Num(points);
    return objective.lastTurn != 0
               ? Num(points) + ":" + Num(objective.firstTurn) + "-" + Num(objective.lastTurn)
               : Num(points) + ":" + Num(objective.firstTurn);
}

void AddObjective(const Scenario& engine, int x, int y, Table& table) {
    const Objective& objective = engine.objectives(x, y);
    if (objective.type == ObjectiveNone)
        return;
    // An objective without a nation gets side -1, which makes both fog tests below false.
    const int side = objective.nation >= 0 ? SideOfNation(objective.nation) : -1;
    const bool hidden = Hidden(engine, side);
    const bool other = side >= 0 && Hidden(engine, 1 - side);
    if (objective.type == ObjectiveExit || objective.type == ObjectiveExitNation) {
        const char* label = objective.type == ObjectiveExit ? "Exit" : "Exit-Nation";
        // Exit objectives show their points divided by 100 in whole numbers, so 250 appears as 2.
        // Under fog the value becomes "?" while the label stays.
        table.Pair(label, hidden ? "?" : ObjectiveValue(objective, objective.points / 100),
                   TerrainText::Highlight);
        return;
    }
    // A surrender objective is named as such only if neither side is under fog; otherwise it reads
    // like an ordinary objective.
    const char* label = objective.type == ObjectiveSurrender && !hidden && !other ? "Surrender" : "Objective";
    table.Pair(label, ObjectiveValue(objective, objective.points), TerrainText::Highlight);
}

void AddSupplySource(const Scenario& engine, int x, int y, Table& table) {
    const SupplySource& source = engine.supplySources(x, y);
    // A source of a side under fog adds no row at all, so not even its presence shows.
    if (source.side < 0 || source.side > 1 || engine.IsAIFogOfWar(source.side))
        return;
    const std::string full = SideName(source.side);
    const std::string name = full.substr(0, 8);
    // The label shrinks to make room for the name: a name of six characters keeps "Source", one of
    // seven or more gets "Src" and is itself cut to eight.
    const char* label = full.size() < 7 ? "Source" : "Src";
    std::string value;
    // With explicit supply the number is left out, and brackets mark a source whose value is 0.
    if ((engine.optionFlags & OptionExplicitSupply) != 0)
        value = source.value != 0 ? name : "[" + name + "]";
    else
        value = name + " (" + Num(source.value) + ")";
    table.Pair(label, value, TerrainText::Highlight);
}

// The state of the hex: impassable, rubble, a crossing or its terrain, with the terrain's modifier.
void AddHexState(const Scenario& engine, int x, int y, Table& table) {
    const int flags = engine.HexFlags(x, y);
    // An impassable hex gets a label alone and returns before any terrain modifier is looked up.
    if ((flags & HexImpassable) != 0) {
        table.Label("IMPASSABLE", TerrainText::White);
        return;
    }
    const int terrain = engine.HexTerrain(x, y);
    const std::string modifier = TerrainText::FormatValue(engine.pdata.terrainCombatModifiers[terrain], "%");
    std::string label;
    // The first match wins: rubble hides a pontoon, a pontoon hides a road bridge, and a road
    // bridge hides a trail bridge. On a road bridge, damage is reported ahead of wiring.
    if ((flags & HexRubble) != 0)
        label = (flags & HexClearingRubble) != 0 ? "Rubble" : "RUBBLE";
    else if (engine.HasPontoon(x, y))
        label = "Pontoon";
    else if (engine.IsRoadBridge(x, y))
        label = (flags & HexBridgeDamaged) != 0 ? "DAMAGED"
                : (flags & HexBridgeWired) != 0 ? "WIRED"
                                                : "Bridge";
    else if (engine.IsTrailBridge(x, y))
        label = (flags & HexBridgeDamaged) != 0 ? "DAMAGED" : "Ferry";
    else {
        // The hex's own terrain can differ from what HexTerrain returns. The name is then put in
        // brackets, because the modifier beside it belongs to the other terrain.
        const int own = engine.HexAt(x, y).terrain;
        label = own == terrain ? std::string(TerrainName(own)) : std::string("[ ") + TerrainName(own) + " ]";
    }
    table.Pair(label, modifier, TerrainText::White);
}

void AddSupply(const Scenario& engine, int x, int y, Table& table) {
    // In the defensive fire phase the acting side is the opponent of engine.side; 1 - side swaps 0
    // and 1.
    const int acting = engine.phase == DefensiveFirePhase ? 1 - engine.side : engine.side;
    const int level = engine.IsolationLevel(x, y);
    // A local level of 0, or an acting side under fog, falls back to the general levels of both
    // sides, so this step always adds one row.
    if (level != 0 && !Hidden(engine, acting))
        table.Pair("Local Supply", Num(level), TerrainText::Highlight);
    else
        table.Pair("Supply", TerrainText::SupplyLevels(engine), TerrainText::White);
}

// Returns the text for the first flag set, obstacles before mines, or null when there are none.
// Mixed case marks a breached hex, capitals an unbreached one.
const char* MinesText(int flags, bool mixed) {
    if ((flags & HexObstacles) != 0)
        return mixed ? "Obstacles" : "OBSTACLES";
    if ((flags & HexMines1) != 0)
        return mixed ? "Mines x 1" : "MINES x 1";
    if ((flags & HexMines2) != 0)
        return mixed ? "Mines x 2" : "MINES x 2";
    if ((flags & HexMines3) != 0)
        return mixed ? "Mines x 3" : "MINES x 3";
    return nullptr;
}

// Adds at most one row, for the first work found in the order below. Mixed case marks a vacated
// work, capitals one that is not vacated.
void AddFortification(const Scenario& engine, int x, int y, Table& table) {
    const int flags = engine.HexFlags(x, y);
    const bool mixed = (flags & HexVacated) != 0;
    const TextColour colour = TerrainText::Highlight;
    if ((flags & HexImproved) != 0)
        table.Pair(mixed ? "Improved" : "IMPROVED",
                   TerrainText::FormatValue(engine.ImprovedPercent(x, y), "%"), colour);
    else if ((flags & HexTrench) != 0)
        table.Pair(mixed ? "Trench" : "TRENCH", TerrainText::FormatValue(engine.TrenchPercent(x, y), "%"),
                   colour);
    else if ((flags & HexBunker) != 0)
        table.Pair(mixed ? "Bunker" : "BUNKER",
                   PercentPlus(engine.BunkerPercent(x, y), engine.BunkerBonus(x, y)), colour);
    else if ((flags & HexPillbox) != 0) {
        // The same flag is called a redoubt in the First World War titles and a pillbox in the
        // others; the figures come from the same calls.
        const char* label = IsWWI() ? (mixed ? "Redoubt" : "REDOUBT") : (mixed ? "Pillbox" : "PILLBOX");
        table.Pair(label, PercentPlus(engine.RedoubtPercent(x, y), engine.RedoubtBonus(x, y)), colour);
    } else if ((flags & HexFort) != 0)
        table.Pair(mixed ? "Fort" : "FORT", PercentPlus(engine.FortPercent(x, y), engine.FortBonus(x, y)),
                   colour);
}

// Obstacles, mines, fortifications and contamination: what the viewer knows only with the units.
void AddKnownWorks(const Scenario& engine, int x, int y, Table& table) {
    const int flags = engine.HexFlags(x, y);
    if (const char* mines = MinesText(flags, (flags & HexBreach) != 0))
        table.Label(mines, TerrainText::Highlight);
    AddFortification(engine, x, y, table);
    // Mines and fortifications are added without a room test, but from here on each row needs k to
    // be at most 14. If k is 12, radiation takes 12, contamination takes 14, and congestion, now
    // at 16, is dropped.
    if ((flags & HexRadiation) != 0 && table.k <= TerrainText::LastOptionalIndex)
        table.Label("RADIATION", TerrainText::Highlight);
    if (table.k > TerrainText::LastOptionalIndex)
        return;
    // Only one kind of contamination is shown, and the persistent kind wins.
    if ((flags & HexPersistentChemical) != 0)
        table.Label("PERSISTENT", TerrainText::Highlight);
    else if ((flags & HexNonPersistentChemical) != 0)
        table.Label("NON-PERSISTENT", TerrainText::Highlight);
}

bool InSet(const HexGrid<DirectionSet>& grid, int x, int y, int direction) {
    return grid(x, y).Contains(direction);
}

// The neighbour must exist before nx and ny are used, so the order of the tests matters. A laid
// bridge counts only while there are forces at one of its ends.
bool LaidBridgeSeen(const Scenario& engine, int x, int y, int direction) {
    int nx = 0;
    int ny = 0;
    return engine.Adjacent(direction, x, y, nx, ny) && engine.BridgeLaidBetween(x, y, nx, ny, -1) &&
           (engine.ForcesInHex(x, y) || engine.ForcesInHex(nx, ny));
}

// Later tests overwrite earlier ones: a ferry replaces the feature's name, and on a bridge damage
// replaces wiring. A ferry already in the used set is written in mixed case, an unused one in
// capitals.
std::string FeatureText(const Scenario& engine, int x, int y, int feature, int direction) {
    std::string text = FeatureName(feature);
    if (feature == FeatureRail && engine.HexFlag(x, y, HexRailCut))
        text = "RAIL OUT";
    if (InSet(engine.ferries, x, y, direction))
        text = InSet(engine.ferriesUsed, x, y, direction) ? "Ferry" : "FERRY";
    if (IsBridgeFeature(feature)) {
        if (InSet(engine.wiredBridges, x, y, direction))
            text = feature == FeatureLtBridge    ? "Lt Wired"
                   : feature == FeatureMedBridge ? "Med Wired"
                                                 : "Hvy Wired";
        if (InSet(engine.bridgeDamage, x, y, direction))
            text = "Damaged";
    }
    return text;
}

// Both ends of the range are included, so callers rely on the features between them being numbered
// together.
bool HasAnyFeature(const Scenario& engine, int x, int y, int direction, int first, int last) {
    for (int f = first; f <= last; ++f)
        if (engine.HexsideFeature(x, y, f).Contains(direction))
            return true;
    return false;
}

} // namespace

// Both cells of a row get the same full-width box, and only the alignment keeps them apart. Index
// 5 with top 0 in the horizontal form is row 2: 5 + 2 * 14 = 33 down to 47.
CellBox TerrainText::CellRect(int left, int top, int index, bool horizontal) {
    const int height = horizontal ? 14 : 13;
    const int row = index / 2;
    return {left, top + 5 + row * height, left + CellWidth, top + 5 + (row + 1) * height};
}

std::string TerrainText::FormatValue(int number, const char* unit) {
    return Num(number) + unit;
}

bool TerrainText::HasEngineeredSide(const Scenario& engine, int x, int y, int direction) {
    TRACE_OP(4, "TerrainText::HasEngineeredSide");
    return LaidBridgeSeen(engine, x, y, direction) || InSet(engine.tankDitches, x, y, direction);
}

std::vector<HexsideLabel> TerrainText::HexsideLabels(const Scenario& engine, int x, int y) {
    TRACE_OP(3, "TerrainText::HexsideLabels");
    std::vector<HexsideLabel> labels;
    for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
        // A laid bridge takes precedence over a ditch on the same side, so each direction gets at
        // most one label from this loop.
        if (LaidBridgeSeen(engine, x, y, d))
            labels.push_back({"Eng Bridge", d, true});
        else if (InSet(engine.tankDitches, x, y, d))
            labels.push_back({InSet(engine.bridgeDamage, x, y, d) ? "Damaged"
                              : IsWWI()                           ? "Wall"
                                                                  : "Ditch",
                              d, true});
    }
    for (int f = 0; f < FeatureCount; ++f) {
        const DirectionSet sides = engine.HexsideFeature(x, y, f);
        for (DirectionSet d = DirectionSet::Up; d.More(); d.Next()) {
            if (!sides.Contains(d))
                continue;
            int nx = 0;
            int ny = 0;
            // A ford or bridge counts as a crossing only if there is a neighbouring hex, whereas a
            // ferry counts without that test.
            const bool crossing = (engine.Adjacent(d, x, y, nx, ny) &&
                                   HasAnyFeature(engine, x, y, d, FeatureFord, FeatureHvyBridge)) ||
                                  InSet(engine.ferries, x, y, d);
            const bool obstacle = HasAnyFeature(engine, x, y, d, FeatureDune, FeatureCliff);
            if (!ShowsHexsideFeature(f, crossing, obstacle))
                continue;
            // The first loop has already put a label in the outer place of this side, and a line
            // feature would be drawn over it.
            if (IsLineFeature(f) && HasEngineeredSide(engine, x, y, d))
                continue;
            // Line features go to the outer ring and the rest to the inner one, so a road and a
            // stream on one side do not collide.
            labels.push_back({FeatureText(engine, x, y, f, d), d, IsLineFeature(f)});
        }
    }
    return labels;
}

void TerrainText::LabelOffset(int direction, bool outer, bool vertical, int& dx, int& dy) {
    // Pixel offsets in the order of DirectionIndex, with y growing downwards.
    static const int inner[6][2] = {{0, -36}, {19, -12}, {19, 12}, {0, 36}, {-19, 12}, {-19, -12}};
    static const int outerRing[6][2] = {{0, -48}, {34, -24}, {34, 24}, {0, 48}, {-34, 24}, {-34, -24}};
    const int i = DirectionIndex(direction);
    const int(*table)[2] = outer ? outerRing : inner;
    dx = table[i][0];
    dy = table[i][1];
    // Only the up and down labels move in the vertical form: an outer offset of -48 becomes -46,
    // an inner one of 36 becomes 35.
    const int inward = outer ? 2 : 1;
    if (vertical && direction == DirectionSet::Up)
        dy += inward;
    if (vertical && direction == DirectionSet::Down)
        dy -= inward;
}

// A crossing suppresses trail to rail but not the ford or bridge itself, and an obstacle
// suppresses stream to river. Both tests compare positions in the enumeration.
bool TerrainText::ShowsHexsideFeature(int feature, bool crossing, bool obstacle) {
    if (IsLineFeature(feature))
        return !(crossing && feature <= FeatureRail);
    return !(obstacle && feature >= FeatureStream && feature <= FeatureRiver);
}

std::string TerrainText::StackingPoints(const Scenario& engine, int x, int y) {
    TRACE_OP(3, "TerrainText::StackingPoints");
    if (!engine.ForcesInHex(x, y) || Hidden(engine, engine.OccupyingSide(x, y)))
        return {};
    const int points = engine.HexPoints(x, y, true);
    // An "X" marks a hex beyond road stacking, as in "12X".
    return engine.WithinRoadStacking(x, y) ? Num(points) : Num(points) + "X";
}

std::string TerrainText::SupplyLevels(const Scenario& engine) {
    if (engine.IsAIFogOfWar(0))
        return "?\?/" + Num(engine.supplyLevel[1]);
    if (engine.IsAIFogOfWar(1))
        return Num(engine.supplyLevel[0]) + "/?\?";
    return Num(engine.supplyLevel[0]) + "/" + Num(engine.supplyLevel[1]);
}

std::vector<TerrainCell> TerrainText::TerrainInfoNorm(const Scenario& engine, int x, int y) {
    TRACE_OP(3, "TerrainText::TerrainInfoNorm");
    std::vector<TerrainCell> cells;
    // Off the map the result is empty, and none of the hex lookups below is made.
    if (!engine.OnMap(x, y))
        return cells;
    Table table(cells);
    const int spotted = engine.SpottedState(x, y);
    if (spotted == 1 || spotted == 3)
        table.Label("Spotted", Highlight);
    AddHexState(engine, x, y, table);
    table.Pair("Elevation", FormatValue(engine.Elevation(x, y), "m"), White);
    table.Pair("Visibility", FormatValue(engine.MaxVisibility(), "km"), White);
    AddSupply(engine, x, y, table);
    AddObjective(engine, x, y, table);
    AddSupplySource(engine, x, y, table);
    // Works are listed only when the hex's units are known. They come after the fixed rows because
    // their room tests depend on how far k has advanced.
    if (engine.HexUnitsKnown(x, y))
        AddKnownWorks(engine, x, y, table);
    if (engine.HexFlag(x, y, HexCongestion) && table.k <= LastOptionalIndex)
        table.Label("CONGESTION", White);
    return cells;
}
