/*
 * Binds the numbered commands of the settings menu to the shared GameSettings options. Most
 * commands get a pair of handlers, one that sets an option and one that derives the check mark
 * from its current value, so a mark needs no state of its own. The constructor registers them all
 * through AddSettingsCommands(), with AddToggle() and AddChoice() covering the regular cases.
 * Commands that need a dialog or a question have their own methods, which change nothing unless
 * the person confirms.
 */
#include "OptionsMenu.h"

#include "Auxiliary.h"
#include "Control.h"
#include "GameSettings.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Misc.h"
#include "RuleDialog.h"
#include "ScrollingBufferDialog.h"
#include "xmfc/SmartDialog.h"

// Starts at 4, a valid size between 3 and 5, so that OnToolBarNone() has something to return to
// when the tool bar was already hidden as the run began.
int OptionsMenu::rememberedToolBarSize = 4;

OptionsMenu::OptionsMenu(WindowServices services) : ApplWindow(std::move(services)) {
    TRACE_OP(1, "OptionsMenu::OptionsMenu");
    AddSettingsCommands();
}

OptionsMenu::~OptionsMenu() = default;

// Both handlers keep a reference to the option, which must therefore outlive the router's entries;
// the value is copied, so callers may pass a loop variable.
template <class T> void OptionsMenu::AddChoice(int id, GameOptions::TypedOption<T>& option, int value) {
    qx::CommandRouter& router = Commands();
    router.Add(id, [&option, value]() { option.Set(static_cast<T>(value)); });
    router.AddUpdate(id, [&option, value](qx::CommandUi& ui) { ui.SetCheck(option.Get() == value ? 1 : 0); });
}

void OptionsMenu::AddInitialViewCommands() {
    TRACE_OP(1, "OptionsMenu::AddInitialViewCommands");
    GameSettings& s = GameSettings::Instance();
    qx::CommandRouter& router = Commands();
    // Choosing the last view leaves the initial setting alone; the marks below give way to this
    // one while the option is on.
    router.Add(1401, [&s]() { s.last.Set(true); });
    router.AddUpdate(1401, [&s](qx::CommandUi& ui) { ui.SetCheck(s.last.Get() ? 1 : 0); });
    // Each pair is a command and its zoom level. The levels do not follow the command order, so
    // they cannot be computed from the id.
    const int views[][2] = {{1402, 0}, {1403, 1}, {1404, 4}, {1405, 3}, {1406, 2}};
    for (const auto& entry : views) {
        const int id = entry[0];
        const int view = entry[1];
        router.Add(id, [&s, view]() {
            s.initial.Set(ZoomLevel(view));
            // Without this the last view would still take precedence, and the chosen view would
            // show no check mark.
            s.last.Set(false);
        });
        router.AddUpdate(id, [&s, view](qx::CommandUi& ui) {
            // Testing last first keeps two marks from showing together: with last on and initial
            // at 4, only 1401 is marked, not 1404.
            ui.SetCheck(!s.last.Get() && s.initial.Get() == view ? 1 : 0);
        });
    }
}

void OptionsMenu::AddSettingsCommands() {
    TRACE_OP(1, "OptionsMenu::AddSettingsCommands");
    GameSettings& s = GameSettings::Instance();
    qx::CommandRouter& router = Commands();
    const std::pair<int, GameOptions::TypedOption<bool>*> toggles[] = {
        {1301, &s.intro},       {1302, &s.prompt},   {1303, &s.beep},      {1304, &s.blink},
        {1305, &s.smooth},      {1307, &s.wheel},    {1308, &s.sound},     {1309, &s.movement},
        {1310, &s.background},  {1313, &s.outlines}, {1322, &s.save},      {1339, &s.highlight},
        {1340, &s.encrypt},     {1341, &s.nosave},   {1342, &s.ask},       {1343, &s.continuous},
        {1344, &s.altlabels},   {1345, &s.counters}, {1346, &s.altscroll}, {1347, &s.onmap},
        {1354, &s.nightshading}};
    // The table holds pointers into the settings singleton, so the handlers stay valid after this
    // local array is gone.
    for (const auto& [id, option] : toggles)
        AddToggle(id, *option);
    // The icons change through the window, whose unit layer has its own part in it.
    router.Add(1311, [this]() { ToggleIcons(); });
    router.AddUpdate(1311, [&s](qx::CommandUi& ui) { ui.SetCheck(s.icons.Get() ? 1 : 0); });
    // The confirmation of speed changes is the A/I menu's command; only its mark is shown here.
    router.AddUpdate(1825, [&s](qx::CommandUi& ui) { ui.SetCheck(s.confirmspeeds.Get() ? 1 : 0); });

    // The scrolling marks follow the type in use, which a refused change leaves as it was.
    const int scrolling[][2] = {{1350, 2}, {1351, 1}, {1352, 0}};
    for (const auto& entry : scrolling) {
        const int id = entry[0];
        const int kind = entry[1];
        router.Add(id, [&s, kind]() { s.scrolling.Set(ScrollingTypeValue(kind)); });
        // The mark reads the global type and not s.scrolling, so it shows what is in force even
        // when the setting holds another value.
        router.AddUpdate(id, [kind](qx::CommandUi& ui) { ui.SetCheck(qx::_scrolling_type == kind ? 1 : 0); });
    }
    router.Add(1353, [this]() { OnScrollingBuffer(); });

    // Category -1 gets command 1324, 0 gets 1325 and 6 gets 1331, just below 1332, the command
    // that hides the tool bar.
    for (int category = -1; category <= 6; ++category)
        AddChoice(category < 0 ? 1324 : 1325 + category, s.toolbarcategory, category);
    router.Add(1332, [this]() { OnToolBarNone(); });
    router.AddUpdate(1332, [&s](qx::CommandUi& ui) { ui.SetCheck(s.toolbartype.Get() == 0 ? 1 : 0); });
    // Sizes 3 to 5 become commands 1333 to 1335. Size 0 is the hidden tool bar and has its own
    // command above, because choosing it again must restore the earlier size.
    for (int type = 3; type <= 5; ++type)
        AddChoice(1330 + type, s.toolbartype, type);
    for (int size = 0; size <= 2; ++size)
        AddChoice(1336 + size, s.cursorsize, size);
    for (int kind = 0; kind <= 1; ++kind)
        AddChoice(1314 + kind, s.hexhighlighttype, kind);
    for (int colour = 0; colour <= 2; ++colour)
        AddChoice(1316 + colour, s.contourscolor, colour);
    // Widths start at 1, so they take 1319 to 1321 and do not collide with the colours, which end
    // at 1318.
    for (int width = 1; width <= 3; ++width)
        AddChoice(1318 + width, s.contourswidth, width);
    for (int position = 0; position <= 3; ++position)
        AddChoice(1501 + position, s.info, position);
    AddInitialViewCommands();

    router.Add(1348, [this]() { OnOptionalRules(); });
    router.Add(40001, [this]() { OnClearSettings(); });
    router.SetPrompt(1322, "Toggle Auto-Save mode\nAuto Save");
    router.SetPrompt(1342, "Ask before advancing turn/phase\nAsk Before Advancing");
    router.SetPrompt(1348, "Display Optional Rules dialog\nOptional Rules");
    router.SetPrompt(1353, "Change window edge scrolling buffer\nWindow Edge Scrolling Buffer");
    router.SetPrompt(40001, "Clear all game and window preferences\nClear Settings");
    // The category buttons of the drawn tool bar choose the buttons it shows after its common part.
    const char* const categories[] = {"Show every button on one static tool bar\nStatic Tool Bar",
                                      "Show every command's button\nAll Buttons",
                                      "Show the buttons of the unit commands\nUnit Buttons",
                                      "Show the buttons of fire and assault\nCombat Buttons",
                                      "Show the buttons of the engineer commands\nEngineer Buttons",
                                      "Show the buttons of the reports\nReport Buttons",
                                      "Show the buttons of the map's displays\nMap Buttons",
                                      "Show the buttons of the unit highlights\nHighlight Buttons"};
    // The texts start with category -1, hence the shift by one: -1 takes categories[0] for command
    // 1324, and 6 takes categories[7] for 1331. A new category needs an entry here and a wider
    // range in both loops.
    for (int category = -1; category <= 6; ++category)
        router.SetPrompt(1325 + category, categories[category + 1]);
}

