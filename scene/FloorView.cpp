/*
 * Runs one tentacle. SetData ties it to a floor and must come before CatchTarget or Merge, which
 * read floorInfo. CatchTarget starts a countdown; StepReach, called from Update, ends it by
 * passing target and callback to tentacleProxy, and Release pulls the tentacle back and frees the
 * floor. Merge leaves a callback in mergeAction on the view that is merged away; StepMerge changes
 * its length until the time is up, and FinishMerge then runs the callback, which refreshes both
 * views.
 */
#include "scene/FloorView.h"

#include <utility>
#include <algorithm>
#include <cmath>

#include "engine/anim/BoneChain.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/bus/Send.h"
#include "framework/tools/ToolMgr.h"
#include "model/ADTimeMgr.h"
#include "model/FloorInfo.h"
#include "scene/BaseProxy.h"
#include "scene/SceneMessages.h"
#include "scene/SceneTypes.h"
#include "scene/TentacleProxy.h"

using engine::Node;
using engine::Vec3;

namespace {

// A critically damped spring toward `target` (no speed limit), stable for any frame time.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The lower limit keeps the division below from being by zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // The two tests agree when the result has passed the target. Going from 1 to -1, a result of
    // -1.2 is set to -1 and the velocity becomes 0; the dt test avoids dividing by zero.
    if ((target - current > 0) == (result > target)) {  // never overshoot
        result = target;
        velocity = dt > 0 ? (result - target) / dt : 0;
    }
    return result;
}

}  // namespace

FloorView::FloorView(Node* node, WorldView* view) : go(node), Trans(node), worldView(view) {
    skin = go->Find("Tentacle/Skin");
    if (skin)
        for (int i = 0; i < skin->ChildCount(); ++i) levelList.push_back(skin->Child(i));
    Node* bone = go->Find("Tentacle/Bone001");
    tailAnim = bone ? bone->GetComponent<engine::BoneChain>() : nullptr;
    aimIK = go->Find("IKAim");
    Node* tentacleNode = go->Find("Tentacle");
    tentacleProxy = tentacleNode ? tentacleNode->GetComponent<TentacleProxy>() : nullptr;
    if (!tentacleProxy && tentacleNode) tentacleProxy = tentacleNode->AddComponent<TentacleProxy>();
    // After this fallback tentacleProxy is set for good, which is why the other methods use it
    // without a test.
    if (!tentacleProxy) {
        engine::Log::Error("Tentacle template has no \"Tentacle\" node: a bare one stands in");
        tentacleProxy = go->CreateChild("Tentacle")->AddComponent<TentacleProxy>();
    }
    tentacleProxy->Bind();
    if (!aimIK) aimIK = tentacleProxy->aimIK;
    // Room at the tip for what it carries, so that a lift allocates nothing.
    if (Node* end = GetAimIK()) end->ReserveChildren(static_cast<std::size_t>(end->ChildCount()) + 2);
}

bool FloorView::Shown() const { return go->ActiveSelf(); }

void FloorView::SetData(FloorInfo* info, bool isStart) {
    floorInfo = info;
    const int id = info->FloorID;
    // The second modulo keeps negative ids in range: -1 gives 3, and 5 gives 1. Neighbouring ids
    // so fall into different quadrants.
    const Vec3 d = dir[static_cast<std::size_t>(((id % 4) + 4) % 4)];
    const float r1 = engine::Random::Range(0.02f, 0.08f);
    const float r2 = engine::Random::Range(0.06f, 0.1f);
    // Both random factors are above zero, so the vector can be normalised and stays in its
    // quadrant. They change just the direction; the distance is sizeAdd times the id, so floor 5
    // stands 0.6 from the centre.
    Vec3 v{r1 * d.x, 0, r2 * d.z};
    v = v / v.Length();
    go->SetLocalPosition(v * (sizeAdd * static_cast<float>(id)));
    go->SetActive(info->Level() > 0);
    if (tailAnim) tailAnim->SetEnabled(true);
    // The aim node is hung beside the tentacle instead of under it, so moving or scaling the
    // tentacle does not carry the aim along.
    if (aimIK && go->Parent()) aimIK->SetParent(go->Parent(), true);
    tentacleProxy->SetEnabled(true);
    tentacleProxy->SetFloorView(this);
    FreshStep();
    if (!isStart) {
        scenemsg::SendGetFX(FXType::UnlockFX, go);
        PopIn();
    }
}

void FloorView::PopIn() { ToolMgr::Instance().LocalActiveAnim(go, Vec3::One(), 0.2f, {}, 1.5f); }

void FloorView::ClearData() {
    tentacleProxy->Reset();
    StopDelay();
    // Callbacks still waiting are dropped here, not run.
    releaseAction_ = nullptr;
    mergeAction = nullptr;
    curTime = 0;
    velocity = 0;
    DropCarried();
    // The tentacle is gone from the scene: its floor must not stay busy on the next visit.
    if (floorInfo) floorInfo->isUsing = false;
    go->SetActive(false);
}

