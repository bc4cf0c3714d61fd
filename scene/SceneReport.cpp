/*
 * Gathers the running counters, the current view's live objects and the node counts into one JSON
 * object, walking the scene and both pools afresh on each call without changing them.
 */
#include "scene/SceneReport.h"

#include <nlohmann/json.hpp>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "framework/assets/InstantiateMgr.h"
#include "framework/assets/ObjectPool.h"
#include "scene/SceneStats.h"
#include "scene/WorldView.h"
#include "scene/WorldViewMgr.h"

namespace {

// Counts the node itself and then its subtrees, so a node with two leaves gives 3; node must not
// be null.
int CountTree(const engine::Node* node) {
    int n = 1;
    for (int i = 0; i < node->ChildCount(); ++i) n += CountTree(node->Child(i));
    return n;
}

}  // namespace

int CountNodes(const engine::Scene& scene) {
    int n = 0;
    for (int i = 0; i < scene.RootCount(); ++i) n += CountTree(scene.Root(i));
    return n;
}

// The two pools keep separate lists, so both are summed, each copy with its whole subtree.
int CountPooledNodes() {
    int n = 0;
    for (const auto& [key, list] : InstantiateMgr::Instance().ObjectPoolDic)
        for (const engine::Node* node : list) n += CountTree(node);
    for (const auto& [key, list] : ObjectPool::Instance().poolDic)
        for (const engine::Node* node : list) n += CountTree(node);
    return n;
}

nlohmann::json ReportScene(const engine::Scene& scene) {
    const SceneStats& stats = SceneStats::Get();
    const WorldView* view = WorldViewMgr::Instance().currentWorldView;
    return {
        {"catches", stats.catches},
        {"goldEarned", stats.goldEarned},
        {"struggles", stats.struggles},
        {"fled", stats.fled},
        {"liveObjects", view ? view->LiveObjectCount() : 0},
        {"nodes", CountNodes(scene)},
        {"pooledNodes", CountPooledNodes()},
    };
}
