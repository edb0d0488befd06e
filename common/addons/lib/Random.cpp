/*
 * Draws pseudo-random numbers from a 32-bit congruential state, seeded explicitly or through
 * FreshSeed. RandomHolder passes its draws to a generator it owns or borrows, and a generator with
 * a script set forwards to that script instead.
 */
#include "Random.h"

#include <chrono>

namespace {

qx::SeedSource& Source() {
    static qx::SeedSource source;
    return source;
}

// Only the milliseconds of the current second: a thousand possible starts, as the rules expect.
uint32_t ClockSeed() {
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(now % 1000) << 16;
}

} // namespace

RandomSC& GlobalRandom() {
    static RandomSC global;
    return global;
}

double RandomNumber() {
    return GlobalRandom().Next();
}

RandomHolder::RandomHolder() : generator_(new RandomSC()), owned_(true) {}

RandomHolder::RandomHolder(uint32_t seed) : generator_(new RandomSC(seed)), owned_(true) {}

RandomHolder::RandomHolder(RandomSC* borrowed)
    : generator_(borrowed ? borrowed : new RandomSC()), owned_(borrowed == nullptr) {}

RandomHolder::~RandomHolder() {
    if (owned_)
        delete generator_;
}

// Candidate n wins with chance 1/n: the first at 1, which a generated draw stays below, the second
// at 1/2, the third at 1/3. Each candidate so ends up equally likely to be the last winner.
bool RandomHolder::Choose() {
    const double chance = 1.0 / count_;
    const double draw = generator_->Next();
    ++count_;
    return chance > draw;
}

RandomSC::RandomSC() : seed_(qx::FreshSeed()) {}

RandomSC::RandomSC(uint32_t seed) : seed_(seed) {}

double RandomSC::Next() {
    if (script_)
        return script_->Next();
    seed_ = seed_ * 1103515245u + 12345u;
    // The low 31 bits divided by 2^31 give 0 up to but excluding 1.
    return static_cast<double>(seed_ & 0x7fffffffu) / 2147483648.0;
}

namespace qx {

uint32_t FreshSeed() {
    return Source() ? Source()() : ClockSeed();
}

void SetFreshSeedSource(SeedSource source) {
    Source() = std::move(source);
}

} // namespace qx
