#pragma once
// The captions of the game's dialogs that have a Help button. The button opens the user manual at the
// named destination equal to the dialog's caption, so the manual builder gives each caption a page
// of "user.pdf" and the tests check that the built manual names every one. A dialog with a Help button
// adds its caption here, one line, in alphabetical order.
namespace helpcaptions {

inline constexpr const char* Captions[] = {
    "A/I Action Dialog",       "A/I Order Dialog",
    "A/I Selection Dialog",    "Add Attachment Dialog",
    "Advantage Dialog",        "Air Availability Dialog",
    "Air Mission Dialog",      "Arrived Dialog",
    "Artillery Dialog",        "Comm Dialog",
    "Corps Attachment Dialog", "Deception Unit Dialog",
    "File Selection Dialog",   "Find Unit Dialog",
    "IP Address Dialog",       "Key Dialog",
    "Location Dialog",         "New Scenario Dialog",
    "Objectives Dialog",       "Optional Rules Dialog",
    "Player Dialog",           "Release Dialog",
    "Scheduled Dialog",        "Selection Dialog",
    "Strategy Dialog",         "Strength Dialog",
    "Supply Sources Dialog",   "Supply Variation Dialog",
    "Target Dialog",           "Timer Dialog",
    "Victory Dialog",          "View Strategy Dialog",
    "Withdrawal Dialog",
};

} // namespace helpcaptions
