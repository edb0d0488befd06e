#pragma once
// A layer without commands of its own, kept so that the chain matches the game's.
#include "StatusMenu.h"

namespace edit {
class PhaseMenu : public StatusMenu {
    Q_OBJECT
public:
    explicit PhaseMenu(WindowHooks hooks = {});
    ~PhaseMenu() override;
};
} // namespace edit
