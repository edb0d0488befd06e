#pragma once
// What the game window is given from outside: the sound player, the sender of action messages and
// the screen it judges its tool bar and its file-selection dialog by, the Alt, Ctrl and Shift keys'
// state and the command line's values.
// Tests put in recording and fixed ones.
#include "ActionSender.h"
#include "SoundPlayer.h"
#include "StartValues.h"

#include <functional>
#include <memory>

struct WindowServices {
    std::unique_ptr<SoundPlayer> player;   // none: the audio device
    std::unique_ptr<ActionSender> sender;  // none: the silent sender
    std::function<int()> screenWidth;      // none: the primary screen's width
    std::function<int()> screenHeight;     // none: the primary screen's height
    std::function<bool()> activeMaximised; // none: the active window's state (maximised when none)
    std::function<bool()> altDown;         // none: the keyboard's state
    std::function<bool()> ctrlDown;        // none: the keyboard's state
    std::function<bool()> shiftDown;       // none: the keyboard's state
    StartValues start;
};
