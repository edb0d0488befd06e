#pragma once
// One rotor of the map text cipher: a permutation of the 95 printable characters (32..126) with a
// rotating position.

class RandomSC;

class CipherRotor {
public:
    static constexpr int Size = 95;
    static constexpr unsigned char First = 32;

    CipherRotor();

    unsigned char BackwardPass(unsigned char c) const;
    unsigned char ForwardLookup(unsigned char c) const;
    unsigned char ForwardPass(unsigned char c) const;
    bool IsPrintable(unsigned char c) const { return c >= First && c < First + Size; }
    void MakePermutation(RandomSC& generator);
    void MakeReflector(RandomSC& generator);
    void Reset();
    unsigned char ReverseLookup(unsigned char c) const;
    void SetPair(unsigned char a, unsigned char b);
    void Setup(RandomSC& generator);
    void SetupReflector(RandomSC& generator);
    unsigned char ShiftIn(unsigned char c) const;
    unsigned char ShiftOut(unsigned char c) const;
    void Step();

    unsigned char forward[Size];
    unsigned char reverse[Size];
    unsigned char position;
    unsigned char turnover;
};
