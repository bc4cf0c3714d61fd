/*
 * Runs the life of a catchable object from spawn to pool. SetData opens a life and ClearData ends
 * it; between them Update drifts the object along -z and steps the delayed parts. Tentacles enter
 * aimList through OnAim, then floorList through OnCatch; when both lists are equally long a short
 * wait starts, after which the summed catchWeight decides between CatchFly and Struggle. A lift
 * ends in OnFlyFinish, which drops the object so that Update can report the gain and clear it.
 */
#include "scene/BaseProxy.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/look/MeshRenderer.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenManager.h"
#include "framework/assets/InstantiateMgr.h"
#include "framework/bus/Send.h"
#include "framework/tools/ToolMgr.h"
#include "model/FloorInfo.h"
#include "scene/FloorView.h"
#include "scene/HoleView.h"
#include "scene/ObjectInfoProxy.h"
#include "scene/SceneMessages.h"
#include "scene/SceneStats.h"
#include "scene/WorldView.h"

using engine::Node;
using engine::Vec3;

namespace {

// "Material/Tentacle_<level>", built once per level.
const std::string& TentacleMaterial(int level) {
    static const auto names = [] {
        std::array<std::string, 10> built;
        for (std::size_t i = 0; i < built.size(); ++i) built[i] = "Material/Tentacle_" + std::to_string(i);
        return built;
    }();
    return names[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(names.size()) - 1))];
}

}  // namespace

BaseProxy::BaseProxy(Node* node, WorldView* view)
    : go(node), Trans(node), worldView(view), holeView(view->holeView) {
    info = go->GetComponent<ObjectInfoProxy>();
    aimTarget = go->Find("AimTarget");
    shadow = go->Find("shadow");
    go->GetComponentsInChildren<engine::Rigidbody>(rbs, true);
    // Room for every tentacle of a world (eighteen) up front: the first catches of a copy allocate nothing.
    aimList.reserve(18);
    floorList.reserve(18);
    InitTent();  // sizes the marker list now, with the node, rather than at the first spawn
    if (!aimTarget) engine::Log::Warning("Object {0} has no AimTarget: it cannot be caught", go->Name());
}

BaseProxy::~BaseProxy() = default;

// Starts a new life on a reused object. The node must already stand at its spawn point, since
// info->offset is added to the position found here. The two tentacle lists, the handover and the
// shake are not reset: construction or ClearData left them idle.
void BaseProxy::SetData(float w, Dir d) {
    cleared_ = false;
    hasGetFX = isOnFly = isRun = isOnCatch = isOnAim = dropping_ = false;
    dir = d;
    weight = w;
    curtentTime = 0;
    catchWeight = 0;
    aimIndex = 0;
    gain = 0;
    go->SetLayer(engine::Layers::Resource);
    if (shadow) shadow->SetActive(true);
    if (info) go->SetPosition(go->Position() + info->offset);
    go->SetLocalScale(Vec3::One());
    go->SetLocalRotation(engine::Quat::Identity());
    for (std::size_t i = 0; i < rbs.size(); ++i) {
        engine::Rigidbody* body = rbs[i];
        body->SetIsKinematic(false);
        // The first body may slide in x and z during the ride; the others stay frozen until
        // OnFlyFinish loosens them all.
        if (i == 0) {
            body->SetVelocity(Vec3::Zero());
            body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation |
                                 engine::RigidbodyConstraints::FreezePositionY);
        } else {
            body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
        }
    }
    InitTent();
    go->SetTag("Resource");
    go->SetActive(true);
    ToolMgr::Instance().ActiveAnim(go, scaleTime);
}

void BaseProxy::InitTent() {
    tentList.clear();
    static thread_local std::vector<TargetProxy*> found;
    found.clear();
    Node* item = go->Find("Item/Target");
    (item ? item : go)->GetComponentsInChildren<TargetProxy>(found, true);
    for (TargetProxy* marker : found) {
        tentList.push_back(marker->GetNode());
        marker->GetNode()->SetActive(false);
    }
    // Markers under Item/Target keep their order. Without that node the search ran over the whole
    // object, so the Center marker is swapped to the front, where ShowTarget looks for the one
    // that stands for aimTarget.
    if (item) return;
    for (std::size_t i = 1; i < tentList.size(); ++i)
        if (tentList[i]->Tag() == "Center") std::swap(tentList[0], tentList[i]);
}

