#pragma once
// The Info menu: what the editor reports about the scenario.
#include "ReinfMenu.h"

namespace edit {
class StatusMenu : public ReinfMenu {
    Q_OBJECT
public:
    explicit StatusMenu(WindowHooks hooks = {});
    ~StatusMenu() override;
};
} // namespace edit
