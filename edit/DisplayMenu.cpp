#include "DisplayMenu.h"

#include "Draw.h"
#include "Logging.h"

namespace edit {
DisplayMenu::DisplayMenu(WindowHooks hooks) : UnitsMenu(std::move(hooks)) {
    TRACE_OP(1, "DisplayMenu::DisplayMenu");
    AddCommands();
}

DisplayMenu::~DisplayMenu() {
    TRACE_OP(1, "DisplayMenu::~DisplayMenu");
}

void DisplayMenu::AddCommands() {
    TRACE_OP(1, "DisplayMenu::AddCommands");
    qx::CommandRouter& router = Commands();
    Draw* view = View();
    router.Add(906, [this]() { ToggleFullScreenMap(); });
    router.AddUpdate(906, [this](qx::CommandUi& ui) { ui.SetCheck(FullScreen()); });
    router.Add(907, [view]() { view->SetContours(!view->ShowsContours(), true); });
    router.AddUpdate(907, [view](qx::CommandUi& ui) { ui.SetCheck(view->ShowsContours()); });
    router.Add(911, [view]() { view->SetDivisionalMarkings(!view->DivisionalMarkingsOn()); });
    router.AddUpdate(911, [view](qx::CommandUi& ui) { ui.SetCheck(view->DivisionalMarkingsOn()); });
}

void DisplayMenu::DestroyDialogs() {}
} // namespace edit
