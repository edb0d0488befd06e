#pragma once
// Supply values, supply levels, rail capacity changes and the supply variations that change them stay
// within this either way, so that the flood can scale them by 100 and sum them without overflow; the
// reader refuses anything beyond it.
constexpr int MaxSupplyValue = 1000000;
