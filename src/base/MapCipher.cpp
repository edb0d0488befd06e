#include "MapCipher.h"

#include "Logging.h"
#include "Random.h"

MapCipher::MapCipher(int rotorCount) : rotors(static_cast<size_t>(rotorCount > 0 ? rotorCount : 1)) {
    TRACE_OP(1, "MapCipher::MapCipher");
}

// The per-character steps write no trace: a map of a few thousand hexes would put millions of
// lines into the engine log at the default level.
unsigned char MapCipher::Decode(unsigned char c) {
    StepRotors();
    return reflector.IsPrintable(c) ? Pass(c) : c;
}

unsigned char MapCipher::Pass(unsigned char c) const {
    for (const CipherRotor& rotor : rotors)
        c = rotor.ForwardPass(c);
    c = reflector.ForwardPass(c);
    for (auto rotor = rotors.rbegin(); rotor != rotors.rend(); ++rotor)
        c = rotor->BackwardPass(c);
    return c;
}

void MapCipher::Setup(RandomSC& generator) {
    TRACE_OP(1, "MapCipher::Setup");
    for (CipherRotor& rotor : rotors)
        rotor.Setup(generator);
    reflector.SetupReflector(generator);
}

void MapCipher::StepRotors() {
    for (CipherRotor& rotor : rotors) {
        rotor.Step();
        if (rotor.position != rotor.turnover)
            break;
    }
}

MapCipher& TheMapCipher() {
    static MapCipher cipher(2);
    return cipher;
}
