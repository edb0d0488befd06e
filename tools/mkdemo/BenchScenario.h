#pragma once
// The scenarios the speed measurements load: the benchmark battlefield with a corps front of French
// and German divisions, some three thousand counters in all ("Bench.scn", 300 x 200), and the same
// country drawn smaller with as dense a front ("Bench200x150.scn" and "Bench100x100.scn"), for the
// growth of the A/I's turn with the map; made at build time.
#include <filesystem>

namespace mkdemo {

void WriteBenchTitle(const std::filesystem::path& folder);

} // namespace mkdemo
