#include "MapCipher.h"

#include "Logging.h"
#include "Random.h"

MapCipher::MapCipher(int rotorCount) : rotors(static_cast<size_t>(rotorCount > 0 ? rotorCount : 1)) {
    TRACE_OP(1, "MapCipher::MapCipher");
}

void MapCipher::Setup(RandomSC& generator) {
    TRACE_OP(1, "MapCipher::Setup");
    for (CipherRotor& rotor : rotors)
        rotor.Setup(generator);
    reflector.SetupReflector(generator);
}

MapCipher& TheMapCipher() {
    static MapCipher cipher(2);
    return cipher;
}
