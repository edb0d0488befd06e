#pragma once
// The Assault menu: planning and resolving assaults.
#include "UnitsMenu.h"

class AssaultMenu : public UnitsMenu {
    Q_OBJECT
public:
    explicit AssaultMenu(WindowServices services);
    ~AssaultMenu() override;
};
