#pragma once
// The captions of the submap editor's dialogs that have a Help button. The button opens the editor's
// manual "qxsub.pdf" at the named destination equal to the dialog's caption, so the manual builder gives
// each caption a page of the manual and the tests check that the built manual names every one. A dialog
// with a Help button adds its caption here, one line, in alphabetical order.
namespace qxsub::helpcaptions {

inline constexpr const char* Captions[] = {
    "Label Dialog",
};

} // namespace qxsub::helpcaptions
