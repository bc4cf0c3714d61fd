// The four kinds of catchable object, chosen by ObjectInfoProxy::objectType: walkers (MoveObejct),
// aircraft (PlaneObject), buildings beside the road (StaticObject) and vehicles of a traffic
// formation (TrafficeObject). Each adds its lane placement and its reaction to the hole.
#pragma once

#include "scene/BaseProxy.h"

namespace engine {
class Animator;
}

class MoveObejct : public BaseProxy {
public:
    MoveObejct(engine::Node* go, WorldView* worldView);

    float offsetX = 1.75f;
    float minOffset = 0.5f;
    float tankOffset = 1.5f;
    float runSpeed = 2;
    float signOffset = 13;
    float catSpeedMul = 0.5f;
    MoveDir moveDir = MoveDir::Front;
    bool hasGetSign = false;
    engine::Animator* anim = nullptr;
    engine::Node* sign = nullptr;
    engine::Node* item = nullptr;

    void SetData(float weight, Dir dir) override;
    void ClearData() override;
    void Update(float mul) override;
    void RunAway() override;
    void Struggle() override;
    void CatchFly() override;
    void SetMove() override;
    void GetSign();

private:
    engine::Node* FacingNode() const;
};

class PlaneObject : public BaseProxy {
public:
    PlaneObject(engine::Node* go, WorldView* worldView) : BaseProxy(go, worldView) {}

    float offsetX = 3;
    float minOffset = 0.2f;
    float offsetY = 4;

    void SetData(float weight, Dir dir) override;
    void Update(float mul) override;
    void Struggle() override;
};

class StaticObject : public BaseProxy {
public:
    StaticObject(engine::Node* go, WorldView* worldView);

    float offsetX = 4.57f;
    engine::Node* item = nullptr;

    void SetData(float weight, Dir dir) override;
};

// A vehicle needs no guard of its own against a second clearing: no kind is ever cleared twice.
class TrafficeObject : public BaseProxy {
public:
    TrafficeObject(engine::Node* go, WorldView* worldView) : BaseProxy(go, worldView) {}

    void Update(float mul) override;
};
