#include "UnitsMenu.h"

#include "Control.h"
#include "Draw.h"
#include "HexInfo.h"
#include "Logging.h"

UnitsMenu::UnitsMenu(WindowServices services) : PhaseMenu(std::move(services)) {
    AddMoveCommands();
    AddStateCommands();
    AddFireCommands();
    AddArtilleryCommands();
    AddAirCommands();
}

UnitsMenu::~UnitsMenu() = default;

void UnitsMenu::AddMoveCommands() {}

void UnitsMenu::ClearDisplay() {
    PhaseMenu::ClearDisplay();
    HideArtDialog();
}

void UnitsMenu::DeleteDialogs() {
    DestroyArtDialog();
    PhaseMenu::DeleteDialogs();
}

UnitsMenu::Selection UnitsMenu::HotSpotSelection() const {
    Selection selection;
    selection.x = View()->CurrentX();
    selection.y = View()->CurrentY();
    selection.units = Panel()->SelectedIndices();
    if (selection.units.size() > static_cast<size_t>(HexInfo::MaxSelected))
        selection.units.resize(HexInfo::MaxSelected);
    ToOneBasedIds(selection.units.data(), selection.Count());
    return selection;
}

void UnitsMenu::MakeDialogs() {
    PhaseMenu::MakeDialogs();
    CreateArtDialog();
}

bool UnitsMenu::RunUnitCommand(const char* remoteText, const EngineCommand& command, Selection& done) {
    TRACE_OP(1, "UnitsMenu::RunUnitCommand");
    if (!IsLocalControl()) {
        ErrorMessage(remoteText);
        return false;
    }
    ClearMessage();
    done = HotSpotSelection();
    if (!CanCommandUnits(done.units.data(), done.Count(), done.x, done.y)) {
        ErrorMessage("Units are not under your command");
        return false;
    }
    const CharString refusal = command(done);
    if (refusal.Length() > 0) {
        ErrorMessage(refusal.c_str());
        return false;
    }
    SetModified(true);
    return true;
}

void UnitsMenu::StepOrOrder(int, int) {}

void UnitsMenu::ToggleIcons() {
    PhaseMenu::ToggleIcons();
    SetArtDialogIcons();
}

void UnitsMenu::WalkOrOrder(int, int) {}
