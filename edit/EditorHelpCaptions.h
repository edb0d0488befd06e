#pragma once
// The captions of the editor's dialogs that have a Help button. The button opens the editor's manual at
// the named destination equal to the dialog's caption, so the manual builder gives each caption a page
// of the manual and the tests check that the built manual names every one. A dialog with a Help button
// adds its caption here, one line, in alphabetical order.
namespace edit::helpcaptions {

inline constexpr const char* Captions[] = {
    "A/I Order Dialog",
    "AI Bridge Command Add Dialog",
    "AI Bridge Command View Dialog",
    "AI Deception Deploy Hex Dialog",
    "Add Attachment Dialog",
    "Add Availability Dialog",
    "Add Release Dialog",
    "Add Strategy Dialog",
    "Add Supply Variation Dialog",
    "Add Withdrawal Dialog",
    "Air Availability Dialog",
    "Air Support Dialog",
    "Bridge/Wall Damage Dialog",
    "Corps Attachment Dialog",
    "Description Dialog",
    "Ferry Dialog",
    "Find Unit Dialog",
    "Header Dialog",
    "High Wall Dialog",
    "Location Dialog",
    "Modify Release Dialog",
    "Objectives Dialog",
    "Reinforce Dialog",
    "Release Dialog",
    "SAM Site Dialog",
    "Scheduled Dialog",
    "Selection Dialog",
    "Set Objective Dialog",
    "Shift Dialog",
    "Strategy Dialog",
    "Strength Dialog",
    "Supply Source Dialog",
    "Supply Sources Dialog",
    "Supply Variation Dialog",
    "View Strategy Dialog",
    "Wired Bridge Dialog",
    "Withdrawal Dialog",
};

} // namespace edit::helpcaptions
