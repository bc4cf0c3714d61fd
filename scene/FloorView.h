// FloorView: the tentacle of one floor (tentacle slot) in the world view: places it around the
// hole's centre, shows the skin of its level, sends it after grab points and plays the merge.
// A plain object owned by its world view; it keeps its pooled tentacle instance for the view's life.
#pragma once

#include <array>
#include <functional>

#include "engine/math/Math.h"
#include <vector>

namespace engine {
class BoneChain;
class Node;
}  // namespace engine
class BaseProxy;
class FloorInfo;
class TentacleProxy;
class WorldView;

class FloorView {
public:
    using Action = std::function<void()>;

    FloorView(engine::Node* go, WorldView* worldView);
    FloorView(const FloorView&) = delete;
    FloorView& operator=(const FloorView&) = delete;

    engine::Node* go;
    engine::Node* Trans;
    WorldView* worldView;
    FloorInfo* floorInfo = nullptr;
    engine::Node* skin = nullptr;
    std::vector<engine::Node*> levelList;
    engine::BoneChain* tailAnim = nullptr;
    engine::Node* aimIK = nullptr;
    TentacleProxy* tentacleProxy = nullptr;
    BaseProxy* baseProxy = nullptr;  // the object it carries
    Action mergeAction;
    float curTime = 0;
    float velocity = 0;
    float mergeTime = 1.5f;
    float targetLength = -1;
    float sizeAdd = 0.12f;
    static constexpr std::array<engine::Vec3, 4> dir = {engine::Vec3{1, 0, 1}, engine::Vec3{-1, 0, 1},
                                                         engine::Vec3{-1, 0, -1}, engine::Vec3{1, 0, -1}};
    // The pending delayed reach: seconds left, negative when none. A countdown stepped by Update
    // rather than a routine, so that sending a tentacle allocates nothing.
    float coDelay = -1;

    void SetData(FloorInfo* info, bool isStart);
    void ClearData();
    void Update(float mul);
    void CatchTarget(engine::Node* target, float delayTime, Action action);
    void Release(Action action);
    void FreshStep();
    void Merge(FloorView* target);
    void SetMerge();
    void FreshMerge();
    void OnMerge() { FreshMerge(); }
    void FreshBoost() {}
    engine::Node* GetAimIK() const;

    bool Shown() const;

private:
    engine::Node* reachTarget_ = nullptr;
    Action reachAction_;    // run on arrival at reachTarget_
    Action releaseAction_;  // run when the pull-back is done

    void StepReach();
    void StepMerge(float mul);
    void FinishMerge();
    void StopDelay();
    void DropCarried();
    void PopIn();
};
