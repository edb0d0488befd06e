#pragma once
// The Units menu's scheduled events: reinforcements, releases and withdrawals.
#include "AIMenu.h"

class ReinfMenu : public AIMenu {
    Q_OBJECT
public:
    explicit ReinfMenu(WindowServices services);
    ~ReinfMenu() override;
    void MakeDialogs() override;
    void DeleteDialogs() override;
};
