/*
 * Adds commands 801 to 803 on top of the inherited menus and opens their dialogs modally. The two
 * hex lists work through listed_: ShowHexList stores a function that reads the chosen row, the
 * dialog calls OnListedHexChosen, and that selects the hex while the list stays open.
 */
#include "StatusMenu.h"

#include "Control.h"
#include "Logging.h"
#include "ObjectiveDialog.h"
#include "SourceDialog.h"
#include "StrengthDialog.h"

namespace edit {
StatusMenu::StatusMenu(WindowHooks hooks) : ReinfMenu(std::move(hooks)) {
    TRACE_OP(1, "StatusMenu::StatusMenu");
    // Calls this class's own AddCommands; the base constructor has already registered its
    // commands.
    AddCommands();
}

StatusMenu::~StatusMenu() {
    TRACE_OP(1, "StatusMenu::~StatusMenu");
}

void StatusMenu::AddCommands() {
    TRACE_OP(1, "StatusMenu::AddCommands");
    qx::CommandRouter& router = Commands();
    router.Add(801, [this]() { OnStrength(); });
    router.Add(802, [this]() { OnObjectives(); });
    router.Add(803, [this]() { OnSupplySources(); });
    router.SetPrompt(801, "Display current strengths\nStrengths");
    router.SetPrompt(802, "List Objectives\nObjectives");
    router.SetPrompt(803, "List Supply Sources\nSupply Sources");
}

void StatusMenu::OnListedHexChosen() {
    TRACE_OP(1, "StatusMenu::OnListedHexChosen");
    // Empty except while ShowHexList runs, so a call at another time does nothing.
    if (!listed_)
        return;
    const HexPair hex = listed_();
    SelectHex(hex.x, hex.y, false);
}

void StatusMenu::OnObjectives() {
    TRACE_OP(1, "StatusMenu::OnObjectives");
    ObjectiveDialog dialog(this, Engine(), InfoReader::Author);
    // Must be set before ShowHexList, which does not return until the dialog ends.
    dialog.SetCallback(std::make_unique<ClassCallbackk<StatusMenu>>(this, &StatusMenu::OnListedHexChosen));
    ShowHexList([&dialog]() { return HexPair{dialog.ChosenX(), dialog.ChosenY()}; }, dialog);
}

void StatusMenu::OnStrength() {
    TRACE_OP(1, "StatusMenu::OnStrength");
    StrengthDialog dialog(this, Engine(), InfoReader::Author);
    dialog.DoModal();
}

void StatusMenu::OnSupplySources() {
    TRACE_OP(1, "StatusMenu::OnSupplySources");
    SourceDialog dialog(this, Engine(), InfoReader::Author);
    dialog.SetCallback(std::make_unique<ClassCallbackk<StatusMenu>>(this, &StatusMenu::OnListedHexChosen));
    ShowHexList([&dialog]() { return HexPair{dialog.ChosenX(), dialog.ChosenY()}; }, dialog);
}

void StatusMenu::ShowHexList(std::function<HexPair()> chosen, CSmartDialog& dialog) {
    TRACE_OP(1, "StatusMenu::ShowHexList");
    listed_ = std::move(chosen);
    dialog.DoModal();
    // The stored function refers to a dialog local to the caller, so it is dropped before that
    // dialog is destroyed.
    listed_ = nullptr;
}
} // namespace edit
