#pragma once
// The View menu: views, what the map shows, full screen and the jump map.
#include "UnitsMenu.h"

namespace edit {
class DisplayMenu : public UnitsMenu {
    Q_OBJECT
public:
    explicit DisplayMenu(WindowHooks hooks = {});
    ~DisplayMenu() override;

    void DestroyDialogs() override;

private:
    void AddCommands();
};
} // namespace edit
