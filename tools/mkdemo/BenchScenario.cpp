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
#include <vector>

namespace mkdemo {

namespace {

constexpr ModuleFiles BenchFiles = {"Bench.map", "Bench.oob", "morvane.pdt", "main.ai"};
constexpr const char* ScenarioFile = "Bench.scn";

constexpr int French = 9;
constexpr int German = 0;

// Each side holds half the map in sectors of one division: rows along the front, columns in depth
// away from it. The deepest column arrives during the battle.
constexpr int FrontColumn = BenchMapWidth / 2;
constexpr int SectorRows = 8;
constexpr int SectorColumns = 8;
constexpr int SectorHeight = BenchMapHeight / SectorRows;
constexpr int SectorWidth = (FrontColumn - 14) / SectorColumns;
constexpr int DivisionsPerCorps = 4;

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
    int edgeColumn; // where its reinforcements come in
};

const SideShape Sides[] = {
    {0, French, FrenchCorpsHQ, FrenchHeavies, FrenchLorries, FrenchDivHQ, FrenchRegiment, FrenchGuns,
     FrenchCavalry, FrenchSappers, FrenchTrain, 0},
    {1, German, GermanCorpsHQ, GermanHeavies, GermanLorries, GermanDivHQ, GermanRegiment, GermanGuns,
     GermanCavalry, GermanPioneers, GermanTrain, BenchMapWidth - 1},
};

// Hands out the free hexes of a sector in a fixed scattered order, each one that every unit of the
// title can enter.
class SectorPicker {
public:
    SectorPicker(const Map& map, const Pdata& rules, std::vector<bool>& taken, int left, int top)
        : map_(map), rules_(rules), taken_(taken) {
        for (int x = left; x < left + SectorWidth; ++x) {
            for (int y = top; y < top + SectorHeight; ++y)
                hexes_.push_back({x, y});
        }
        std::sort(hexes_.begin(), hexes_.end(), [](HexXY a, HexXY b) {
            const unsigned first = HexNoise(a.x, a.y, 41);
            const unsigned second = HexNoise(b.x, b.y, 41);
            return first != second ? first < second : a.x != b.x ? a.x < b.x : a.y < b.y;
        });
    }

    HexXY Next() {
        while (next_ < hexes_.size()) {
            const HexXY hex = hexes_[next_++];
            const std::size_t cell = static_cast<std::size_t>(hex.x * map_.height + hex.y);
            if (!taken_[cell] && Enterable(map_.Terrain(hex.x, hex.y))) {
                taken_[cell] = true;
                return hex;
            }
        }
        throw std::runtime_error("a sector has no room left");
    }

private:
    bool Enterable(int terrain) const {
        for (int mobility : {MobilityFT, MobilityMNT, MobilityMOT}) {
            if (rules_.moveCost[terrain][mobility] == 0)
                return false;
        }
        return true;
    }

