#pragma once
// One rotor of the map text cipher: a permutation of the 95 printable characters (32..126) with a
// rotating position.

class RandomSC;

class CipherRotor {
public:
    static constexpr int Size = 95;
    static constexpr unsigned char First = 32;

    CipherRotor();

    // Lookups, passes and steps run once per map character: inline and untraced.
    unsigned char BackwardPass(unsigned char c) const { return ShiftOut(ReverseLookup(ShiftIn(c))); }
    unsigned char ForwardLookup(unsigned char c) const { return IsPrintable(c) ? forward[c - First] : c; }
    unsigned char ForwardPass(unsigned char c) const { return ShiftOut(ForwardLookup(ShiftIn(c))); }
    bool IsPrintable(unsigned char c) const { return c >= First && c < First + Size; }
    void MakePermutation(RandomSC& generator);
    void MakeReflector(RandomSC& generator);
    void Reset();
    unsigned char ReverseLookup(unsigned char c) const { return IsPrintable(c) ? reverse[c - First] : c; }
    void SetPair(unsigned char a, unsigned char b);
    void Setup(RandomSC& generator);
    void SetupReflector(RandomSC& generator);
    unsigned char ShiftIn(unsigned char c) const {
        return static_cast<unsigned char>(First + ((c - First) + (position - First)) % Size);
    }
    unsigned char ShiftOut(unsigned char c) const {
        const int offset = ((c - First) - (position - First)) % Size;
        return static_cast<unsigned char>(First + (offset < 0 ? offset + Size : offset));
    }
    void Step() { position = static_cast<unsigned char>(First + (position - First + 1) % Size); }

    unsigned char forward[Size];
    unsigned char reverse[Size];
    unsigned char position;
    unsigned char turnover;
};
