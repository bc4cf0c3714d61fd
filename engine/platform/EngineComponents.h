// The engine's template components (UI, physics, animation, looks) under the names node templates use.
// Called once by the game's start-up, before the first template loads.
#pragma once

namespace engine {

void RegisterEngineComponentTypes();

}  // namespace engine
