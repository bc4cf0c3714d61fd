/*
 * Hands out named nodes and takes them back for reuse. Get prefers the oldest idle node in poolDic
 * and otherwise clones the private template in GODic; Recycle lists the node again under its
 * current name. That name is the only link between the two, so a node must not be renamed while in
 * use. The group only builds the load path, so template names have to differ across groups.
 */
#include "framework/assets/ObjectPool.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Scene.h"
#include "framework/assets/LocalAssetMgr.h"

namespace {

// Passes ownership to the parent or, without one, to the active scene. The returned pointer is
// only borrowed.
engine::Node* Adopt(std::unique_ptr<engine::Node> node, engine::Node* parent) {
    if (parent) return parent->AddChild(std::move(node));
    engine::Scene* scene = engine::Scene::Active();
    assert(scene && "ObjectPool needs an active scene");
    return scene->AddRoot(std::move(node));
}

}  // namespace

void ObjectPool::Init() {
    engine::Scene* scene = engine::Scene::Active();
    assert(scene && "ObjectPool::Init needs an active scene");
    poolTrans = scene->CreateNode("Pool");
}

engine::Node* ObjectPool::Get(const std::string& group, const std::string& name, engine::Node* parent,
                              bool isResetPos) {
    static std::string key;  // reused: a steady request allocates nothing
    key.assign(name).append("(Clone)");
    engine::Node* node = nullptr;
    if (const auto it = poolDic.find(key); it != poolDic.end() && !it->second.empty()) {
        node = it->second.front();
        // Leaves the list before it is activated, so the same node cannot be handed out again
        // while in use.
        it->second.erase(it->second.begin());
        node->SetParent(parent);  // keeps its local transform, like a fresh copy
    } else {
        node = NewCopy(group, name, parent);
        if (!node) return nullptr;
        // Room in its list for this copy too, so that taking it back later allocates nothing.
        std::vector<engine::Node*>& list = poolDic[key];
        // Each new copy raises the capacity by at least one: after three copies made on an empty
        // list it is at least 3, enough for all three to come back.
        list.reserve(list.capacity() + 1);
    }
    // A fresh clone may carry another name, and Recycle files it by name: template "Coin" must
    // come back as "Coin(Clone)".
    if (node->Name() != key) node->SetName(key);
    // Without the reset, a recycled node keeps the local position and rotation its last user left.
    // Scale is not touched either way.
    if (isResetPos) {
        node->SetLocalPosition(engine::Vec3::Zero());
        node->SetLocalRotation(engine::Quat::Identity());
    }
    node->SetActive(true);
    return node;
}

engine::Node* ObjectPool::Get(const std::string& group, const std::string& name, bool isResetPos) {
    return Get(group, name, nullptr, isResetPos);
}

engine::Node* ObjectPool::Get(const std::string& name, engine::Node* parent, bool isResetPos) {
    return Get("", name, parent, isResetPos);
}

engine::Node* ObjectPool::NewCopy(const std::string& group, const std::string& name, engine::Node* parent) {
    // The first request for a name stores a clone, and later copies are made from that. A failed
    // load stores nothing, so the next request tries again.
    auto it = GODic.find(name);
    if (it == GODic.end()) {
        const std::string path = group.empty() ? name : group + "/" + name;
        const engine::Node* prototype = LocalAssetMgr::Instance().Load_Prefab(path);
        if (!prototype) return nullptr;
        it = GODic.emplace(name, prototype->Clone()).first;
    }
    return Adopt(it->second->Clone(), parent);
}

void ObjectPool::Recycle(engine::Node* node, bool isResetParent) {
    if (!node) return;
    // An unknown name gets a new list here, so a node that Get did not make can be pooled too.
    std::vector<engine::Node*>& list = poolDic[node->Name()];
    if (std::find(list.begin(), list.end(), node) != list.end()) return;
    list.push_back(node);
    if (isResetParent) node->SetParent(poolTrans);
    node->SetActive(false);
}

void ObjectPool::Clear() {
    // The lists only point at idle nodes, which stay in the scene; the template copies are owned
    // by GODic and are destroyed.
    poolDic.clear();
    GODic.clear();
    allPoolDic.clear();
}
