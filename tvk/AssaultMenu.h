#pragma once
// The Assault menu: planning and resolving assaults. A plan is a defending hex and the units around it
// committed to attack it; the engine keeps it, this layer checks that the player may act, shows the
// engine's texts and keeps the map, the peer and the replay in step.
#include "UnitsMenu.h"

#include <vector>

class AssaultMenu : public UnitsMenu {
    Q_OBJECT
public:
    explicit AssaultMenu(WindowServices services);
    ~AssaultMenu() override;

    // The player's drop of the selected units onto the map view's target hex.
    void Assault();
    void InitAssault(int x, int y);
    void OnAddAssault();
    void OnBeginAssault();
    void OnCancelAssault();
    void OnResolve();
    void OnShowOdds();
    // Plans an assault in one go: sets the defending hex, commits the units one by one and gathers the
    // refusals and the odds into the text. A drop that commits nothing changes no plan: a plan it set up
    // is dropped, a plan on another hex that it replaced is put back as it was.
    void SemiAutoAssault(CharString& text, int fromX, int fromY, const int* units, int count, int targetX,
                         int targetY, bool& changed);

private:
    void AddAssaultCommands();
    // The panel's selected units as stack positions from 1; at most the panel's maximum.
};
