#pragma once
// What the editor window takes from outside: the screen width its tool bar is chosen by and the Ctrl
// key's state. Tests put in fixed ones.
#include <functional>

namespace edit {
struct WindowHooks {
    std::function<int()> screenWidth; // none: the primary screen's width
    std::function<bool()> ctrlDown;   // none: the keyboard's state
};
} // namespace edit
