/*
 * Keys the shared rotor machine and works out the tables that let DecodeQuick replace the full
 * pass by three lookups. Setup must come first; a layer reader then calls PrepareQuick and falls
 * back on Decode when it returns false. Both ways step the same rotors, so each layer goes on from
 * the positions the one before it left.
 */
#include "MapCipher.h"

#include "Logging.h"
#include "Random.h"

#include <algorithm>
#include <cstring>

namespace {

// The turnover is not compared: no table depends on it, as StepRotors reads it from the live
// rotor.
bool SameTables(const CipherRotor& a, const CipherRotor& b) {
    return std::memcmp(a.forward, b.forward, sizeof a.forward) == 0 &&
           std::memcmp(a.reverse, b.reverse, sizeof a.reverse) == 0 && a.position == b.position;
}

bool AllPrintable(const CipherRotor& rotor) {
    const auto printable = [&rotor](unsigned char c) { return rotor.IsPrintable(c); };
    return std::all_of(std::begin(rotor.forward), std::end(rotor.forward), printable) &&
           std::all_of(std::begin(rotor.reverse), std::end(rotor.reverse), printable);
}

} // namespace

MapCipher::MapCipher(int rotorCount) : rotors(static_cast<size_t>(rotorCount > 0 ? rotorCount : 1)) {
    TRACE_OP(1, "MapCipher::MapCipher");
}

bool MapCipher::PrepareQuick() {
    TRACE_OP(2, "MapCipher::PrepareQuick");
    if (rotors.size() != 2 || !rotors[0].IsPrintable(rotors[0].position) ||
        !rotors[1].IsPrintable(rotors[1].position) || !reflector.IsPrintable(reflector.position))
        return false;
    // The tables cover every position of the two stepping rotors, so a machine that has only
    // stepped still matches. The reflector never steps, and its position stays part of the
    // comparison.
    std::vector<CipherRotor> from = {rotors[0], rotors[1], reflector};
    from[0].position = CipherRotor::First;
    from[1].position = CipherRotor::First;
    if (quickFrom.size() == from.size() && SameTables(quickFrom[0], from[0]) &&
        SameTables(quickFrom[1], from[1]) && SameTables(quickFrom[2], from[2]))
        return true;
    quickFrom.clear();
    if (!std::all_of(from.begin(), from.end(), AllPrintable))
        return false;
    constexpr size_t Size = CipherRotor::Size;
    quickIn.assign(Size * Size, 0);
    quickMiddle.assign(Size * Size, 0);
    quickOut.assign(Size * Size, 0);
    // Row p serves rotor 0 in quickIn and quickOut, but rotor 1 in quickMiddle.
    for (size_t p = 0; p < Size; ++p) {
        CipherRotor first = from[0];
        CipherRotor second = from[1];
        first.position = static_cast<unsigned char>(CipherRotor::First + p);
        second.position = first.position;
        for (size_t i = 0; i < Size; ++i) {
            const int offset = static_cast<int>(i);
            quickIn[p * Size + i] = static_cast<unsigned char>(first.ForwardOffset(offset));
            quickOut[p * Size + i] = static_cast<unsigned char>(first.BackwardOffset(offset));
            quickMiddle[p * Size + i] = static_cast<unsigned char>(
                second.BackwardOffset(reflector.ForwardOffset(second.ForwardOffset(offset))));
        }
    }
    quickFrom = std::move(from);
    return true;
}

void MapCipher::Setup(RandomSC& generator) {
    TRACE_OP(1, "MapCipher::Setup");
    // Reader and writer must draw in this same order, or one seed would give them different
    // machines.
    for (CipherRotor& rotor : rotors)
        rotor.Setup(generator);
    reflector.SetupReflector(generator);
}

MapCipher& TheMapCipher() {
    static MapCipher cipher(2);
    return cipher;
}
