// BaseProxy: one catchable object of the world (a person, animal, vehicle, aircraft or building): it
// moves with the ground, is aimed at and caught by tentacles, is lifted or struggles free, drops into
// the hole and reports its gold. The four kinds derive from it. A plain object owned by its world
// view for the visit: the view hands it out again when the pool hands out its node again, and
// destroys it at a safe point after the visit's ClearData (never inside one of its methods).
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "framework/bus/Args.h"
#include "scene/SceneTypes.h"

namespace engine {
class Node;
class Rigidbody;
}  // namespace engine
class FloorView;
class HoleView;
class ObjectInfoProxy;
class WorldView;

class BaseProxy {
public:
    BaseProxy(engine::Node* go, WorldView* worldView);
    virtual ~BaseProxy();
    BaseProxy(const BaseProxy&) = delete;
    BaseProxy& operator=(const BaseProxy&) = delete;

    engine::Node* go;
    engine::Node* Trans;
    ObjectInfoProxy* info = nullptr;
    WorldView* worldView;
    HoleView* holeView;
    engine::Node* aimTarget = nullptr;
    engine::Node* shadow = nullptr;
    std::vector<engine::Rigidbody*> rbs;
    std::vector<engine::Node*> tentList;  // grab markers; the "Center" one first

    float scaleTime = 0.1f;
    float moveSpeed = 3.0f;
    engine::Vec3 moveOffset{0, 0, 1};
    float moveDis = 70;
    float offsetZ = -49.9f;
    float offsetY = -10;
    float tentDelayTime = 0.1f;
    float curtentTime = 0;
    float weight = 0;
    float catchWeight = 0;
    std::vector<FloorView*> aimList;
    std::vector<FloorView*> floorList;
    int aimIndex = 0;
    engine::Vec3 shakeRate{0.15f, 0, 0.15f};
    float shakeTime = 0.1f;
    float shakeDertaTime = 0.02f;
    engine::Vec3 runOffset{0, 0, 3};
    float runOffsetZ = 6;
    float runTime = 1.0f;
    float offsetMoveTime = 0.3f;
    double gain = 0;
    Dir dir = Dir::Left;
    bool isOnAim = false, isOnCatch = false, isOnFly = false, isRun = false, hasGetFX = false, isShaking = false;

    virtual void SetData(float weight, Dir dir);
    virtual void ClearData();
    virtual void Update(float mul);
    virtual void RunAway();
    virtual void Struggle();
    virtual void OnCatch(FloorView* floorView);
    virtual void CatchFly();
    virtual void OnFlyFinish();
    virtual void SetMove() {}

    engine::Node* GetTarget();
    void OnAim(FloorView* floorView);
    void ShowTarget(engine::Node* target, FloorView* floorView);
    void ResetTent();
    // Merge message: [0] receiving floor id, [1] merging floor id. The world view hands it on.
    void OnMerge(const Args& args);

    bool IsCleared() const { return cleared_; }

protected:
    float DistanceToHole() const;
    void ReleaseTentacles(std::vector<FloorView*>& list);

private:
    void InitTent();
    void CatchCheck();
    void FreshFloorList(int floorID);
    void StartShake();
    void StepShake(float dt);
    void StepHandOver();
    static bool Contains(const std::vector<FloorView*>& list, const FloorView* view);

    // The delayed steps of a life, counted by Update so that a catch starts no coroutine.
    struct HandOver {
        bool pending = false;  // the lifted object waits one frame invisible while it moves onto the tip
        engine::Vec3 position{}, localScale{};
        engine::Quat rotation{};
    } handOver_;
    engine::Vec3 shakeRest_{};
    float shakeElapsed_ = 0;
    float shakeCounted_ = 0;
    bool cleared_ = true;  // no life yet, or its life has ended
    bool dropping_ = false;  // let go over the hole with its gain counted: only now may it report
};
