/*
 * Writes the benchmark scenarios, one for each of three map sizes. For each size the map, the
 * rules and both sides' forces are built in memory and written as module files, which are then
 * loaded into an engine that receives the header, the deployed units, trenches, objectives and
 * supply before the scenario is saved. The force plan carries the units' places from the building
 * step to deployment. One table of taken hexes runs through all sectors of both sides, so no two
 * units are placed on the same hex.
 */
#include "BenchScenario.h"

#include "BenchMap.h"
#include "CompoundItem.h"
#include "Control.h"
#include "RuleTables.h"
#include "ScenarioBuilder.h"
#include "UnitKinds.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace mkdemo {

namespace {

constexpr int French = 9;
constexpr int German = 0;

// Each side holds half the map in sectors of one division: rows along the front, columns in depth
// away from it, beyond a margin at the map's edge. The deepest column arrives during the battle. A
// sector has the same size on every battlefield, so that a larger one holds more divisions as densely.
constexpr int SectorHeight = 25;
constexpr int SectorWidth = 17;
constexpr int EdgeMargin = 14;
constexpr int DivisionsPerCorps = 4;

// One battlefield: its size, its files and its divisions.
struct Battlefield {
    int width;
    int height;
    std::string stem; // the files' name without the extension
    int FrontColumn() const { return width / 2; }
    int SectorRows() const { return height / SectorHeight; }
    // A map of 300 x 200 gives (150 - 14) / 17 = 8 columns and 8 rows, so 64 divisions a side; 100
    // x 100 gives 2 columns and 4 rows, so 8.
    int SectorColumns() const { return (FrontColumn() - EdgeMargin) / SectorWidth; }
    std::string File(const char* extension) const { return stem + extension; }
};

struct SideShape {
    int side;
    int nation;
    const UnitKind& corpsHQ;
    const UnitKind& heavies;
    const UnitKind& lorries;
    const UnitKind& divisionHQ;
    const RegimentShape& regiment;
    const UnitKind& guns;
    const UnitKind& cavalry;
    const UnitKind& sappers;
    const UnitKind& train;
    bool eastEdge; // its reinforcements come in at the east edge, else at the west edge
};

// The entries are filled by position, so they must follow the order of the fields in SideShape.
const SideShape Sides[] = {
    {0, French, FrenchCorpsHQ, FrenchHeavies, FrenchLorries, FrenchDivHQ, FrenchRegiment, FrenchGuns,
     FrenchCavalry, FrenchSappers, FrenchTrain, false},
    {1, German, GermanCorpsHQ, GermanHeavies, GermanLorries, GermanDivHQ, GermanRegiment, GermanGuns,
     GermanCavalry, GermanPioneers, GermanTrain, true},
};

// Hands out the free hexes of a sector in a fixed scattered order, each one that every unit of the
// title can enter.
class SectorPicker {
public:
    // Lists the 17 * 25 = 425 hexes of the sector. It does not check them against the map: the
    // caller must pass a corner whose whole sector lies on it, as the row and column counts of
    // Battlefield ensure.
    SectorPicker(const Map& map, const Pdata& rules, std::vector<bool>& taken, int left, int top)
        : map_(map), rules_(rules), taken_(taken) {
        for (int x = left; x < left + SectorWidth; ++x) {
            for (int y = top; y < top + SectorHeight; ++y)
                hexes_.push_back({x, y});
        }
        // Equal hashes are settled by column and then row. Without that the sort could leave such
        // hexes in an order that differs between libraries, and the scenario with it.
        std::sort(hexes_.begin(), hexes_.end(), [](HexXY a, HexXY b) {
            const unsigned first = HexNoise(a.x, a.y, 41);
            const unsigned second = HexNoise(b.x, b.y, 41);
            return first != second ? first < second : a.x != b.x ? a.x < b.x : a.y < b.y;
        });
    }

    HexXY Next() {
        // The position only moves forward, so a hex refused once is not tried again by this
        // picker.
        while (next_ < hexes_.size()) {
            const HexXY hex = hexes_[next_++];
            // The table runs column by column, and its size must be the map's width times its
            // height.
            const std::size_t cell = static_cast<std::size_t>(hex.x * map_.height + hex.y);
            if (!taken_[cell] && Enterable(map_.Terrain(hex.x, hex.y))) {
                taken_[cell] = true;
                return hex;
            }
        }
        // A division takes 23 hexes and corps troops 3 more, so this happens only when water, bad
        // ground or earlier units leave fewer than 26 in the sector.
        throw std::runtime_error("a sector has no room left");
    }

private:
    bool Enterable(int terrain) const {
        for (int mobility : {MobilityFT, MobilityMNT, MobilityMOT}) {
            // A move cost of 0 marks terrain that the mobility cannot enter.
            if (rules_.moveCost[terrain][mobility] == 0)
                return false;
        }
        return true;
    }

