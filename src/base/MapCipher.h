#pragma once
// The rotor machine that enciphers the layer characters of map files. Its reflector pairs the
// characters, so enciphering and deciphering are the same operation.
#include "CipherRotor.h"

#include <vector>

class MapCipher {
public:
    explicit MapCipher(int rotorCount);

    // Steps the rotors, then passes the character; bytes outside 32..126 come back unchanged. Inline
    // and untraced, as everything run once per map character.
    unsigned char Decode(unsigned char c) {
        StepRotors();
        return reflector.IsPrintable(c) ? Pass(c) : c;
    }
    // A printable character through the rotors, the reflector and back: each rotor's ForwardPass and
    // BackwardPass, worked on offsets.
    unsigned char Pass(unsigned char c) const {
        int i = c - CipherRotor::First;
        for (const CipherRotor& rotor : rotors)
            i = rotor.ForwardOffset(i);
        i = reflector.ForwardOffset(i);
        for (auto rotor = rotors.rbegin(); rotor != rotors.rend(); ++rotor)
            i = rotor->BackwardOffset(i);
        return static_cast<unsigned char>(CipherRotor::First + i);
    }
    // New tables and positions, drawn from the generator: rotor 0, 1, ..., then the reflector.
    void Setup(RandomSC& generator);
    void StepRotors() {
        for (CipherRotor& rotor : rotors) {
            rotor.Step();
            if (rotor.position != rotor.turnover)
                break;
        }
    }

    std::vector<CipherRotor> rotors;
    CipherRotor reflector;
};

// The process-wide machine with two rotors that the map readers and writers share.
MapCipher& TheMapCipher();
