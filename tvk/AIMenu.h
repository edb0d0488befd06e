#pragma once
// The A/I menu: the computer opponent's step driver and its dialogs.
#include "ModemMenu.h"

class AIMenu : public ModemMenu {
    Q_OBJECT
public:
    explicit AIMenu(WindowServices services);
    ~AIMenu() override;
    void ClearDisplay() override;
    void MakeDialogs() override;
    void DeleteDialogs() override;
};
