#pragma once
// Putting a scenario together in an engine: the module files loaded as the scenario reader loads
// them, counters placed where the rules allow them to stand, reinforcement groups scheduled, and the
// scenario file written once it reads back to the same text.
#include "Forces.h"

#include <filesystem>
#include <string>
#include <vector>

class Control;
class Map;
class OB;
class Pdata;

namespace mkdemo {

// The module files of a scenario, by their names in their folders.
struct ModuleFiles {
    const char* map; // in "Scenarios"
    const char* ob;  // in "Data", as the two below
    const char* rules;
    const char* ai;
};

// Writes the map, the order of battle, the parameter data, the A/I parameters and the weather table
// into the title's folders.
void WriteModules(const std::filesystem::path& folder, const ModuleFiles& files, const Map& map, const OB& ob,
                  const Pdata& rules);

// Loads the module files into the engine with the folder as the home folder; the engine's grids then
// have the map's size and its order of battle is the one the scenario's records name.
void LoadModules(Control& engine, const std::filesystem::path& folder, const ModuleFiles& files);

// Places the plan's units and schedules its arrival groups (each arriving in march columns). Throws
// when a counter would stand off the map, on ground its unit cannot enter, beside the enemy in one
// hex or over the stacking limit.
void DeployForces(Control& engine, const ForcePlan& plan);

// Writes the scenario after checking that reading it gives back the same text, then the lines kept
// after it: the author and the description (a backslash in it breaks the line where it is shown).
void WriteScenario(const Control& engine, const std::filesystem::path& path,
                   const std::vector<std::string>& kept = {});

} // namespace mkdemo
