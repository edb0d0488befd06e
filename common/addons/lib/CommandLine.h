#pragma once
// The command line the game and the editors share: the arguments after the program's name joined into one
// line, groups of switch letters first, then the name of the file to open, which is the rest of the line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace commandline {

// Longer names are cut here, on a whole letter, as the line reader of the data files cuts its lines.
constexpr size_t MaxNameLength = 10240;

// The name the rest of the line from `at` holds: up to a line feed, the carriage return before it
// dropped; a quote mark at its start and the same mark at its end removed; then cut on a whole letter to
// MaxNameLength. A carriage return inside the name is the name's own and stays.
std::string FileName(std::string_view line, size_t at);
// The arguments as one line, an argument holding a blank, a tab or a carriage return, or beginning with a
// quote mark, in double quotes, so that FileName gives it back as it was.
std::string JoinArguments(const std::vector<std::string>& arguments);

} // namespace commandline
