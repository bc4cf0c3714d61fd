/*
 * Adds lane placement and reactions to BaseProxy, whose version of an overridden method runs first
 * wherever the override has one to extend. SetData prepares an object for a new run, and Update
 * compares DistanceToHole with runOffsetZ to start the flight, with isRun keeping it from starting
 * again every frame. Buildings only have a placement. The base Update may already have ended the
 * object's run, so IsCleared is asked after it.
 */
#include "scene/ObjectKinds.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenManager.h"
#include "framework/assets/InstantiateMgr.h"
#include "model/WorldMgr.h"
#include "scene/FXProxy.h"
#include "scene/ObjectInfoProxy.h"
#include "scene/SceneStats.h"

using engine::Node;
using engine::Random;
using engine::Vec3;

namespace {

float LaneX(Dir dir, float nearest, float farthest) {
    return dir == Dir::Right ? Random::Range(nearest, farthest) : Random::Range(-farthest, -nearest);
}

void PlaceX(Node* node, float x) {
    Vec3 p = node->Position();
    p.x = x;
    node->SetPosition(p);
}

bool CatLike(const ObjectInfoProxy* info) { return info && info->isAnimal && !info->isDog; }

}  // namespace

// --- walkers

MoveObejct::MoveObejct(Node* node, WorldView* view) : BaseProxy(node, view) {
    anim = go->GetComponentInChildren<engine::Animator>(true);
    sign = go->Find("Sign");
    item = go->Find("Item");
    Node* signParent = sign ? sign : go;
    // Reserved up front so that attaching the effect in GetSign need not grow the child list.
    signParent->ReserveChildren(static_cast<std::size_t>(signParent->ChildCount()) + 1);  // the sign effect
}

Node* MoveObejct::FacingNode() const { return anim ? anim->GetNode() : item; }

// The lane limits the direction: right gives Front or Static, left gives Static or Back. The
// speed, facing and animation below depend on the result, so it is settled first.
void MoveObejct::SetData(float w, Dir d) {
    BaseProxy::SetData(w, d);
    const bool heads = Random::Value() < 0.5f;
    if (d == Dir::Right)
        moveDir = heads ? MoveDir::Front : MoveDir::Static;
    else
        moveDir = heads ? MoveDir::Static : MoveDir::Back;
    // Animals do not stand still: one in the left lane ends up Front or Back, one in the right
    // lane always Front.
    if (info && info->isAnimal && !info->isHuman && moveDir == MoveDir::Static) moveDir = MoveDir::Front;

    Node* facing = FacingNode();
    switch (moveDir) {
        case MoveDir::Front:
            // A cat-like animal gets 2 - 0.5 = 1.5 here and 4 + 0.5 = 4.5 when it faces Back.
            moveSpeed = 2 - (CatLike(info) ? catSpeedMul : 0);
            if (facing) facing->SetLocalRotation(engine::Quat::Identity());
            break;
        case MoveDir::Static:
            moveSpeed = 3;
            if (facing) facing->SetLocalRotation(engine::Quat::Identity());
            break;
        case MoveDir::Back:
            moveSpeed = 4 + (CatLike(info) ? catSpeedMul : 0);
            if (facing) facing->SetLocalRotation(engine::Quat::Euler(0, 180, 0));
            break;
    }
    moveOffset = {0, 0, 1};

    hasGetSign = false;
    if (anim) {
        // Undoes the last run, in which RunAway may have raised the speed and CatchFly triggered
        // the fall.
        anim->ResetToInitial();
        anim->SetSpeed(1);
        anim->SetEnabled(true);
        // While no floor is unlocked the walk is not triggered here; SetMove can trigger it later.
        if (WorldMgr::Instance().GetFloorUnlockNum() > 0 && moveDir != MoveDir::Static) anim->SetTrigger("move");
    }
    // Level 5 objects keep to the outer edge of the lane, 1.5 to 1.75.
    const float nearest = info && info->level == 5 ? tankOffset : minOffset;
    PlaceX(go, LaneX(d, nearest, offsetX));
}

void MoveObejct::ClearData() {
    BaseProxy::ClearData();
    hasGetSign = false;
}