void OptionsMenu::AddToggle(int id, GameOptions::TypedOption<bool>& option) {
    qx::CommandRouter& router = Commands();
    // The new value is worked out when the command runs, so a change made elsewhere in the
    // meantime is respected.
    router.Add(id, [&option]() { option.Set(!option.Get()); });
    router.AddUpdate(id, [&option](qx::CommandUi& ui) { ui.SetCheck(option.Get() ? 1 : 0); });
}

bool OptionsMenu::EditRuleMask(unsigned& mask) {
    TRACE_OP(1, "OptionsMenu::EditRuleMask");
    const TitleRow& running = TitleTableRow(RunningTitleIndex());
    RuleDialog dialog(running.ruleDialog, this, mask, false, IsModern());
    // Any answer but OK leaves the caller's mask untouched, so the false result can be ignored
    // without harm to it.
    if (dialog.DoModal() != IDOK)
        return false;
    mask = dialog.Mask();
    return true;
}

void OptionsMenu::OnClearSettings() {
    TRACE_OP(1, "OptionsMenu::OnClearSettings");
    // The second button, No, is the default, so a hasty Enter does not wipe the settings.
    const int answer =
        MessageBoxX("Are you sure? This will clear all of your existing settings and reset the "
                    "saved position and sizes of all dialog windows.",
                    "Clear Settings", MB_YESNO | MB_DEFBUTTON2);
    if (answer != IDYES)
        return;
    CSmartDialog::ClearAllPreferences();
    GameSettings::Instance().Registry().ResetAll();
}

void OptionsMenu::OnOptionalRules() {
    TRACE_OP(1, "OptionsMenu::OnOptionalRules");
    const TitleRow& running = TitleTableRow(RunningTitleIndex());
    // The dialog gets the engine's flags by value and its result is dropped, so nothing done in it
    // reaches the battle.
    RuleDialog dialog(running.ruleDialog, this, static_cast<unsigned>(Engine().optionFlags), true, false);
    dialog.DoModal();
}

void OptionsMenu::OnScrollingBuffer() {
    TRACE_OP(1, "OptionsMenu::OnScrollingBuffer");
    GameSettings& settings = GameSettings::Instance();
    ScrollingBufferDialog dialog(settings.scrollingbuffer.Get(), this);
    // Set() runs only on OK; the dialog edits its own value until then.
    if (dialog.DoModal() == IDOK)
        settings.scrollingbuffer.Set(dialog.Value());
}

void OptionsMenu::OnToolBarNone() {
    TRACE_OP(1, "OptionsMenu::OnToolBarNone");
    GameOptions::TypedOption<ToolBarTypeValue>& type = GameSettings::Instance().toolbartype;
    // A toggle: at size 5 the first call stores 5 and sets 0, and the second finds 0 and sets 5
    // again. The size must be stored before it is overwritten.
    if (type.Get() != 0) {
        rememberedToolBarSize = type.Get();
        type.Set(ToolBarTypeValue(0));
    } else {
        type.Set(ToolBarTypeValue(rememberedToolBarSize));
    }
}
