#pragma once
// The Turn menu: the end of a phase, the engine's phase change and the start of the next.
#include "StatusMenu.h"

class PhaseMenu : public StatusMenu {
    Q_OBJECT
public:
    explicit PhaseMenu(WindowServices services);
    ~PhaseMenu() override;
    bool Startup() override;
    bool AdvanceNext(bool local) override;
    bool NewPhase() override;
    // Resolves the fire planned for the phase; the units layer does it.
    virtual void ResolvePlannedFire();
};
