#pragma once
// A scripted generator for the game's draws that sets off one trip fire at a chosen hex.
#include "Control.h"
#include "Random.h"

namespace tvktest {

// While it lives the game's draws are high (no trip fire, no disruption) but in the trip-fire search at
// one hex, which draws low until it has found a firer there once: one trip fire, at that hex alone.
class TripFireAt : public Random {
public:
    TripFireAt(const Control& engine, HexPair at) : engine_(engine), at_(at) { GlobalRandom().Script(this); }
    ~TripFireAt() override { GlobalRandom().Script(nullptr); }
    TripFireAt(const TripFireAt&) = delete;
    TripFireAt& operator=(const TripFireAt&) = delete;

    double Next() override {
        const bool searching = engine_.moverHex.x == at_.x && engine_.moverHex.y == at_.y;
        found_ = found_ || (searching && engine_.HasTripFire());
        return searching && !found_ ? 0.0 : 0.99;
    }

private:
    const Control& engine_;
    HexPair at_;
    bool found_ = false;
};

} // namespace tvktest
