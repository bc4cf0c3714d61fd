/*
 * Keeps two rows of scenery going round: a shown tile or strip that has dropped to its minOffsetZ
 * is moved to the z its world view gives for the end of the row. A tile is just moved, while a
 * strip also returns its landscape and objects to the pool and draws new ones. objectList holds
 * the borrowed objects until ResetObject gives them back.
 */
#include "scene/EnvProxy.h"

#include <algorithm>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/look/MeshRenderer.h"
#include "framework/assets/InstantiateMgr.h"
#include "model/WorldMgr.h"
#include "scene/WorldView.h"

using engine::Node;
using engine::Random;

namespace {

void SetWorldZ(Node* node, float z) {
    engine::Vec3 p = node->Position();
    p.z = z;
    node->SetPosition(p);
}

}  // namespace

// --- ground tiles

PlaneProxy::PlaneProxy(Node* node, WorldView* view) : go(node), Trans(node), worldView(view) {
    renderer = go->GetComponentInChildren<engine::MeshRenderer>(true);
}

void PlaneProxy::SetData() { go->SetActive(true); }

void PlaneProxy::ClearData() { go->SetActive(false); }

void PlaneProxy::Update(float /*mul*/) {
    if (go->ActiveSelf() && go->Position().z <= minOffsetZ) SetWorldZ(go, worldView->GetLastPlanePos());
}

void PlaneProxy::FreshMaterial() {
    // In other worlds the tile keeps the material it has.
    if (WorldMgr::Instance().GetCurWorldID() != 1 || !renderer) return;
    renderer->SetMaterial(worldView->GetGroundMa());
}

// --- scenery strips

EnvProxy::EnvProxy(Node* node, WorldView* view) : go(node), Trans(node), worldView(view) {}

void EnvProxy::SetData() {
    // FreshEnv goes first because FreshBuild needs the envType and objectTF it sets.
    FreshEnv();
    FreshBuild();
    go->SetActive(true);
}

void EnvProxy::ClearData() {
    ResetObject();
    go->SetActive(false);
}

void EnvProxy::Update(float /*mul*/) {
    if (!go->ActiveSelf() || go->Position().z > minOffsetZ) return;
    SetWorldZ(go, worldView->GetLastEnvPos());
    // The old contents go back before FreshEnv overwrites curEnv, or that landscape would be lost
    // to the pool. Emptying objectList also makes the new spacing start from 0.
    ResetObject();
    FreshEnv();
    FreshBuild();
}

void EnvProxy::FreshEnv() {
    envType = static_cast<EnvType>(Random::Range(1, 5));
    const std::string name = "Env" + std::to_string(static_cast<int>(envType));
    curEnv = InstantiateMgr::Instance().GetFromObjectPool("Env", name);
    objectTF = nullptr;
    // Without a landscape objectTF stays null, so Place adds nothing and the strip travels empty.
    if (!curEnv) return;
    // This strip and the spares made with it get room for their scenery now, not at a later draw.
    RoomForScenery(curEnv);
    if (const auto* spares = InstantiateMgr::Instance().Spares("Env", name))
        for (Node* spare : *spares) RoomForScenery(spare);
    curEnv->SetParent(go);
    curEnv->SetLocalPosition(engine::Vec3::Zero());
    curEnv->SetActive(true);
    objectTF = curEnv->Find("Object");
    if (!objectTF) objectTF = curEnv;
}

void EnvProxy::RoomForScenery(Node* strip) const {
    Node* parent = strip->Find("Object");
    if (!parent) parent = strip;
    // The largest of the three counts, 18 by default, is enough room whichever kind of scenery is
    // placed.
    const int most = std::max({buildNum, grassNum, shipNum});
    parent->ReserveChildren(static_cast<std::size_t>(parent->ChildCount() + most));
}

void EnvProxy::FreshBuild() {
    switch (envType) {
        case EnvType::City: Place("Build", "Build_", 3, buildNum, buildRandomX, Buildoffset); break;
        case EnvType::Grass: Place("Grass", "grass", 13, grassNum, grassOffsetX, grassOffset); break;
        case EnvType::Ice: Place("Ice", "ice", 13, grassNum, grassOffsetX, grassOffset); break;
        case EnvType::Sea: Place("Sea", "ship", 4, shipNum, buildRandomX, shipOffset); break;
    }
}

void EnvProxy::Place(const char* group, const char* prefix, int variants, int count, float spreadX, float spacing) {
    if (!objectTF) return;
    for (int i = 0; i < count; ++i) {
        // Range leaves out its upper bound, so 3 variants give the numbers 1 to 3.
        const std::string name = prefix + std::to_string(Random::Range(1, variants + 1));
        Node* object = InstantiateMgr::Instance().GetFromObjectPool(group, name);
        if (!object) continue;
        object->SetParent(objectTF);
        // Counts the objects really placed, not the loop's turns, so a failed fetch leaves no gap.
        // Four buildings at spacing 20 stand near z 0, 20, 40 and 60, each shifted by up to 0.5.
        const float n = static_cast<float>(objectList.size());
        object->SetLocalPosition({Random::Range(-spreadX, spreadX), 0,
                                  spacing * n + Random::Range(-buildRandomZ, buildRandomZ)});
        object->SetActive(true);
        objectList.push_back(object);
    }
}

void EnvProxy::ResetObject() {
    // The objects hang under the landscape, so they go back first. The list and both pointers are
    // then cleared, so a second call returns nothing twice.
    for (Node* object : objectList) InstantiateMgr::Instance().RecoveryObject(object);
    objectList.clear();
    if (curEnv) InstantiateMgr::Instance().RecoveryObject(curEnv);
    curEnv = nullptr;
    objectTF = nullptr;
}
