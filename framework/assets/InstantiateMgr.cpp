/*
 * Clones prefabs into the active scene, either as loose root nodes or through pools of inactive
 * spares. GetFromObjectPool takes a spare and RecoveryObject puts it back, with FillObjectPool
 * cloning more when a pool runs low. A pooled node's name is its pool key, "group_name", and is
 * the only link back to its list, so it must not be renamed while in use. Init comes first, as it
 * creates the node that holds the spares.
 */
#include "framework/assets/InstantiateMgr.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Scene.h"
#include "framework/assets/LocalAssetMgr.h"

namespace {

engine::Scene& ActiveScene() {
    engine::Scene* scene = engine::Scene::Active();
    assert(scene && "InstantiateMgr needs an active scene");
    return *scene;
}

}  // namespace

void InstantiateMgr::Init() {
    ObjectPoolDic.clear();
    copiesMade_ = 0;
    poolTF = ActiveScene().CreateNode("ObjectPool");
}

engine::Node* InstantiateMgr::GetObject(const std::string& group, const std::string& name, engine::Vec3 position) {
    const engine::Node* prototype = LocalAssetMgr::Instance().Load_Prefab(group + "/" + name);
    if (!prototype) return nullptr;
    // These copies are not counted in copiesMade_ and are not given a pool key as their name.
    engine::Node* copy = ActiveScene().AddRoot(prototype->Clone());
    copy->SetLocalPosition(position);
    copy->SetLocalRotation(engine::Quat::Identity());
    copy->SetActive(true);
    return copy;
}

engine::Node* InstantiateMgr::GetObject(const std::string& group, const std::string& name) {
    return GetObject(group, name, engine::Vec3::Zero());
}

engine::Node* InstantiateMgr::GetFromObjectPool(const std::string& group, const std::string& name) {
    static std::string key;  // reused: a steady request allocates nothing
    key.assign(group).append("_").append(name);
    // Refills at one spare rather than none: with 1 left, the list grows to 1 + Num and Num remain
    // after the take.
    if (const auto it = ObjectPoolDic.find(key); it == ObjectPoolDic.end() || it->second.size() <= 1)
        FillObjectPool(group, name);
    const auto it = ObjectPoolDic.find(key);
    if (it == ObjectPoolDic.end() || it->second.empty()) return nullptr;
    // The oldest spare goes out first, still inactive and under its pool parent; the caller places
    // and activates it.
    engine::Node* node = it->second.front();
    it->second.erase(it->second.begin());
    return node;
}

// Gives the live list, which later takes and recoveries change, or nullptr before the pool's first
// fill.
const std::vector<engine::Node*>* InstantiateMgr::Spares(const std::string& group, const std::string& name) const {
    static std::string key;  // reused: asked on every spawn
    key.assign(group).append("_").append(name);
    const auto it = ObjectPoolDic.find(key);
    return it == ObjectPoolDic.end() ? nullptr : &it->second;
}

void InstantiateMgr::RecoveryObject(engine::Node* node) {
    if (!node) return;
    const auto it = ObjectPoolDic.find(node->Name());
    // A node whose name matches no pool is left as it is, still active and in place.
    if (it == ObjectPoolDic.end()) return;
    // A second recovery must not list the node twice, or two callers would be handed the same node.
    if (std::find(it->second.begin(), it->second.end(), node) != it->second.end()) return;
    it->second.push_back(node);
    node->SetParent(poolTF);
    node->SetActive(false);
}

void InstantiateMgr::FillObjectPool(const std::string& group, const std::string& name) {
    const engine::Node* prototype = LocalAssetMgr::Instance().Load_Prefab(group + "/" + name);
    if (!prototype) return;
    const std::string key = Key(group, name);
    std::vector<engine::Node*>& list = ObjectPoolDic[key];
    // Room for every copy ever made, so that taking them all back later allocates nothing.
    list.reserve(list.capacity() + static_cast<std::size_t>(Num));
    copiesMade_ += static_cast<std::size_t>(Num);
    if (poolTF) poolTF->ReserveChildren(copiesMade_);
    for (int i = 0; i < Num; ++i) {
        std::unique_ptr<engine::Node> copy = prototype->Clone();
        copy->SetName(key);
        engine::Node* node = poolTF ? poolTF->AddChild(std::move(copy)) : ActiveScene().AddRoot(std::move(copy));
        list.push_back(node);
        node->SetActive(false);
    }
}

// Destroys only spares, the latest returned first; copies in use stay counted. Emptied lists keep
// their key, so those copies can still be recovered.
void InstantiateMgr::TrimObjectPool(std::size_t keep) {
    for (auto& [key, list] : ObjectPoolDic) {
        while (list.size() > keep) {
            engine::Scene::Destroy(list.back());
            list.pop_back();
            --copiesMade_;
        }
    }
}
