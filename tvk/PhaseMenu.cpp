#include "PhaseMenu.h"

PhaseMenu::PhaseMenu(WindowServices services) : StatusMenu(std::move(services)) {}

PhaseMenu::~PhaseMenu() = default;

bool PhaseMenu::AdvanceNext(bool local) {
    return StatusMenu::AdvanceNext(local);
}

bool PhaseMenu::NewPhase() {
    return StatusMenu::NewPhase();
}

void PhaseMenu::ResolvePlannedFire() {}

bool PhaseMenu::Startup() {
    return StatusMenu::Startup();
}