// Also the path of cleared objects that are not cleared again: a run-away tween or a vanish that
// ends after a change of world has already cleared the object finds it cleared.
void BaseProxy::ClearData() {
    if (cleared_) return;
    // Set before the steps below, so that a nested ClearData reached through one of their calls
    // would return at once.
    cleared_ = true;
    isOnAim = isOnCatch = isRun = isOnFly = dropping_ = false;
    aimIndex = 0;
    gain = 0;
    handOver_.pending = false;
    isShaking = false;
    // The node goes back to the pool next; a tween left running on it would disturb its next life.
    engine::TweenManager::Instance().Kill(go);
    go->SetActive(false);
    InstantiateMgr::Instance().RecoveryObject(go);
    worldView->OnObjectClear(this);
    // Tentacles still reaching hold a callback to this object: they are released as well.
    ReleaseTentacles(floorList);
    ReleaseTentacles(aimList);
    floorList.clear();
    aimList.clear();
}

void BaseProxy::ReleaseTentacles(std::vector<FloorView*>& list) {
    for (FloorView* view : list) {
        if (view->baseProxy == this) view->baseProxy = nullptr;
        view->Release(nullptr);
    }
}

void BaseProxy::Update(float mul) {
    if (cleared_ || !go->ActiveInHierarchy()) return;
    const float dt = engine::Time::deltaTime;
    // Must run before the isOnFly branch: CatchFly has already set that flag, and the branch
    // returns.
    StepHandOver();
    if (isShaking) StepShake(dt);
    if (isOnFly) {
        // Only a dropped object counts: one still carried up at a grab point near the ground has
        // not gone into the hole, and its gain is counted only as it is let go. The earn report
        // comes first, so a fall through both lines pays.
        const bool dropped = floorList.empty();
        const float y = go->Position().y;
        if (dropping_ && y < 0 && !hasGetFX) {
            hasGetFX = true;
            scenemsg::SendGetFX(FXType::HurtFX, go);
            scenemsg::SendShowEarn(gain);
        }
        if (dropped && y < offsetY) ClearData();
        return;
    }
    if (!isRun) {
        if (isOnCatch) {
            curtentTime += dt * mul;
            // With the default 0.1 s wait and frames of 0.04 s at mul 1, the third frame decides.
            // A weight of 5 is lifted by tentacles of 2 and 3 but struggles free of 2 and 2.
            if (curtentTime >= tentDelayTime) {
                curtentTime = 0;
                if (catchWeight >= weight)
                    CatchFly();
                else
                    Struggle();
                return;
            }
        }
        const Vec3 position = go->Position();
        const float d = std::abs(position.z - (holeView ? holeView->hole->Position().z : 0.0f));
        const float speed = d < moveDis ? moveSpeed : 3.0f;
        go->SetPosition(Vec3::MoveTowards(position, position - moveOffset, dt * speed * mul));
    }
    if (go->Position().z < offsetZ) ClearData();
}

// Each call advances aimIndex. With four markers the calls give aimTarget, marker 1, marker 2,
// then random picks from 0 to 3, where 0 means aimTarget. Marker 0 itself is not returned, as it
// stands for aimTarget in ShowTarget.
Node* BaseProxy::GetTarget() {
    Node* target = nullptr;
    const int count = static_cast<int>(tentList.size());
    if (aimIndex == 0) {
        target = aimTarget;
    } else if (aimIndex < count - 1) {
        target = tentList[static_cast<std::size_t>(aimIndex)];
    } else {
        const int r = engine::Random::Range(0, count);  // 0 with no markers at all
        target = r == 0 ? aimTarget : tentList[static_cast<std::size_t>(r)];
    }
    ++aimIndex;
    return target;
}

bool BaseProxy::Contains(const std::vector<FloorView*>& list, const FloorView* view) {
    return std::find(list.begin(), list.end(), view) != list.end();
}

