// ObjectPool: the second node pool, used for the earnings text over the hole and the flying coins.
// A node is pooled under its own name (template name + "(Clone)"); templates are loaded once and kept.
// Plain singleton. The game never calls Init, so poolTrans stays empty and recycled nodes that reset
// their parent become roots of the scene.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Node.h"
#include "framework/singleton/Singleton.h"

class ObjectPool : public Singleton<ObjectPool> {
public:
    // Node name -> inactive nodes, oldest first; the nodes belong to the scene graph.
    std::unordered_map<std::string, std::vector<engine::Node*>> poolDic;
    // Template name -> a private copy of the template (safe from template cache resets).
    std::unordered_map<std::string, std::unique_ptr<engine::Node>> GODic;
    std::unordered_map<std::string, std::vector<engine::Node*>> allPoolDic;  // only ever cleared
    engine::Node* poolTrans = nullptr;  // "Pool", made by Init

    void Init();  // creates "Pool" in the active scene

    // A node named name + "(Clone)", active, under `parent` (nullptr: a root of the scene): a recycled
    // one when there is one, else a new copy of "Prefab/<group>/<name>" ("Prefab/<name>" without a
    // group). isResetPos zeroes its local position and rotation. nullptr when the template is missing.
    engine::Node* Get(const std::string& group, const std::string& name, engine::Node* parent, bool isResetPos);
    engine::Node* Get(const std::string& group, const std::string& name, bool isResetPos);
    engine::Node* Get(const std::string& name, engine::Node* parent, bool isResetPos);

    // Lists the node under its name and deactivates it; isResetParent moves it under poolTrans.
    // A node already listed is left alone, so it can never be handed out twice.
    void Recycle(engine::Node* node, bool isResetParent);
    void Clear();

private:
    engine::Node* NewCopy(const std::string& group, const std::string& name, engine::Node* parent);
};
