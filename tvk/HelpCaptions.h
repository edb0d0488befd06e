#pragma once
// The captions of the game's dialogs that have a Help button. The button opens the user manual at the
// named destination equal to the dialog's caption, so the manual builder gives each caption a page
// of "user.pdf" and the tests check that the built manual names every one. A dialog with a Help button
// adds its caption here, one line, in alphabetical order.
namespace helpcaptions {

inline constexpr const char* Captions[] = {
    "A/I Action Dialog", "A/I Order Dialog", "Advantage Dialog", "Optional Rules Dialog", "Victory Dialog",
};

} // namespace helpcaptions