    const Map& map_;
    const Pdata& rules_;
    std::vector<bool>& taken_;
    std::vector<HexXY> hexes_;
    std::size_t next_ = 0;
};

// The sector's next hex, or the division's arrival group.
struct Station {
    SectorPicker* picker;
    int arrival;
    Where Next() const {
        if (arrival >= 0)
            return Arriving(arrival);
        const HexXY hex = picker->Next();
        return At(hex.x, hex.y);
    }
};

int SectorLeft(const SideShape& shape, int depth) {
    return shape.side == 0 ? FrontColumn - SectorWidth * (depth + 1) : FrontColumn + SectorWidth * depth;
}

std::string Numbered(int number, const char* what) {
    return std::string(what) + " " + std::to_string(number);
}

void AddDivision(ForceBuilder& b, CompoundItem* corps, const SideShape& shape, int number,
                 const Station& at) {
    CompoundItem* division = b.Formation(corps, -1, EchelonD, Numbered(number, "Division"));
    b.Unit(division, EchelonD, shape.divisionHQ, Numbered(number, "Div HQ"), at.Next());
    for (int brigade = 0; brigade < 2; ++brigade) {
        CompoundItem* formation =
            b.Formation(division, -1, EchelonG, Numbered(2 * number + brigade, "Brigade"));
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
    for (int y = row; y < map.height; ++y) {
        if (rules.moveCost[map.Terrain(column, y)][MobilityFT] > 0 &&
            rules.moveCost[map.Terrain(column, y)][MobilityMOT] > 0)
            return {column, y};
    }
    throw std::runtime_error("no way onto the map at column " + std::to_string(column));
}

void AddSide(ForceBuilder& b, const SideShape& shape, const Map& map, const Pdata& rules,
             std::vector<bool>& taken) {
    int division = 1;
    for (int corpsNumber = 1; corpsNumber <= SectorRows * SectorColumns / DivisionsPerCorps; ++corpsNumber) {
        CompoundItem* corps = b.Formation(nullptr, shape.nation, EchelonK, Numbered(corpsNumber, "Corps"));
        for (int n = 0; n < DivisionsPerCorps; ++n, ++division) {
            const int depth = (division - 1) / SectorRows;
            const int row = (division - 1) % SectorRows;
            SectorPicker picker(map, rules, taken, SectorLeft(shape, depth), row * SectorHeight);
            int arrival = -1;
            if (depth == SectorColumns - 1) {
                const HexXY edge =
                    EdgeHex(map, rules, shape.edgeColumn, row * SectorHeight + SectorHeight / 2);
                arrival = b.AddArrival(Date(1916, 7, 1, 6 + 2 * row), 100, edge);
            }
            if (n == 0) {
                const Station corpsTroops{&picker, arrival};
                b.Unit(corps, EchelonK, shape.corpsHQ, Numbered(corpsNumber, "Corps HQ"), corpsTroops.Next());
                b.Unit(corps, EchelonB, shape.heavies, Numbered(corpsNumber, "Heavy Art"),
                       corpsTroops.Next());
                b.Unit(corps, EchelonB, shape.lorries, Numbered(corpsNumber, "Lorries"), corpsTroops.Next());
            }
            AddDivision(b, corps, shape, division, Station{&picker, arrival});
        }
    }
}

void WriteHeader(Control& engine) {
    engine.title = "Benchmark: a corps front on the Morvane, 300 x 200";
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
void PrepareGround(Control& engine) {
    for (int x = 0; x < engine.width; ++x) {
        for (int y = 0; y < engine.height; ++y) {
            if (engine.stacks(x, y).head && std::abs(x - FrontColumn) <= SectorWidth &&
                NoiseBelow(x, y, 51, 60))
                engine.SetHexFlag(x, y, HexTrench);
            if (engine.Terrain(x, y) == TerrainTown) {
                engine.objectives(x, y).type = ObjectiveNormal;
                engine.objectives(x, y).points = 50;
                engine.objectives(x, y).nation = x < FrontColumn ? French : German;
            }
        }
    }
    for (int y = 5; y < engine.height; y += 20) {
        for (const SideShape& shape : Sides) {
            engine.supplySources(shape.edgeColumn, y).side = shape.side;
            engine.supplySources(shape.edgeColumn, y).value = 100;
        }
    }
}

} // namespace

void WriteBenchTitle(const std::filesystem::path& folder) {
    Map map;
    BuildBenchMap(map);
    Pdata rules;
    FillRules(rules);
    OB ob;
    ForcePlan plan;
    {
        ForceBuilder builder(ob, plan);
        std::vector<bool> taken(static_cast<std::size_t>(map.width * map.height), false);
        for (const SideShape& shape : Sides)
            AddSide(builder, shape, map, rules, taken);
        builder.Finish();
    }
    WriteModules(folder, BenchFiles, map, ob, rules);

    auto engine = std::make_unique<Control>();
    LoadModules(*engine, folder, BenchFiles);
    WriteHeader(*engine);
    DeployForces(*engine, plan);
    PrepareGround(*engine);
    WriteScenario(*engine, folder / "Scenarios" / ScenarioFile);
}

} // namespace mkdemo
