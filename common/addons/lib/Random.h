#pragma once
// The random sources of the rules: a [0, 1) generator interface, its linear congruential form,
// the global source and a small holder for local choices.
#include <cstdint>
#include <functional>

class Random {
public:
    virtual ~Random() = default;
    virtual double Next() = 0;
};

class RandomSC : public Random {
public:
    RandomSC(); // seeded from the clock (a fresh seed source in tests)
    explicit RandomSC(uint32_t seed);
    double Next() override;
    uint32_t Seed() const { return seed_; }
    void SetSeed(uint32_t seed) { seed_ = seed; }
    // While a script is set, the draws come from it and the seed stands still (tests check the
    // order of draws this way); null ends the script.
    void Script(Random* source) { script_ = source; }

private:
    uint32_t seed_;
    Random* script_ = nullptr;
};

// The game's shared random source.
RandomSC& GlobalRandom();
double RandomNumber();

class RandomHolder {
public:
    RandomHolder();                            // owns a clock-seeded generator
    explicit RandomHolder(uint32_t seed);      // owns a generator with this seed
    explicit RandomHolder(RandomSC* borrowed); // borrows; null means own a clock-seeded one
    ~RandomHolder();
    RandomHolder(const RandomHolder&) = delete;
    RandomHolder& operator=(const RandomHolder&) = delete;

    double Next() { return generator_->Next(); }
    // One-pass uniform choice: call for each qualifying candidate met; true when it becomes the choice.
    bool Choose();
    int Count() const { return count_; }
    RandomSC* Generator() const { return generator_; }

private:
    RandomSC* generator_;
    int count_ = 1;
    bool owned_;
};

namespace qx {
// Where clock-seeded generators take their seed from; tests install a fixed source.
using SeedSource = std::function<uint32_t()>;
void SetFreshSeedSource(SeedSource source);
uint32_t FreshSeed();
} // namespace qx
