#pragma once
// The Units and A/I menus: the scheduled events of the scenario and the A/I's orders.
#include "OptionsMenu.h"

namespace edit {
class ReinfMenu : public OptionsMenu {
    Q_OBJECT
public:
    explicit ReinfMenu(WindowHooks hooks = {});
    ~ReinfMenu() override;
};
} // namespace edit
