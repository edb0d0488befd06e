#pragma once
// The View menu: view modes, overlays, highlights and the jump map.
#include "AssaultMenu.h"

class DisplayMenu : public AssaultMenu {
    Q_OBJECT
public:
    explicit DisplayMenu(WindowServices services);
    ~DisplayMenu() override;
    void MakeDialogs() override;
    void DeleteDialogs() override;
};