void BaseProxy::OnAim(FloorView* floorView) {
    if (!Contains(aimList, floorView)) aimList.push_back(floorView);
    isOnAim = true;
}

void BaseProxy::OnCatch(FloorView* floorView) {
    if (cleared_) return;
    if (!Contains(floorList, floorView)) floorList.push_back(floorView);
    catchWeight += floorView->floorInfo->weight;
    CatchCheck();
}

// The wait starts once the arrivals match the aims: with three aimed and two arrived, nothing
// happens until the third comes or is removed by a merge. The isOnCatch test keeps a later call
// from restarting the timer.
void BaseProxy::CatchCheck() {
    if (!floorList.empty() && floorList.size() == aimList.size() && !isOnCatch) {
        curtentTime = 0;
        isOnCatch = true;
    }
}

void BaseProxy::ShowTarget(Node* target, FloorView* floorView) {
    if (cleared_) return;
    // aimTarget borrows the first marker. A marker already visible keeps the look of the tentacle
    // that showed it first.
    Node* marker = target == aimTarget ? (tentList.empty() ? nullptr : tentList.front()) : target;
    if (!marker || marker->ActiveSelf()) return;
    if (auto* renderer = marker->GetComponentInChildren<engine::MeshRenderer>(true)) {
        const std::string& material = TentacleMaterial(floorView->floorInfo->Level());
        if (renderer->MaterialPath() != material) renderer->SetMaterial(material);
        renderer->ResetColor();
    }
    marker->SetActive(true);
}

void BaseProxy::ResetTent() {
    for (Node* marker : tentList) marker->SetActive(false);
}

// Lifts the object by hanging it on the tip of the first tentacle. floorList stays filled during
// the lift, which keeps Update from clearing the object and lets OnFlyFinish sum the gain.
void BaseProxy::CatchFly() {
    aimList.clear();
    go->SetTag("Untagged");
    isOnFly = true;
    isOnCatch = false;
    if (shadow) shadow->SetActive(false);
    if (floorList.empty()) return;
    // The pose is saved before the scale becomes zero; saved afterwards, StepHandOver would bring
    // the object back with no size.
    handOver_ = {true, go->Position(), go->LocalScale(), go->Rotation()};
    go->SetLocalScale(Vec3::Zero());
    FloorView* first = floorList.front();
    go->SetParent(first->GetAimIK(), true);
    first->baseProxy = this;
    for (FloorView* view : floorList) {
        // One callback is enough: OnFlyFinish lets go for the whole group, and a second call would
        // find floorList empty and return.
        if (view == first)
            view->Release([this] { OnFlyFinish(); });
        else
            view->Release(nullptr);
    }
    catchWeight = 0;
}

void BaseProxy::OnFlyFinish() {
    if (floorList.empty() || cleared_) return;
    go->SetLayer(engine::Layers::NoCol);
    for (engine::Rigidbody* body : rbs) {
        body->SetVelocity({0, -9.81f, 0});
        body->SetIsKinematic(false);
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    }
    // Our bone chain poses the bone nodes themselves, so the object's node already shows the pose
    // drawn at the tip: detaching keeps its world pose.
    go->SetParent(worldView->objectTF, true);
    auto& tweens = engine::TweenManager::Instance();
    const Vec3 centre = holeView->hole->Position();
    Node* node = go;
    // Two single-axis tweens pull x and z to the hole and leave y to the falling bodies. Both are
    // tied to the node, which is what ClearData passes to Kill.
    tweens.Float([node] { return node->Position().x; },
                 [node](float x) { Vec3 p = node->Position(); p.x = x; node->SetPosition(p); }, centre.x,
                 offsetMoveTime, node);
    tweens.Float([node] { return node->Position().z; },
                 [node](float z) { Vec3 p = node->Position(); p.z = z; node->SetPosition(p); }, centre.z,
                 offsetMoveTime, node);
    // The gains are added while floorList still names the floors: two floors with 2 and 3 pay 5.
    // Raising dropping_ afterwards lets Update report the sum once.
    gain = 0;
    for (FloorView* view : floorList) gain += view->floorInfo->gain;
    floorList.clear();
    dropping_ = true;
    ResetTent();
}

