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
    // The passes on offsets from First (0..94). The position and the table entries are printable, so
    // each shift stays within one turn: no division per character.
    int BackwardOffset(int i) const { return OffsetOut(reverse[OffsetIn(i)]); }
    int ForwardOffset(int i) const { return OffsetOut(forward[OffsetIn(i)]); }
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

    int OffsetIn(int i) const {
        const int j = i + (position - First);
        return j >= Size ? j - Size : j;
    }
    int OffsetOut(unsigned char c) const {
        const int offset = (c - First) - (position - First);
        return offset < 0 ? offset + Size : offset;
    }

    unsigned char forward[Size];
    unsigned char reverse[Size];
    unsigned char position;
    unsigned char turnover;
};
