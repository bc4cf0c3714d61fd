// A checksum of the game's state: the clocks, where the random sequence stands, the balances, every
// world's slots and upgrade levels, the reward timers, the game state and the scene's counts. A
// recording keeps it once a simulated second; a replay that computes another one has drifted.
// Allocates nothing.
#pragma once

#include <cstdint>

namespace replay {

std::uint64_t GameStateChecksum();

}  // namespace replay
