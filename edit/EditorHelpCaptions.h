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
    "Add Release Dialog",
    "Add Strategy Dialog",
    "Add Supply Variation Dialog",
    "Add Withdrawal Dialog",
    "Corps Attachment Dialog",
    "Description Dialog",
    "Header Dialog",
    "Modify Release Dialog",
    "Reinforce Dialog",
    "Release Dialog",
    "Scheduled Dialog",
    "Strategy Dialog",
    "Supply Variation Dialog",
    "View Strategy Dialog",
    "Withdrawal Dialog",
};

} // namespace edit::helpcaptions
