#pragma once
// The catalogue of the game's sounds: for each kind, how many numbered variant files lie in its
// folder (counted once), and a generator of its own per kind to draw a variant.
#include "Random.h"

#include <array>
#include <memory>
#include <string>

class SoundsDat {
public:
    static constexpr int WeaponClasses = 28;
    static constexpr int MovementClasses = 14;
    enum Kind {
        FirstWeapon = 0,
        FirstMovement = 28,
        Assault = 42,
        Charge = 43,
        Mine = 44,
        Background = 45,
        Rain = 46,
        Sand = 47,
        Snow = 48,
        Night = 49,
        Dig = 50,
        KindCount = 51
    };

    // Counts in the sounds folder (weapons, movements, assault, charge, mine, dig), then in the
    // background folder (background, rain, sand, snow, night).
    SoundsDat(const std::string& soundsFolder, const std::string& backgroundFolder);

    int Count(int kind) const { return kind >= 0 && kind < KindCount ? counts_[kind] : 0; }
    bool HasMovementSounds() const;
    // A variant 0..k-1 of a kind that has k > 0 variants, drawn from the kind's own generator; -1 when
    // the kind has none.
    int Variant(int kind);
    // The kind's generator, for tests that script the draws.
    RandomSC& Generator(int kind);

private:
    // Variant files are numbered from 0; the first missing number ends the count.
    static int CountFiles(const std::string& folder, const std::string& prefix);

    std::array<int, KindCount> counts_{};
    std::array<std::unique_ptr<RandomSC>, KindCount> generators_;
};
