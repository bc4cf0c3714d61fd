/*
 * Steers a bone chain by moving an aim node and letting the chain's length follow the distance to
 * it. Bind has to find both before use; SetFloorView calls it and then takes the rest pose for the
 * floor's level. AimTarget stores a target and a callback that OnUpdate fires on arrival, while
 * Release tweens the aim node home and fires its callback at the end. Both share one callback
 * slot, so a new order replaces an unfired one.
 */
#include "scene/TentacleProxy.h"

#include <utility>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/anim/BoneChain.h"
#include "engine/core/FieldRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "model/FloorInfo.h"
#include "scene/FloorView.h"

using engine::Node;
using engine::Vec3;

void TentacleProxy::ReadFields(const nlohmann::json& fields) { endBonePath_ = engine::FieldValue(fields, "endBone", endBonePath_); }

void TentacleProxy::Bind() {
    // OnCreate and SetFloorView both call this, in either order; only the first call searches.
    if (bound_) return;
    bound_ = true;
    Node* node = GetNode();
    Node* root = node->Find("Bone001");
    tailAnim = root ? root->GetComponent<engine::BoneChain>() : nullptr;
    aimIK = node->Parent() ? node->Parent()->Find("IKAim") : nullptr;
    if (!endBonePath_.empty()) endBone = node->Find(endBonePath_);
    if (!endBone && root) {
        // The tip segment's parent: the carried object becomes its second child, beside the tip.
        std::vector<Node*> chain{root};
        while (chain.back()->ChildCount() > 0) chain.push_back(chain.back()->Child(0));
        // Following first children, a chain of five bones yields the fourth; a lone root stands
        // for itself.
        endBone = chain.size() >= 2 ? chain[chain.size() - 2] : chain.back();
    }
    if (!endBone) endBone = node;
    if (!tailAnim) engine::Log::Warning("Tentacle {0} has no bone chain on Bone001: it will not bend", node->Name());
    if (!aimIK) engine::Log::Error("Tentacle {0} has no IKAim beside it: it cannot reach", node->Name());
    if (tailAnim && aimIK) tailAnim->SetAim(aimIK);
    SetWaving(waveRange);
}

float TentacleProxy::LengthMultiplier() const { return tailAnim ? tailAnim->LengthMultiplier() : length_; }

void TentacleProxy::SetLengthMultiplier(float value) {
    length_ = value;
    if (tailAnim) tailAnim->SetLengthMultiplier(value);
}

void TentacleProxy::SetWaving(float amplitude) {
    if (tailAnim) tailAnim->SetWavingAmplitude(amplitude);
}

Vec3 TentacleProxy::RestPosition() const { return GetNode()->Position() + startPos; }

void TentacleProxy::SetFloorView(FloorView* view) {
    Bind();
    floorView = view;
    RestPose();
    ramRot = engine::Random::Range(0, 360);
    if (tailAnim) tailAnim->SetRotationOffset(engine::Quat::AngleAxis(static_cast<float>(ramRot), {0, 1, 0}));
}

void TentacleProxy::OnUpgrade() { RestPose(); }

void TentacleProxy::RestPose() {
    if (!aimIK || !floorView || !floorView->floorInfo) return;
    // Level 0 is read as 1 and levels above 8 as 8, which keeps the index inside heigh.
    const int level = std::clamp(floorView->floorInfo->Level(), 1, static_cast<int>(heigh.size()));
    const float h = heigh[static_cast<std::size_t>(level - 1)];
    startPos = {0, h, 0};
    const Vec3 at = GetNode()->Position();
    aimIK->SetPosition({at.x, h, at.z});
    // The length is set at once, without growing: at level 1, with the node at height 0, it is 1.5
    // * 0.44 = 0.66.
    dis = Vec3::Distance(at, aimIK->Position()) * percent;
    SetLengthMultiplier(dis);
}

void TentacleProxy::AimTarget(Node* target, Action callBack) {
    action = std::move(callBack);
    aimTarget = target;
    SetWaving(0);
}

void TentacleProxy::Release(bool /*isGet*/, Action callBack) {
    aimTarget = nullptr;
    action = std::move(callBack);
    // A tween still running would pull the aim node as well and fire its own completion.
    tween.Kill();
    if (!aimIK) {
        // With no aim node there is nothing to wait for, so the caller hears at once. The slot is
        // emptied before the call, so that a callback giving a new order does not have it wiped.
        if (Action done = std::exchange(action, nullptr)) done();
        return;
    }
    tween = engine::TweenManager::Instance().Move(aimIK, RestPosition(), 0.5f).OnComplete([this] {
        SetWaving(waveRange);
        if (Action done = std::exchange(action, nullptr)) done();
    });
}

void TentacleProxy::Reset() {
    action = nullptr;
    aimTarget = nullptr;
    tween.Kill();
}

// Unlike Release, this jumps to rest and drops the pending callback without running it.
void TentacleProxy::OnMergeReset() {
    tween.Kill();
    if (aimIK) aimIK->SetPosition(RestPosition());
    SetWaving(waveRange);
    action = nullptr;
    aimTarget = nullptr;
}

void TentacleProxy::OnUpdate() {
    if (!aimIK) return;
    Node* node = GetNode();
    if (aimTarget) {
        // Once the object hangs on endBone, its grab point moves with the chain, and following it
        // would make the aim chase itself.
        const Node* holder = aimTarget->Parent() ? aimTarget->Parent()->Parent() : nullptr;
        if (holder != endBone) aimIK->SetPosition(aimTarget->Position());
    }
    dis = Vec3::Distance(node->Position(), aimIK->Position()) * percent;
    const float step = speed * engine::Time::deltaTime;
    float length = LengthMultiplier();
    bool reached = false;
    if (dis > length) {
        length += step;
        reached = length >= dis;
    } else {
        length -= step;
        reached = length <= dis;
    }
    // Removes the overshoot: at length 2.95 with a step of 0.08 and dis 3, the sum 3.03 becomes 3.
    if (reached) length = dis;
    SetLengthMultiplier(length);
    // Without a target the slot may hold Release's callback, which has to wait for the tween.
    if (reached && aimTarget)
        if (Action arrived = std::exchange(action, nullptr)) arrived();
}
