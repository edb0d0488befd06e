#pragma once
// The captions of the editor's dialogs that have a Help button. The button opens the editor's manual at
// the named destination equal to the dialog's caption, so the manual builder gives each caption a page
// of the manual and the tests check that the built manual names every one. A dialog with a Help button
// adds its caption here, one line, in alphabetical order.
namespace edit::helpcaptions {

inline constexpr const char* Captions[] = {
    "Add Availability Dialog",   "Air Availability Dialog", "Air Support Dialog",
    "Bridge/Wall Damage Dialog", "Description Dialog",      "Ferry Dialog",
    "Find Unit Dialog",          "Header Dialog",           "High Wall Dialog",
    "Location Dialog",           "Objectives Dialog",       "SAM Site Dialog",
    "Selection Dialog",          "Set Objective Dialog",    "Shift Dialog",
    "Strength Dialog",           "Supply Source Dialog",    "Supply Sources Dialog",
    "Wired Bridge Dialog",
};

} // namespace edit::helpcaptions