    const Map& map_;
    const Pdata& rules_;
    // Shared by all pickers of a battlefield, and owned by the function that builds the forces; it
    // must outlive them.
    std::vector<bool>& taken_;
    std::vector<HexXY> hexes_;
    std::size_t next_ = 0;
};

// The sector's next hex, or the division's arrival group.
struct Station {
    SectorPicker* picker;
    int arrival;
    Where Next() const {
        // Groups count from 0, and -1 means that the unit starts on the map. Arriving units use up
        // no hexes of the sector.
        if (arrival >= 0)
            return Arriving(arrival);
        const HexXY hex = picker->Next();
        return At(hex.x, hex.y);
    }
};

int SectorLeft(const Battlefield& field, const SideShape& shape, int depth) {
    const int front = field.FrontColumn();
    // On the large map the front is column 150: side 0 starts its first sector at 133 and side 1
    // at 150. At depth 7 they start at 14 and 269, which leaves 14 free columns at either edge.
    return shape.side == 0 ? front - SectorWidth * (depth + 1) : front + SectorWidth * depth;
}

int EdgeColumn(const Battlefield& field, const SideShape& shape) {
    return shape.eastEdge ? field.width - 1 : 0;
}

std::string Numbered(int number, const char* what) {
    return std::string(what) + " " + std::to_string(number);
}

void AddDivision(ForceBuilder& b, CompoundItem* corps, const SideShape& shape, int number,
                 const Station& at) {
    CompoundItem* division = b.Formation(corps, -1, EchelonD, Numbered(number, "Division"));
    b.Unit(division, EchelonD, shape.divisionHQ, Numbered(number, "Div HQ"), at.Next());
    for (int brigade = 0; brigade < 2; ++brigade) {
        // Numbers stay unique within a side: division 1 has brigades 2 and 3 and regiments 4 to 7,
        // division 2 has brigades 4 and 5 and regiments 8 to 11.
        CompoundItem* formation =
            b.Formation(division, -1, EchelonG, Numbered(2 * number + brigade, "Brigade"));
        // The calls in the braces run from left to right, so the battalions get their hexes in the
        // same order with each compiler.
        for (int regiment = 0; regiment < 2; ++regiment)
            AddRegiment(b, formation, shape.regiment, Numbered(4 * number + 2 * brigade + regiment, "Rgt"),
                        {at.Next(), at.Next(), at.Next(), at.Next()});
    }
    CompoundItem* artillery = b.Formation(division, -1, EchelonR, Numbered(number, "Art Rgt"));
    for (const char* group : {"I", "II", "III"})
        b.Unit(artillery, EchelonB, shape.guns, std::string(group) + "/" + Numbered(number, "Art Rgt"),
               at.Next());
    b.Unit(division, EchelonC, shape.cavalry, Numbered(number, "Cavalry"), at.Next());
    b.Unit(division, EchelonC, shape.sappers, Numbered(number, "Engineers"), at.Next());
    b.Unit(division, EchelonB, shape.train, Numbered(number, "Train"), at.Next());
}

HexXY EdgeHex(const Map& map, const Pdata& rules, int column, int row) {
    // Searches down the column from the wanted row for the first hex open to both mobilities. The
    // result may lie below the division's own sector.
    for (int y = row; y < map.height; ++y) {
        if (rules.moveCost[map.Terrain(column, y)][MobilityFT] > 0 &&
            rules.moveCost[map.Terrain(column, y)][MobilityMOT] > 0)
            return {column, y};
    }
    throw std::runtime_error("no way onto the map at column " + std::to_string(column));
}

// The divisions in order, row by row of each column from the front, four to a corps; the corps
// troops stand in the sector of the corps' first division.
void AddSide(ForceBuilder& b, const Battlefield& field, const SideShape& shape, const Map& map,
             const Pdata& rules, std::vector<bool>& taken) {
    const int rows = field.SectorRows();
    const int columns = field.SectorColumns();
    CompoundItem* corps = nullptr;
    // Divisions count from 1, hence the - 1 below. With 8 rows, division 9 is the first of the
    // second column, at depth 1 and row 0, and opens corps 3. The last corps may be smaller: 30
    // divisions make 8 corps, the last with 2.
    for (int division = 1; division <= rows * columns; ++division) {
        const int n = (division - 1) % DivisionsPerCorps;
        if (n == 0)
            corps = b.Formation(nullptr, shape.nation, EchelonK,
                                Numbered((division - 1) / DivisionsPerCorps + 1, "Corps"));
        const int corpsNumber = (division - 1) / DivisionsPerCorps + 1;
        const int depth = (division - 1) / rows;
        const int row = (division - 1) % rows;
        // A new picker for each division starts its own scattered order; the shared table keeps it
        // off hexes already given out.
        SectorPicker picker(map, rules, taken, SectorLeft(field, shape, depth), row * SectorHeight);
        int arrival = -1;
        if (depth == columns - 1) {
            const HexXY edge =
                EdgeHex(map, rules, EdgeColumn(field, shape), row * SectorHeight + SectorHeight / 2);
            // The groups enter two hours apart from north to south, row 0 at 6 o'clock, which is
            // the hour the header sets for the start. The edge hex is sought from the middle row
            // of the sector.
            arrival = b.AddArrival(Date(1916, 7, 1, 6 + 2 * row), 100, edge);
        }
        // Corps troops are served before the division and use the same picker or arrival group, so
        // they arrive together with their corps' first division if it is in the deepest column.
        if (n == 0) {
            const Station corpsTroops{&picker, arrival};
            b.Unit(corps, EchelonK, shape.corpsHQ, Numbered(corpsNumber, "Corps HQ"), corpsTroops.Next());
            b.Unit(corps, EchelonB, shape.heavies, Numbered(corpsNumber, "Heavy Art"), corpsTroops.Next());
            b.Unit(corps, EchelonB, shape.lorries, Numbered(corpsNumber, "Lorries"), corpsTroops.Next());
        }
        AddDivision(b, corps, shape, division, Station{&picker, arrival});
    }
}

void WriteHeader(Control& engine, const Battlefield& field) {
    engine.title = ("Benchmark: a corps front on the Morvane, " + std::to_string(field.width) + " x " +
                    std::to_string(field.height))
                       .c_str();
    engine.year = 1916;
    engine.month = 7;
    engine.day = 1;
    engine.hour = 6;
    engine.side = 0;
    engine.turn = 1;
    engine.lastTurn = 20;
    engine.firstSide = 0;
    const int levels[4] = {-2000, -500, 500, 2000};
    std::copy(std::begin(levels), std::end(levels), engine.victoryLevels);
    engine.optionFlags = OptionManualDefensiveFire | OptionExplicitSupply | OptionProgrammedWeather;
    engine.visibilityMin = 2;
    engine.visibilityMax = 10;
    engine.visibility = 6;
    engine.worstCondition = ConditionMud;
}

// Trenches along the front, objectives in the towns, supply from the map's edges.
void PrepareGround(Control& engine, const Battlefield& field) {
    const int front = field.FrontColumn();
    for (int x = 0; x < engine.width; ++x) {
        for (int y = 0; y < engine.height; ++y) {
            // Trenches go only under hexes that hold units, so the forces must be deployed before
            // this runs.
            if (engine.stacks(x, y).head && std::abs(x - front) <= SectorWidth && NoiseBelow(x, y, 51, 60))
                engine.SetHexFlag(x, y, HexTrench);
            if (engine.Terrain(x, y) == TerrainTown) {
                engine.objectives(x, y).type = ObjectiveNormal;
                engine.objectives(x, y).points = 50;
                // The border matches the sectors: the front column itself belongs to side 1.
                engine.objectives(x, y).nation = x < front ? French : German;
            }
        }
    }
    // Sources stand every 20 rows from row 5 on both edges, in the same columns where
    // reinforcements enter; a height of 200 gives 10 for each side.
    for (int y = 5; y < engine.height; y += 20) {
        for (const SideShape& shape : Sides) {
            engine.supplySources(EdgeColumn(field, shape), y).side = shape.side;
            engine.supplySources(EdgeColumn(field, shape), y).value = 100;
        }
    }
}

void WriteBattlefield(const std::filesystem::path& folder, const Battlefield& field) {
    // These strings are named so that the pointers taken from them stay valid as long as the file
    // list is used.
    const std::string mapFile = field.File(".map");
    const std::string obFile = field.File(".oob");
    const ModuleFiles files = {mapFile.c_str(), obFile.c_str(), "morvane.pdt", "main.ai"};
    Map map;
    BuildBenchMap(map, field.width, field.height);
    Pdata rules;
    FillRules(rules);
    OB ob;
    ForcePlan plan;
    {
        ForceBuilder builder(ob, plan);
        std::vector<bool> taken(static_cast<std::size_t>(map.width * map.height), false);
        for (const SideShape& shape : Sides)
            AddSide(builder, field, shape, map, rules, taken);
        // Finish comes after both sides are added and before the order of battle is written or the
        // plan is used.
        builder.Finish();
    }
    WriteModules(folder, files, map, ob, rules, AISwitches());

    auto engine = std::make_unique<Control>();
    // The engine starts from the files just written rather than from the objects in memory, so the
    // scenario is built on what a player would load.
    LoadModules(*engine, folder, files);
    WriteHeader(*engine, field);
    DeployForces(*engine, plan);
    PrepareGround(*engine, field);
    WriteScenario(*engine, folder / "Scenarios" / field.File(".scn"));
}

} // namespace

void WriteBenchTitle(const std::filesystem::path& folder) {
    WriteBattlefield(folder, Battlefield{BenchMapWidth, BenchMapHeight, "Bench"});
    // The smaller ones carry their size in the file names, such as Bench100x100, so they do not
    // overwrite the large one's map and order of battle.
    for (const auto& [width, height] : {std::pair{100, 100}, std::pair{200, 150}})
        WriteBattlefield(folder, Battlefield{width, height,
                                             "Bench" + std::to_string(width) + "x" + std::to_string(height)});
}

} // namespace mkdemo
