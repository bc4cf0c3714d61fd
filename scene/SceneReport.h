// The world scene as JSON for `game --report`: what it has caught and earned, the live objects, and
// the scene's node count with the part of it that waits in the pools. Read-only.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Scene;
}

nlohmann::json ReportScene(const engine::Scene& scene);

// Every node of the scene, and the nodes of the copies waiting in the two pools.
int CountNodes(const engine::Scene& scene);
int CountPooledNodes();
