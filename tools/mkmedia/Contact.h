#pragma once
#include <string>

// Writes one PNG per sheet of the home's "Map/" folder and the demo nations' sheets: every cell
// enlarged on a checkerboard, numbered by its index (12 to a row where the sheet has symbol cells);
// and the tool bars' strips of the built-in resources, each picture under its command's number
// ("ToolBars.png" for the static bars and the editors', "ToolBarsDrawn-<size>.png" for the drawn bars).
int WriteContactSheets(const std::string& home, const std::string& resources, const std::string& folder);
