// A checksum of the game's state: the clocks, where the random sequence stands, the balances, every
// world's slots and upgrade levels, the reward timers, the game state and the scene's counts; and
// the scene as a player sees it: every active node's place, rotation and scale and its components'
// enabled flags (every object, each tentacle's bones and aim, the hole, the camera, the windows: each
// root's Node::ShownDigest, worked out again only below what changed), the camera's view and the
// playing tweens. Places and clocks are quantised, so a float's last bit matters only where it crosses
// a step. A recording keeps it once a simulated second; a replay that computes another one has
// drifted. Allocates nothing.
#pragma once

#include <cstdint>

namespace replay {

std::uint64_t GameStateChecksum();

}  // namespace replay
