#pragma once
// What the editor window takes from outside: the screen width its tool bar is chosen by and the states
// of the Ctrl, Alt and Shift keys. Tests put in fixed ones.
#include <functional>

namespace edit {
struct WindowHooks {
    std::function<int()> screenWidth{}; // none: the primary screen's width
    std::function<bool()> ctrlDown{};   // none: the keyboard's state
    std::function<bool()> altDown{};    // none: the keyboard's state
    std::function<bool()> shiftDown{};  // none: the keyboard's state
};
} // namespace edit
