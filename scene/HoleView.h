// HoleView: the hole of a world view: sized by the Expand level, cut out of the ground collider, its
// reach hands objects to the targeting, it plays the upgrade and catch effects, credits the gold of
// every swallowed object and shows it as floating text. A plain object owned by its world view, which
// keeps it (and its pooled instance) for every later entry into the world.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "framework/bus/Send.h"
#include "scene/SceneTypes.h"

namespace engine {
class BoxCollider;
class Collider;
class MeshCollider;
class Node;
class ParticleSystem;
class PolygonCollider2D;
struct TriangleMesh;
}  // namespace engine
class FxEarnProxy;
class TriggerProxy;
class WorldView;

class HoleView {
public:
    HoleView(engine::Node* go, WorldView* worldView);
    ~HoleView();
    HoleView(const HoleView&) = delete;
    HoleView& operator=(const HoleView&) = delete;

    engine::Node* go;
    engine::Node* Trans;
    WorldView* worldView;
    engine::BoxCollider* col = nullptr;
    engine::Node* blackHole = nullptr;
    engine::Node* hole = nullptr;
    engine::PolygonCollider2D* hole2DColider = nullptr;
    engine::PolygonCollider2D* ground2DColider = nullptr;
    engine::MeshCollider* generateMeshColider = nullptr;
    std::unique_ptr<engine::TriangleMesh> generateMesh;
    engine::Node* tentacle = nullptr;
    engine::Node* coinCount = nullptr;
    engine::Node* FX = nullptr;
    engine::Node* addFX = nullptr;
    engine::Node* expandFX = nullptr;
    engine::Node* mergeFX = nullptr;
    engine::Node* incomeFX = nullptr;
    TriggerProxy* triggerProxy = nullptr;
    std::vector<FxEarnProxy*> earnProxyList;
    float scaleMul = 1.15f;
    engine::Vec3 scale{0.8f, 1, 0.8f};
    engine::Vec3 curScale{1, 0.8f, 1};
    float fxScaleMul = 0.8f;
    float startSize = 4;
    float startZ = 18;
    float addZ = 0.5f;
    float incomeMul = 2;

    void SetData();
    void ClearData();
    void HoleInit();
    void FreshScale(int level);
    void MakeHole2D();
    void Make3DMeshColider();
    void HideEarn(FxEarnProxy* proxy);

    void OnTriggerStay(engine::Collider& other);

    // Bus handlers.
    void OnUpgrade(const Args& args);
    void OnHoleUpgrade(const Args& args);
    void ShowEarn(const Args& args);
    void GetFX(const Args& args);

private:
    void PlayFX(FXType type, engine::Node* where);
    float ExpandScale() const;
    bool PlaceEarn(engine::Node* text, FxEarnProxy& earn) const;
    const FxEarnProxy* YoungestEarn(const FxEarnProxy* besides) const;
    std::optional<float> ClearLift(const FxEarnProxy& earn) const;
    FxEarnProxy* EarnAtStart(const FxEarnProxy& besides) const;

    int expandLevel_ = 0;
    Send::Connections bus_;  // its registrations on the bus
};
