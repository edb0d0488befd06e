#pragma once
// The Settings menu: its commands set the settings, whose callbacks apply them.
#include "ApplWindow.h"

class OptionsMenu : public ApplWindow {
    Q_OBJECT
public:
    explicit OptionsMenu(WindowServices services);
    ~OptionsMenu() override;

    // Edits the edge band of the map view's scrolling; the setting changes only on OK.
    void OnScrollingBuffer();
};
