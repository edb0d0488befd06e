/*
 * Fills a rotor's forward and reverse tables from a generator's draws. Setup makes a general
 * permutation and SetupReflector one whose characters map onto each other in pairs; both write
 * through SetPair, which sets the two directions together. The order of the draws decides the
 * result, so changing it gives another rotor from the same generator state.
 */
#include "CipherRotor.h"

#include "Logging.h"
#include "Random.h"

namespace {

// One uniform pick among the free slots: each free slot costs exactly one draw, whichever is chosen.
int ChooseFreeSlot(const bool (&free)[CipherRotor::Size], RandomSC& generator) {
    RandomHolder holder(&generator);
    // Stays -1 if nothing is free. Both callers use the answer as an index, and ask only while a
    // slot is free.
    int chosen = -1;
    for (int slot = 0; slot < CipherRotor::Size; ++slot) {
        // A later pick replaces an earlier one, so the loop has to run to the end.
        if (free[slot] && holder.Choose())
            chosen = slot;
    }
    return chosen;
}

unsigned char Printable(int offset) {
    return static_cast<unsigned char>(CipherRotor::First + offset);
}

} // namespace

CipherRotor::CipherRotor() : position(First), turnover(First) {
    TRACE_OP(1, "CipherRotor::CipherRotor");
    Reset();
}

void CipherRotor::MakePermutation(RandomSC& generator) {
    TRACE_OP(1, "CipherRotor::MakePermutation");
    bool free[Size];
    for (bool& slot : free)
        slot = true;
    for (int i = 0; i < Size; ++i) {
        const int s = ChooseFreeSlot(free, generator);
        free[s] = false;
        SetPair(Printable(i), Printable(s));
    }
}

// A character may pair with itself: its own slot is still a candidate when it picks.
void CipherRotor::MakeReflector(RandomSC& generator) {
    TRACE_OP(1, "CipherRotor::MakeReflector");
    bool free[Size];
    for (bool& slot : free)
        slot = true;
    for (int a = 0; a < Size; ++a) {
        // Already taken as the partner of an earlier character.
        if (!free[a])
            continue;
        const int s = ChooseFreeSlot(free, generator);
        free[a] = false;
        free[s] = false;
        SetPair(Printable(a), Printable(s));
        SetPair(Printable(s), Printable(a));
    }
}

void CipherRotor::Reset() {
    TRACE_OP(1, "CipherRotor::Reset");
    // Maps every character to itself; position and turnover are left alone.
    for (int i = 0; i < Size; ++i)
        forward[i] = reverse[i] = Printable(i);
}

void CipherRotor::SetPair(unsigned char a, unsigned char b) {
    if (!IsPrintable(a) || !IsPrintable(b))
        return;
    // The former partners keep their entries, so the tables are inverse to each other only after a
    // full set of pairs.
    forward[a - First] = b;
    reverse[b - First] = a;
}

void CipherRotor::Setup(RandomSC& generator) {
    TRACE_OP(1, "CipherRotor::Setup");
    // A draw of 0.5 gives 47.5, cut to 47, so character 79.
    position = Printable(static_cast<int>(Size * generator.Next()));
    turnover = Printable(static_cast<int>(Size * generator.Next()));
    MakePermutation(generator);
}

void CipherRotor::SetupReflector(RandomSC& generator) {
    TRACE_OP(1, "CipherRotor::SetupReflector");
    position = turnover = First;
    MakeReflector(generator);
}
