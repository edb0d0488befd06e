#pragma once
// The Info menu: strength, victory, weather and the other reports.
#include "ReinfMenu.h"

class StatusMenu : public ReinfMenu {
    Q_OBJECT
public:
    explicit StatusMenu(WindowServices services);
    ~StatusMenu() override;
    void MakeDialogs() override;
    void DeleteDialogs() override;
};
