#pragma once
// The title's weather table: one entry a month over the years of the war, from the climate of the
// Morvane valley.
#include <iosfwd>

namespace mkdemo {

bool WriteWeatherTable(std::ostream& out);

} // namespace mkdemo
