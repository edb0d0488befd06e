#pragma once
// The scenario the speed measurements load: the benchmark battlefield with a corps front of French
// and German divisions, some three thousand counters in all, made at build time.
#include <filesystem>

namespace mkdemo {

void WriteBenchTitle(const std::filesystem::path& folder);

} // namespace mkdemo
