#pragma once
#include <string>

// Writes one PNG per sheet of the home's "Map/" folder and the demo nations' sheets: every cell
// enlarged on a checkerboard, numbered by its index (12 to a row where the sheet has symbol cells).
int WriteContactSheets(const std::string& home, const std::string& folder);
