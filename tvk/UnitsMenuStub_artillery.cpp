#include "Control.h"
#include "Logging.h"
#include "Misc.h"
#include "UnitsMenu.h"

// Stands in for the direct-fire layer's choice of the kind of fire: normal fire.
bool UnitsMenu::ChooseAltFire(const int*, int, int, int) {
    specialWeapon = FireNormal;
    return true;
}

// Stands in for the direct-fire layer's fire routine: the engine's fire at a unit drawn at random,
// told to the peer.
void UnitsMenu::FireAt(const int* positions, int count, int x, int y, int tx, int ty) {
    TRACE_OP(1, "UnitsMenu::FireAt");
    Control& engine = Engine();
    const int target = 1 + static_cast<int>(RandomNumber() * engine.StackCount(tx, ty));
    ModemFire(positions[0], x, y, 64, tx, ty, 0);
    engine.Fire(x, y, tx, ty, positions, count, target, specialWeapon);
    ModemFireResult(x, y, tx, ty);
}
