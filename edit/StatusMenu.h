#pragma once
// The Info menu: the strength of both sides with their victory points, the objectives and the supply
// sources of the scenario, in the game's dialogs as the author reads them. A chosen row of a list brings
// its hex into view while the dialog stays open.
#include "Counter.h"
#include "ReinfMenu.h"

#include <functional>

class CSmartDialog;

namespace edit {
class StatusMenu : public ReinfMenu {
    Q_OBJECT
public:
    explicit StatusMenu(WindowHooks hooks = {});
    ~StatusMenu() override;

    // ---- Commands ----
    void OnObjectives();
    void OnStrength();
    void OnSupplySources();

    // The callback of the lists of hexes: the hex of the row chosen in the list shown becomes the hot
    // spot and comes into view.
    void OnListedHexChosen();

protected:
    // Runs a list of hexes modally; chosen gives the hex of its row chosen last.
    void ShowHexList(std::function<HexPair()> chosen, CSmartDialog& dialog);

private:
    void AddCommands();

    std::function<HexPair()> listed_;
};
} // namespace edit
