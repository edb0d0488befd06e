#pragma once
// The demo title's text data: the Valcresse scenario with its map, order of battle, parameter data,
// weather table and A/I parameters.
#include <filesystem>

namespace mkdemo {

// Writes the files into the title's folder ("Scenarios" and "Data" below it).
void WriteDemoTitle(const std::filesystem::path& folder);

} // namespace mkdemo