// Ends a catch that was too weak. aimList is cleared without a release because the wait began with
// as many arrivals as aims, and those in floorList are released below. The object drifts on,
// untagged until its next SetData.
void BaseProxy::Struggle() {
    aimList.clear();
    go->SetTag("Untagged");
    isOnAim = false;
    StartShake();
    ReleaseTentacles(floorList);
    floorList.clear();
    isOnCatch = false;
    catchWeight = 0;
    ResetTent();
    ++SceneStats::Get().struggles;
}

void BaseProxy::StepHandOver() {
    if (!handOver_.pending) return;
    handOver_.pending = false;
    go->SetPosition(handOver_.position);
    go->SetRotation(handOver_.rotation);
    go->SetLocalScale(handOver_.localScale / 0.6f);
}

// A random offset every shakeDertaTime until shakeTime is counted, then back to rest.
void BaseProxy::StartShake() {
    // A shake in progress must not restart, or shakeRest_ would take a shifted position as the
    // place to return to.
    if (isShaking) return;
    isShaking = true;
    shakeRest_ = go->LocalPosition();
    shakeElapsed_ = shakeCounted_ = 0;
    go->SetLocalPosition(shakeRest_ + Vec3{engine::Random::Range(-shakeRate.x, shakeRate.x), 0,
                                           engine::Random::Range(-shakeRate.z, shakeRate.z)});
}

void BaseProxy::StepShake(float dt) {
    shakeElapsed_ += dt;
    // A long frame is split into fixed steps: 0.05 s runs two steps of 0.02 s and carries 0.01 s
    // over.
    while (isShaking && shakeElapsed_ >= shakeDertaTime) {
        shakeElapsed_ -= shakeDertaTime;
        shakeCounted_ += shakeDertaTime;
        if (shakeCounted_ >= shakeTime) {
            go->SetLocalPosition(shakeRest_);
            isShaking = false;
        } else {
            go->SetLocalPosition(shakeRest_ + Vec3{engine::Random::Range(-shakeRate.x, shakeRate.x), 0,
                                                   engine::Random::Range(-shakeRate.z, shakeRate.z)});
        }
    }
}

// Tentacles still on their way are released too: otherwise they would stay busy until the next
// change of world (an aircraft flees even while aimed at).
void BaseProxy::RunAway() {
    ReleaseTentacles(aimList);
    aimList.clear();
    isOnAim = false;
    go->SetTag("Untagged");
    auto& tweens = engine::TweenManager::Instance();
    tweens.Sequence()
        .Append(tweens.Move(go, go->Position() + runOffset, runTime).SetEase(engine::Ease::Linear))
        .Append(tweens.LocalScale(go, Vec3::Zero(), scaleTime))
        .OnComplete([this] { ClearData(); });
    ++SceneStats::Get().fled;
}

void BaseProxy::OnMerge(const Args& args) {
    // The merging floor goes first. If just these two held the object, the second call empties
    // floorList and clears it, with no gain reported.
    FreshFloorList(ArgAs<int>(args, 1));
    FreshFloorList(ArgAs<int>(args, 0));
}

void BaseProxy::FreshFloorList(int floorID) {
    if (isOnFly || cleared_) return;
    FloorView* view = worldView->GetFloorView(floorID);
    if (!view) return;
    if (Contains(floorList, view)) {
        catchWeight -= view->floorInfo->weight;
        std::erase(floorList, view);
        if (floorList.empty()) {
            ReleaseTentacles(aimList);
            aimList.clear();
            isOnAim = false;
            ClearData();
            return;
        }
        CatchCheck();
    }
    if (Contains(aimList, view)) {
        std::erase(aimList, view);
        if (aimList.empty()) isOnAim = false;
        // Removing a tentacle that had not arrived can complete the catch: two aimed and one
        // arrived becomes one and one.
        CatchCheck();
    }
}

float BaseProxy::DistanceToHole() const {
    return Vec3::Distance(go->Position(), holeView->hole->Position());
}