void FloorView::DropCarried() {
    // baseProxy is emptied before the call, so should ClearData lead back here, nothing is dropped
    // twice.
    if (BaseProxy* carried = std::exchange(baseProxy, nullptr)) carried->ClearData();
}

void FloorView::Update(float mul) {
    StepReach();
    StepMerge(mul);
}

void FloorView::StepReach() {
    // Zero still counts as pending: a delay of 0 sets off at the next Update with a frame time
    // above zero.
    if (coDelay < 0) return;
    coDelay -= engine::Time::deltaTime;
    if (coDelay >= 0) return;
    coDelay = -1;
    tentacleProxy->AimTarget(std::exchange(reachTarget_, nullptr), std::move(reachAction_));
    reachAction_ = nullptr;
}

// The model ends the merge on its own clock too; whichever ends first, the views finish it, so a
// merged-away tentacle never stays shown for want of a frame's rounding.
void FloorView::StepMerge(float mul) {
    if (!Shown() || !floorInfo) return;
    if (!floorInfo->isOnMerge) {
        if (mergeAction) FinishMerge();
        return;
    }
    const float dt = engine::Time::deltaTime;
    // mul speeds up the clock and, through mergeTime / mul, the spring alike: at mul 2 the 1.5
    // second merge takes 0.75 seconds.
    curTime += dt * mul;
    tentacleProxy->SetLengthMultiplier(
        SmoothDamp(tentacleProxy->LengthMultiplier(), targetLength, velocity, mergeTime / mul, dt));
    if (curTime < mergeTime) return;
    floorInfo->isOnMerge = false;
    FinishMerge();
}

void FloorView::FinishMerge() {
    curTime = 0;
    velocity = 0;
    // Taking the callback out first makes sure that one merge is finished once, whichever clock
    // ends it.
    if (Action done = std::exchange(mergeAction, nullptr)) done();
}

void FloorView::CatchTarget(Node* target, float delayTime, Action action) {
    // The floor is busy from the moment of the order, not from the start of the reach, so it also
    // counts as taken during the delay.
    floorInfo->isUsing = true;
    reachTarget_ = target;
    reachAction_ = std::move(action);
    // The boost shortens the wait: 1 second at boost 2 becomes 0.5.
    coDelay = delayTime / ADTimeMgr::Instance().GetBoost();
}

void FloorView::StopDelay() {
    coDelay = -1;
    reachTarget_ = nullptr;
    reachAction_ = nullptr;
}

void FloorView::Release(Action action) {
    // With nothing to release the call is ignored, and its action is not run.
    if (!floorInfo || !floorInfo->isUsing) return;
    StopDelay();  // a tentacle released while it waits must not set off afterwards
    releaseAction_ = std::move(action);
    const bool isGet = static_cast<bool>(releaseAction_);
    // On completion the floor is freed before the caller's action runs, while baseProxy is still
    // set.
    tentacleProxy->Release(isGet, [this] {
        floorInfo->isUsing = false;
        if (Action done = std::exchange(releaseAction_, nullptr)) done();
        baseProxy = nullptr;
    });
}

void FloorView::FreshStep() {
    const int level = floorInfo ? floorInfo->Level() : 0;
    // Level 1 shows child 0, level 2 child 1; level 0 or a missing floor hides every skin.
    for (int i = 0; i < static_cast<int>(levelList.size()); ++i) levelList[i]->SetActive(i == level - 1);
}

// Here the present view is the one merged into target. Both tentacles are disabled and let go of
// what they carry at once, but levels and skins are refreshed later, by the callback.
void FloorView::Merge(FloorView* target) {
    StopDelay();
    tentacleProxy->SetEnabled(false);
    target->SetMerge();
    if (floorInfo->isUsing) {
        floorInfo->isUsing = false;
        tentacleProxy->OnMergeReset();
        DropCarried();
    }
    // The callback keeps a bare pointer to target, so that view must outlive the merge. The
    // model's isOnMerge has to be set by the next StepMerge, which otherwise finishes at once
    // without playing the change of length.
    mergeAction = [this, target] {
        go->SetActive(false);
        target->OnMerge();
        FreshMerge();
    };
}

// The receiving tentacle's own pending reach is stopped too: it would set off after the merge
// toward an object that no longer counts on it, while its floor is free for another.
void FloorView::SetMerge() {
    tentacleProxy->SetEnabled(false);
    if (floorInfo->isUsing) {
        floorInfo->isUsing = false;
        StopDelay();
        tentacleProxy->OnMergeReset();
        DropCarried();
    }
}

void FloorView::FreshMerge() {
    // Level 0 means that the floor has nothing left to show after the merge, so the view just
    // hides.
    if (floorInfo->Level() == 0) {
        go->SetActive(false);
        return;
    }
    tentacleProxy->SetEnabled(true);
    floorInfo->MergeSuccess();
    // Comes after MergeSuccess so that the skin follows the level the model holds by then.
    FreshStep();
    tentacleProxy->OnUpgrade();
    scenemsg::SendGetFX(FXType::UnlockFX, go);
    PopIn();
}

Node* FloorView::GetAimIK() const { return tentacleProxy->endBone; }