void MoveObejct::Update(float mul) {
    BaseProxy::Update(mul);
    if (isOnFly || IsCleared()) return;
    if (!isRun && !isOnCatch && !isOnAim && DistanceToHole() < runOffsetZ) {
        isRun = true;
        RunAway();
    }
    if (info && info->isHuman && !hasGetSign && !IsCleared() && DistanceToHole() < signOffset) {
        // Set before the call and whatever the direction, so GetSign is tried once per placement.
        hasGetSign = true;
        GetSign();
    }
}

// Only a walker facing Back reacts: it shows the sign, slows to 3 and retreats. The movement
// change does not depend on getting an effect from the pool.
void MoveObejct::GetSign() {
    if (moveDir != MoveDir::Back) return;
    if (Node* fx = InstantiateMgr::Instance().GetFromObjectPool("Particle", "SignFX")) {
        fx->SetParent(sign ? sign : go);
        fx->SetLocalPosition(Vec3::Zero());
        fx->SetLocalRotation(engine::Quat::Identity());
        fx->SetActive(true);
        FXProxy::Show(fx);
    }
    moveSpeed = 3;
    if (anim) anim->SetTrigger("retreat");
}

void MoveObejct::RunAway() {
    BaseProxy::RunAway();
    if (anim) {
        anim->SetSpeed(runSpeed);
        anim->SetTrigger("move");
    }
    // Back walkers were turned by 180 degrees in SetData, so they swing round to the unturned pose
    // over half a second.
    if (moveDir == MoveDir::Back)
        if (Node* facing = FacingNode())
            engine::TweenManager::Instance().LocalRotate(facing, engine::Quat::Identity(), 0.5f);
}

void MoveObejct::Struggle() {
    BaseProxy::Struggle();
    // Marks the flight as begun, or Update could start it a second time.
    isRun = true;
    RunAway();
}

void MoveObejct::CatchFly() {
    BaseProxy::CatchFly();
    if (anim) anim->SetTrigger("fall");
}

void MoveObejct::SetMove() {
    if (moveDir != MoveDir::Static && anim) anim->SetTrigger("move");
}

// --- aircraft

void PlaneObject::SetData(float w, Dir d) {
    BaseProxy::SetData(w, d);
    Vec3 p = go->Position();
    p.x = LaneX(d, minOffset, offsetX);
    p.y = offsetY;
    go->SetPosition(p);
}

void PlaneObject::Update(float mul) {
    BaseProxy::Update(mul);
    if (isOnFly || isRun || isOnCatch || IsCleared()) return;
    if (DistanceToHole() < runOffsetZ) {
        isRun = true;
        RunAway();
    }
}

void PlaneObject::Struggle() {
    BaseProxy::Struggle();
    isRun = true;
    RunAway();
}

// --- buildings and props beside the road

StaticObject::StaticObject(Node* node, WorldView* view) : BaseProxy(node, view) { item = go->Find("Item"); }

void StaticObject::SetData(float w, Dir d) {
    BaseProxy::SetData(w, d);
    go->SetLocalScale(Vec3::One());
    // The object is already cleared when SetData returns for this lane, so a caller must not count
    // on it being in use.
    if (d == Dir::Right) {  // they stand on the left side only
        ClearData();
        return;
    }
    PlaceX(go, -offsetX);
    if (item) item->SetLocalRotation(engine::Quat::Euler(0, 180, 0));
}

// --- vehicles of a formation

void TrafficeObject::Update(float mul) {
    BaseProxy::Update(mul);
    // A vehicle that is aimed at or caught does not flee, which keeps it from shrinking away under
    // a tentacle.
    if (isOnFly || isRun || isOnCatch || isOnAim || IsCleared()) return;
    if (DistanceToHole() < runOffsetZ) {
        isRun = true;
        ++SceneStats::Get().fled;
        // The object stays in play for the half second it shrinks and is cleared at the end; isRun
        // stops a second tween and a second count.
        engine::TweenManager::Instance().LocalScale(go, Vec3::Zero(), 0.5f).OnComplete([this] { ClearData(); });
    }
}
