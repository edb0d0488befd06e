#pragma once
// The Settings menu: its commands only set the settings, whose change callbacks apply them; its check
// marks show the settings. It also shows the optional rules of the battle and edits the scrolling
// buffer, and clears every setting.
#include "ApplWindow.h"
#include "GameOptions.h"

namespace qx {
class CommandUi;
}

class OptionsMenu : public ApplWindow {
    Q_OBJECT
public:
    explicit OptionsMenu(WindowServices services);
    ~OptionsMenu() override;

    // The rules dialog of the running title, open to changes, as a battle begins; on OK the mask becomes
    // the dialog's and the answer is true.
    bool EditRuleMask(unsigned& mask);
    // Asks first; Yes forgets every dialog's placement and resets every setting to its default.
    void OnClearSettings();
    // The battle's rules, read-only: they change only when a scenario begins.
    void OnOptionalRules();
    // Edits the edge band of the map view's scrolling; the setting changes only on OK.
    void OnScrollingBuffer();
    // Hides the tool bar, or brings back the size it had.
    void OnToolBarNone();

    // The tool-bar size "None" returns to, for the whole run.
    static int rememberedToolBarSize;

private:
    void AddSettingsCommands();
    // A command that sets an option to a value; its check mark shows when the option has it.
    template <class T> void AddChoice(int id, GameOptions::TypedOption<T>& option, int value);
    void AddInitialViewCommands();
    // A command that inverts a yes/no option; its check mark shows when the option is on.
    void AddToggle(int id, GameOptions::TypedOption<bool>& option);
};
