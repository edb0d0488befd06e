#pragma once
// The optional rules of a new battle before the player changes any (the OptionFlag bits): what the side
// choice offers first and what an unattended run of the game plays.
#include <cstdint>

constexpr uint32_t DefaultOptionRules = 0xDD7F00;
