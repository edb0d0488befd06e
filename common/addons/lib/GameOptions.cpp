/*
 * Holds the registry pointer, null while no GameOptionsImpl is alive.
 */
#include "GameOptions.h"

namespace GameOptions {

GameOptionsBase*& RegistryInstance() {
    static GameOptionsBase* registry = nullptr;
    return registry;
}

} // namespace GameOptions
