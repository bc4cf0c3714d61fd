// InstantiateMgr: copies of node templates ("Prefab/<group>/<name>") and the pool that recycles them.
// Pooled copies wait deactivated under the node "ObjectPool", named by their pool key group + "_" + name,
// and a request that finds at most one spare copy first adds Num more, so a list never runs dry.
// Plain singleton; Init runs once at start-up, after the ad facade. Pools grow with demand and shrink
// only when asked (TrimObjectPool).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Node.h"
#include "framework/singleton/Singleton.h"

class InstantiateMgr : public Singleton<InstantiateMgr> {
public:
    engine::Node* poolTF = nullptr;  // "ObjectPool", a root of the active scene; made by Init
    // Pool key -> inactive copies, oldest first. The nodes belong to the scene graph, not to the map.
    std::unordered_map<std::string, std::vector<engine::Node*>> ObjectPoolDic;
    int Num = 1;  // copies added by one refill

    // Init empties the pools and creates the pool node in the active scene; the other three do nothing.
    void Init();
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}

    // A new copy, a root of the active scene at `position`, unrotated, active and not pooled.
    // nullptr when the template is missing (reported by LocalAssetMgr::Load_Prefab).
    engine::Node* GetObject(const std::string& group, const std::string& name, engine::Vec3 position);
    engine::Node* GetObject(const std::string& group, const std::string& name);

    // A pooled copy, still inactive and under the pool node: the caller parents, places and activates
    // it. nullptr when the template is missing.
    engine::Node* GetFromObjectPool(const std::string& group, const std::string& name);
    // Takes a pooled copy back; a node whose name is no pool key, or that is already back, is left as is.
    void RecoveryObject(engine::Node* node);
    void FillObjectPool(const std::string& group, const std::string& name);
    // The spare copies of a template, oldest first; nullptr when it has never been pooled.
    const std::vector<engine::Node*>* Spares(const std::string& group, const std::string& name) const;
    // Destroys the pooled copies of every key beyond the first `keep`, the newest first: a change of
    // world lets go of what a past peak of demand left behind.
    void TrimObjectPool(std::size_t keep);

private:
    std::size_t copiesMade_ = 0;  // pooled copies alive: the pool node has room for all of them
    static std::string Key(const std::string& group, const std::string& name) { return group + "_" + name; }
};
