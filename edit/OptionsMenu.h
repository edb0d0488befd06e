#pragma once
// The Settings menu: each command switches one setting of the window or the map view; the check marks show
// them.
#include "ApplWindow.h"

namespace edit {
class OptionsMenu : public ApplWindow {
    Q_OBJECT
public:
    explicit OptionsMenu(WindowHooks hooks = {});
    ~OptionsMenu() override;

    // The check mark of each item of the range shows its setting.
    void OnUpdateSettings(qx::CommandUi& ui);

private:
    void AddCommands();
};
} // namespace edit
