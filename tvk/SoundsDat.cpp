/*
 * Counts the numbered wave files of each sound kind once, at construction, and later draws
 * variants from those counts. Variant relies on Count to reject unknown or empty kinds before it
 * asks Generator for the kind's random source, which is made on first use.
 */
#include "SoundsDat.h"

#include "Auxiliary.h"
#include "Logging.h"

SoundsDat::SoundsDat(const std::string& soundsFolder, const std::string& backgroundFolder) {
    TRACE_OP(1, "SoundsDat::SoundsDat");
    for (int c = 0; c < WeaponClasses; ++c)
        counts_[FirstWeapon + c] = CountFiles(soundsFolder, std::to_string(c) + "Weapon");
    // Movement class 3 is stored at 28 + 3 = 31 and counts "3Movement0.wav", "3Movement1.wav" and
    // so on.
    for (int c = 0; c < MovementClasses; ++c)
        counts_[FirstMovement + c] = CountFiles(soundsFolder, std::to_string(c) + "Movement");
    counts_[Assault] = CountFiles(soundsFolder, "Assault");
    counts_[Charge] = CountFiles(soundsFolder, "Charge");
    counts_[Mine] = CountFiles(soundsFolder, "Mine");
    counts_[Dig] = CountFiles(soundsFolder, "Dig");
    counts_[Background] = CountFiles(backgroundFolder, "Backg");
    counts_[Rain] = CountFiles(backgroundFolder, "Rain");
    counts_[Sand] = CountFiles(backgroundFolder, "Sand");
    counts_[Snow] = CountFiles(backgroundFolder, "Snow");
    counts_[Night] = CountFiles(backgroundFolder, "Night");
}

int SoundsDat::CountFiles(const std::string& folder, const std::string& prefix) {
    TRACE_OP(2, "SoundsDat::CountFiles");
    int n = 0;
    while (FileExists(qx::ResolvePath(folder + "/" + prefix + std::to_string(n) + ".wav").c_str()))
        ++n;
    return n;
}

// The kind is not range-checked here, so a direct caller must pass one below KindCount.
RandomSC& SoundsDat::Generator(int kind) {
    std::unique_ptr<RandomSC>& generator = generators_[static_cast<size_t>(kind)];
    if (!generator)
        generator = std::make_unique<RandomSC>();
    return *generator;
}

bool SoundsDat::HasMovementSounds() const {
    for (int c = 0; c < MovementClasses; ++c)
        if (counts_[FirstMovement + c] > 0)
            return true;
    return false;
}

int SoundsDat::Variant(int kind) {
    TRACE_OP(2, "SoundsDat::Variant");
    const int k = Count(kind);
    if (k <= 0)
        return -1;
    // With k = 3 a draw of 0.5 gives 1.5, cut to 1. The clamp keeps a draw of 1.0 at 2.
    const int n = static_cast<int>(Generator(kind).Next() * k);
    return n < k ? n : k - 1;
}
