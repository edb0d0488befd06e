#include "DemoScenario.h"

#include "Control.h"
#include "DemoForces.h"
#include "DemoMap.h"
#include "RuleTables.h"
#include "ScenarioBuilder.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace mkdemo {

namespace {

constexpr ModuleFiles DemoFiles = {"Valcresse.map", "Valcresse.oob", "morvane.pdt", "main.ai"};
constexpr const char* ScenarioFile = "Valcresse.scn";
// The author and the description that the game's file selection shows and the editor keeps.
const std::vector<std::string> Presentation = {
    "The Morvane project",
    "Two German reserve divisions force the crossings of the Morvane at Valcresse, held by a French",
    "division, while a British division marches up from the west.\\Sixteen turns, 22-23 September 1914.",
};

constexpr int AlliedSide = 0;
constexpr int CentralSide = 1;
constexpr int French = 9;
constexpr int German = 0;

// ---- The header ----

constexpr const char* Title = "Valcresse: the crossings of the Morvane, 22-23 September 1914";
constexpr int LastTurn = 16;
// Major defeat, minor defeat, minor victory, major victory, in the attacker's points (the Central Powers
// hold 103 at the start, each crossing is worth 100, and under the rules a new battle starts with the
// attacker loses some 250 points more than the defender over the two days): a crossing or two bought
// with heavy losses is a defeat, two crossings forced at a fair price a draw, two held cheaply or all
// three a victory, and Valcresse or the fort taken as well a great one.
constexpr int VictoryLevels[4] = {-150, -30, 40, 250};

void WriteHeader(Control& engine) {
    engine.title = Title;
    engine.year = 1914;
    engine.month = 9;
    engine.day = 22;
    engine.hour = 6;
    engine.side = CentralSide; // the attacker moves first
    engine.phase = MovementPhase;
    engine.turn = 1;
    engine.lastTurn = LastTurn;
    engine.firstSide = CentralSide;
    std::copy(std::begin(VictoryLevels), std::end(VictoryLevels), engine.victoryLevels);
    engine.optionFlags = OptionManualDefensiveFire | OptionExplicitSupply | OptionProgrammedWeather;
    // The German columns are at the end of a long march.
    engine.supplyLevel[AlliedSide] = 100;
    engine.supplyLevel[CentralSide] = 90;
    engine.visibilityMin = 2;
    engine.visibilityMax = 8;
    engine.visibility = 6;
    engine.bestCondition = ConditionNormal;
    engine.worstCondition = ConditionMud;
    engine.condition = ConditionNormal;
    engine.corpsAttachments = true;
}

// Both sides' A/I guards its objectives in danger rather than the weak stretches of its line, and an
// attacker whose pre-order's objective is taken goes on to the enemy next to it.
constexpr AISwitches DemoAISwitches = {0, true, true};

// ---- The ground as the armies left it ----

struct Works {
    HexXY hex;
    int flags;
};

const Works Fortifications[] = {
    // The French river line, the old fort on Cote 180 and the redoubt at the great bridge.
    {{29, 4}, HexTrench},
    {{28, 8}, HexTrench},
    {{27, 10}, HexTrench},
    {{19, 13}, HexFort},
    {{28, 17}, HexImproved},
    {{28, 18}, HexImproved},
    {{27, 19}, HexImproved},
    {{29, 18}, HexImproved},
    {{30, 21}, HexTrench},
    {{31, 23}, HexTrench},
    {{31, 24}, HexTrench},
    {{32, 27}, HexTrench},
    // Wire where the banks are open.
    {{28, 6}, HexObstacles},
    {{27, 12}, HexObstacles},
    {{27, 13}, HexObstacles},
    {{30, 22}, HexObstacles},
    {{32, 26}, HexObstacles},
    // The German positions on the east bank.
    {{31, 5}, HexTrench},
    {{31, 4}, HexImproved},
    {{29, 8}, HexTrench},
    {{28, 11}, HexTrench},
    {{30, 7}, HexImproved},
    {{31, 18}, HexImproved},
    {{31, 19}, HexImproved},
    {{32, 16}, HexTrench},
    {{33, 22}, HexTrench},
    {{33, 24}, HexTrench},
    {{34, 28}, HexImproved},
    {{38, 17}, HexImproved},
    {{39, 20}, HexImproved},
};

// The great bridge at Valcresse is wired for demolition.
constexpr HexXY WiredBridge = {29, 18};

// ---- Objectives and supply ----

struct ObjectiveSpec {
    HexXY hex;
    int points;
    int type;
    int nation; // the holder at the start
    int firstTurn;
    int lastTurn;
};

const ObjectiveSpec Objectives[] = {
    {{27, 18}, 300, ObjectiveNormal, French, 1, 0},  // Valcresse
    {{29, 18}, 100, ObjectiveNormal, French, 1, 0},  // the great bridge
    {{27, 11}, 100, ObjectiveNormal, French, 1, 0},  // the ford
    {{30, 3}, 100, ObjectiveNormal, French, 1, 0},   // the northern bridge
    {{19, 13}, 200, ObjectiveNormal, French, 1, 0},  // the fort on Cote 180
    {{12, 8}, 100, ObjectiveNormal, French, 1, 0},   // Fontclaire, the British road in
    {{14, 31}, 100, ObjectiveNormal, French, 11, 0}, // Sarmaize, from the second morning
    {{22, 26}, 100, ObjectiveNormal, French, 1, 10}, // the station, while the railway matters
    {{31, 18}, 100, ObjectiveNormal, German, 1, 0},  // Aubrevil
    {{0, 20}, 300, ObjectiveExit, German, 1, 0},     // the road west out of the valley
};

struct SourceSpec {
    HexXY hex;
    int side;
    int value;
};

const SourceSpec SupplySources[] = {
    {{0, 20}, AlliedSide, 100},   {{0, 27}, AlliedSide, 100},   {{11, 0}, AlliedSide, 80},
    {{59, 17}, CentralSide, 100}, {{59, 29}, CentralSide, 100}, {{59, 5}, CentralSide, 80},
};

void PrepareGround(Control& engine) {
    for (const Works& works : Fortifications)
        engine.SetHexFlag(works.hex.x, works.hex.y, works.flags);
    DirectionSet bridge;
    for (int feature : {FeatureLtBridge, FeatureMedBridge, FeatureHvyBridge})
        bridge |= engine.Feature(WiredBridge.x, WiredBridge.y, feature);
    if (bridge.IsEmpty())
        throw std::runtime_error("the wired bridge is not there");
    engine.SetWiredBridge(WiredBridge.x, WiredBridge.y, bridge);
    for (const ObjectiveSpec& spec : Objectives) {
        Objective& objective = engine.objectives(spec.hex.x, spec.hex.y);
        objective.points = spec.points;
        objective.type = spec.type;
        objective.nation = spec.nation;
        objective.firstTurn = spec.firstTurn;
        objective.lastTurn = spec.lastTurn;
    }
    for (const SourceSpec& spec : SupplySources) {
        engine.supplySources(spec.hex.x, spec.hex.y).side = spec.side;
        engine.supplySources(spec.hex.x, spec.hex.y).value = spec.value;
    }
}

// ---- Events and orders ----

Item* FormationOf(const Control& engine, int id) {
    Item* formation = engine.ob.FindItem(id);
    if (!formation)
        throw std::runtime_error("no formation has the id " + std::to_string(id));
    return formation;
}

void ScheduleEvents(Control& engine, const DemoFormations& formations) {
    // The corps reserve at the railway bridge is freed at noon, or as soon as the enemy finds it.
    Release release;
    release.date = Date(1914, 9, 22, 12);
    release.probability = 50;
    release.formation = FormationOf(engine, formations.frenchFixedRegiment);
    release.flags = ReleaseTriggered;
    ListAppend(engine.releases, release);
    // The divisional cavalry is called away to the army's flank on the second morning.
    Withdraw withdrawal;
    withdrawal.date = Date(1914, 9, 23, 10);
    withdrawal.formation = FormationOf(engine, formations.germanCavalry);
    ListAppend(engine.withdrawals, withdrawal);
    // The German columns fall behind in the night; supply changes come at the first turn of a day.
    SupplyVariation variation;
    variation.date = Date(1914, 9, 23, 0);
    variation.probability = 100;
    variation.flags = SupplyOneTime | SupplyGlobal;
    variation.side = CentralSide;
    variation.change = -15;
    ListAppend(engine.supplyVariations, variation);
}

struct OrderSpec {
    int DemoFormations::*formation;
    HexXY hex;
    int startTurn;
    bool direct;
};

const OrderSpec PreOrders[] = {
    {&DemoFormations::germanFirstDivision, {29, 18}, 1, false},  // over the great bridge
    {&DemoFormations::germanNorthBrigade, {30, 3}, 1, false},    // over the northern bridge
    {&DemoFormations::germanNorthBrigade, {12, 8}, 6, false},    // and west to Fontclaire
    {&DemoFormations::germanSecondDivision, {27, 11}, 3, false}, // over the ford
    {&DemoFormations::germanSecondDivision, {19, 13}, 8, false}, // on to the fort
    {&DemoFormations::frenchDivision, {-1, -1}, 1, true},        // hold the river line
    {&DemoFormations::frenchFixedRegiment, {31, 18}, 6, false},  // once released, against Aubrevil
    {&DemoFormations::britishDivision, {22, 19}, 2, false},      // up to the plateau
    {&DemoFormations::britishDivision, {27, 11}, 11, false},     // and down to the ford on the second morning
};

void GiveOrders(Control& engine, const DemoFormations& formations) {
    for (const OrderSpec& spec : PreOrders) {
        PreOrder order;
        order.formation = FormationOf(engine, formations.*spec.formation);
        order.x = spec.hex.x;
        order.y = spec.hex.y;
        order.startTurn = spec.startTurn;
        order.direct = spec.direct;
        ListAppend(engine.preOrders, order);
    }
}

} // namespace

void WriteDemoTitle(const std::filesystem::path& folder) {
    Map map;
    BuildDemoMap(map);
    OB ob;
    ForcePlan plan;
    const DemoFormations formations = BuildDemoForces(ob, plan);
    Pdata rules;
    FillRules(rules);
    WriteModules(folder, DemoFiles, map, ob, rules, DemoAISwitches);

    auto engine = std::make_unique<Control>();
    LoadModules(*engine, folder, DemoFiles);
    WriteHeader(*engine);
    DeployForces(*engine, plan);
    PrepareGround(*engine);
    ScheduleEvents(*engine, formations);
    GiveOrders(*engine, formations);
    WriteScenario(*engine, folder / "Scenarios" / ScenarioFile, Presentation);
}

} // namespace mkdemo
