// TentacleProxy: steers the bone chain of one tentacle: it sways at rest over the hole, grows toward
// a grab point, runs the arrival callback, and pulls its aim node back to rest. A component on the
// "Tentacle" node of the tentacle template; its aim node is the sibling "IKAim".
// Template field: "endBone", the path of the tip bone below this node (default: the chain's
// second-to-last bone, so the lifted object is the tip bone's second child).
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class BoneChain;
class Node;
}  // namespace engine
class FloorView;

class TentacleProxy : public engine::ComponentOf<TentacleProxy> {
public:
    static constexpr const char* kTypeName = "TentacleProxy";
    using Action = std::function<void()>;

    engine::BoneChain* tailAnim = nullptr;
    engine::Node* aimIK = nullptr;
    engine::Node* endBone = nullptr;
    float speed = 5;
    float percent = 0.44f;
    float dis = 0;
    float waveRange = 0.8f;
    engine::Vec3 startPos{0, 2.22f, 0};
    static constexpr std::array<float, 8> heigh = {1.5f, 2.0f, 2.5f, 2.6f, 2.7f, 2.8f, 2.9f, 3.0f};
    engine::Node* aimTarget = nullptr;
    Action action;
    engine::Tween tween;
    int ramRot = 0;
    FloorView* floorView = nullptr;

    TentacleProxy() = default;
    TentacleProxy(const TentacleProxy& other) : ComponentOf(other), endBonePath_(other.endBonePath_) {}
    void ReadFields(const nlohmann::json& fields) override;

    // Finds the chain and the aim node; the floor view calls it before the first use, since a pooled
    // copy may be used before the scene creates its components.
    void Bind();
    void SetFloorView(FloorView* view);
    void OnUpgrade();
    void AimTarget(engine::Node* target, Action callBack);
    void Release(bool isGet, Action callBack);
    void Reset();
    void OnMergeReset();

    float LengthMultiplier() const;
    void SetLengthMultiplier(float value);

protected:
    void OnCreate() override { Bind(); }
    void OnUpdate() override;

private:
    void RestPose();
    engine::Vec3 RestPosition() const;
    void SetWaving(float amplitude);

    std::string endBonePath_;
    float length_ = 1;  // the multiplier, kept here too for a tentacle without a chain
    bool bound_ = false;
};
