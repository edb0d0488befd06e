/*
 * Turns finished map, order of battle, rules and force plan into files of a playable scenario. The
 * steps depend on each other: WriteModules puts the module files on disk, LoadModules reads them
 * into an engine, DeployForces looks up the plan's unit ids in the loaded order of battle, and
 * WriteScenario saves the engine's state. Errors surface as exceptions, so a bad placement stops
 * the work before a scenario file is written.
 */
#include "ScenarioBuilder.h"

#include "AIParameters.h"
#include "Auxiliary.h"
#include "Control.h"
#include "CountingStreamBuffer.h"
#include "TextFile.h"
#include "UnitItem.h"
#include "WeatherTable.h"

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace mkdemo {

namespace {

// LoadModules spells these folder names out again with backslashes; a change here must be made
// there too.
const std::filesystem::path MapFolder = "Scenarios";
const std::filesystem::path DataFolder = "Data";

std::string UnitAt(const UnitItem& unit, int x, int y) {
    return std::string(unit.name.c_str()) + " at (" + std::to_string(x) + "," + std::to_string(y) + ")";
}

// The plan carries ids only, so this fails when the loaded order of battle is not the one the plan
// was built with.
UnitItem& UnitOf(const Control& engine, int unitId) {
    UnitItem* unit = engine.ob.FindUnit(unitId);
    if (!unit)
        throw std::runtime_error("no unit has the id " + std::to_string(unitId));
    return *unit;
}

// The map check comes first because the later ones look things up by these coordinates. The
// counter must not be on the map yet, or its own points would count twice.
void CheckStandingPlace(const Control& engine, const Counter& counter, int x, int y) {
    const UnitItem& unit = *counter.unit;
    if (!engine.OnMap(x, y))
        throw std::runtime_error(UnitAt(unit, x, y) + " is off the map");
    // A movement cost of 0 marks terrain that the unit's mobility cannot enter.
    if (engine.pdata.moveCost[engine.Terrain(x, y)][unit.mobility] == 0)
        throw std::runtime_error(UnitAt(unit, x, y) + " stands on ground it cannot enter");
    // A negative side means that the hex is empty.
    const int occupant = engine.OccupyingSide(x, y);
    if (occupant >= 0 && occupant != counter.Side())
        throw std::runtime_error(UnitAt(unit, x, y) + " shares the hex with the enemy");
    // Reaching the limit exactly is allowed: with a maximum of 2000, 1200 points present and 800
    // more pass, while 801 more throw.
    if (engine.HexPoints(x, y, true) + Count::StackingPoints(counter) > engine.pdata.maxStacking)
        throw std::runtime_error(UnitAt(unit, x, y) + " is over the stacking limit");
}

// The qualified call runs the Units version of Write, whatever Control or its other bases declare
// under that name.
std::string ScenarioText(const Control& engine) {
    std::ostringstream out;
    if (!engine.Units::Write(out))
        throw std::runtime_error("the scenario cannot be written");
    return out.str();
}

} // namespace

// Units are placed one at a time, so each check sees those placed before it. Arrival groups
// follow, and their counters are measured against the starting layout without being put on the
// map.
void DeployForces(Control& engine, const ForcePlan& plan) {
    for (const PlacedUnit& placed : plan.placed) {
        Counter counter(&UnitOf(engine, placed.unitId));
        // Flags are set before the check, so it judges the counter in the state in which it will
        // be placed.
        counter.flags = placed.flags;
        CheckStandingPlace(engine, counter, placed.hex.x, placed.hex.y);
        engine.PlaceCounter(counter, placed.hex.x, placed.hex.y);
    }
    for (const Arrival& arrival : plan.arrivals) {
        Scheduled group;
        group.date = arrival.date;
        group.probability = arrival.probability;
        group.arrival = HexPair{arrival.hex.x, arrival.hex.y};
        group.conditional = HexPair{arrival.condition.x, arrival.condition.y};
        for (int unitId : arrival.unitIds) {
            Counter counter(&UnitOf(engine, unitId));
            counter.flags = CounterTravel;
            CheckStandingPlace(engine, counter, arrival.hex.x, arrival.hex.y);
            ListAppend(group.counters, counter);
        }
        // A null head means an empty list: the group was added to the plan but no unit names it.
        if (!group.counters.head)
            throw std::runtime_error("an arrival group brings no unit");
        ListAppend(engine.scheduled, group);
    }
}

// The home folder is set before reading because the file names are relative. The A/I file is given
// by its bare name, unlike the other three.
void LoadModules(Control& engine, const std::filesystem::path& folder, const ModuleFiles& files) {
    qx::SetGameHomeDirectory(folder.string());
    engine.mapFile = (std::string("Scenarios\\") + files.map).c_str();
    engine.obFile = (std::string("Data\\") + files.ob).c_str();
    engine.pdataFile = (std::string("Data\\") + files.rules).c_str();
    engine.aiFile = files.ai;
    if (!engine.ReadModuleData())
        throw std::runtime_error("the module files do not load");
}

// The weather table has a fixed name and so no entry in ModuleFiles. Each writer returns whether
// its output succeeded.
void WriteModules(const std::filesystem::path& folder, const ModuleFiles& files, const Map& map, const OB& ob,
                  const Pdata& rules) {
    WriteTextFile(folder / MapFolder / files.map, [&map](std::ostream& out) { return map.Write(out); });
    WriteTextFile(folder / DataFolder / files.ob, [&ob](std::ostream& out) { return ob.Write(out); });
    WriteTextFile(folder / DataFolder / files.rules,
                  [&rules](std::ostream& out) { return rules.Write(out); });
    WriteTextFile(folder / DataFolder / files.ai, WriteAIParameters);
    WriteTextFile(folder / DataFolder / "Weather.dat", WriteWeatherTable);
}

// The text is read into a fresh engine and written out again, and both texts must match. Nothing
// reaches the path until that holds.
void WriteScenario(const Control& engine, const std::filesystem::path& path,
                   const std::vector<std::string>& kept) {
    std::string text = ScenarioText(engine);
    auto check = std::make_unique<Control>();
    std::istringstream file(text);
    // Counts lines as the reader consumes them, so that a failed read can say roughly where it
    // stopped.
    CountingStreamBuffer counting(file.rdbuf());
    std::istream in(&counting);
    if (!check->Scenario::Read(in))
        throw std::runtime_error(path.string() + " does not read, at or before line " +
                                 std::to_string(counting.ReportLine()));
    if (ScenarioText(*check) != text)
        throw std::runtime_error(path.string() + " does not read back to the text written");
    // Added only after the comparison, since the engine does not write these lines and they would
    // make the texts differ.
    for (const std::string& line : kept)
        text += line + "\n";
    WriteTextFile(path, [&text](std::ostream& out) { return static_cast<bool>(out << text); });
}

} // namespace mkdemo
