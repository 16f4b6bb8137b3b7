#pragma once

#include <cstdint>

namespace ondix {

// The last period that every formula mode can close within the tables 0..100:
// a run stops at its close without asking, and reports periods 1..98.
inline constexpr std::int32_t lastPeriod = 99;

// The most runs of the stepping loop on the stack at once; a press beyond it
// does nothing.
inline constexpr std::int32_t maxRunDepth = 64;

} // namespace ondix
