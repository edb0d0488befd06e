#pragma once
// The rotor machine that enciphers the layer characters of map files. Its reflector pairs the
// characters, so enciphering and deciphering are the same operation.
#include "CipherRotor.h"

#include <cstddef>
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
    // Decode by the tables PrepareQuick made: the same characters and steps, three lookups each.
    unsigned char DecodeQuick(unsigned char c) {
        StepRotors();
        if (!reflector.IsPrintable(c))
            return c;
        const size_t at = static_cast<size_t>(rotors[0].position - CipherRotor::First) * CipherRotor::Size;
        const size_t middle =
            static_cast<size_t>(rotors[1].position - CipherRotor::First) * CipherRotor::Size;
        const unsigned char in = quickIn[at + static_cast<size_t>(c - CipherRotor::First)];
        return static_cast<unsigned char>(CipherRotor::First + quickOut[at + quickMiddle[middle + in]]);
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
    // Makes DecodeQuick's tables for the rotors' present permutations, unless they were made for these
    // already: rotor 0's passes at each of its positions, and for each position of rotor 1 the way
    // through it, the reflector and back. False where they cannot stand in for Decode: not two rotors,
    // or a position or table entry outside the printable characters.
    bool PrepareQuick();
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

private:
    // By position then offset, each Size x Size.
    std::vector<unsigned char> quickIn;
    std::vector<unsigned char> quickMiddle;
    std::vector<unsigned char> quickOut;
    // The rotors the tables were made from, with the positions that do not step set to First.
    std::vector<CipherRotor> quickFrom;
};

// The process-wide machine with two rotors that the map readers and writers share.
MapCipher& TheMapCipher();
