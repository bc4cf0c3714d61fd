// WorldView: the scene of one world, built once on an instance of the world's scene template: the
// ground tiles and scenery strips scrolling toward the camera, the hole, one tentacle per floor with
// a level, objects spawned in two lanes, and the choice of tentacles for an object in reach.
// A plain object owned by WorldViewMgr; SetData builds a visit from the model, ClearData ends it.
// Hole, tentacle views and their instances are kept across visits and reused.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/math/Math.h"
#include "framework/bus/Args.h"
#include "scene/SceneTypes.h"

namespace engine {
class Node;
}
class BaseProxy;
class EnvProxy;
class FloorView;
class HoleView;
class PlaneProxy;
class WorldInfo;

// Node -> live object, as a flat list: once grown, registering and clearing objects allocates nothing.
class ObjectDic {
public:
    BaseProxy* Find(const engine::Node* node) const;
    BaseProxy* at(const engine::Node* node) const { return Find(node); }
    bool contains(const engine::Node* node) const { return Find(node) != nullptr; }
    void Set(engine::Node* node, BaseProxy* object);  // replaces the node's entry
    void Erase(const engine::Node* node, const BaseProxy* object);  // only that object's entry
    void clear() { entries_.clear(); }

private:
    std::vector<std::pair<engine::Node*, BaseProxy*>> entries_;
};

class WorldView {
public:
    explicit WorldView(engine::Node* itemGO);
    ~WorldView();
    WorldView(const WorldView&) = delete;
    WorldView& operator=(const WorldView&) = delete;

    engine::Node* itemGO;
    engine::Node* Trans;
    engine::Node* Plane = nullptr;
    engine::Node* env = nullptr;
    engine::Node* hole = nullptr;
    engine::Node* objectTF = nullptr;

    WorldInfo* worldInfo = nullptr;
    HoleView* holeView = nullptr;
    engine::OrderedMap<int, FloorView*> floorDic;  // in the order the tentacles were created
    std::vector<BaseProxy*> objectList;
    ObjectDic objectDic;
    std::vector<PlaneProxy*> planeList;
    std::vector<EnvProxy*> envList;

    float moveSpeed = 3.0f;
    engine::Vec3 moveOffset{0, 0, 1};
    float planeLength = 49.9f;
    float envLength = 99.9f;
    int MaIndex = 1;
    int maxIndex = 5;
    float changTime = 30;
    float curTime = 0;
    float curSpawnTime = 3.0f;
    float spawnTime = 0;
    float rightSpawnTime = 0;
    float leftReduceTime = 0;
    engine::Vec3 spawnOffset{0, 0, 120};
    float cantRate = 0.05f;
    float perSpawnDis = 8;
    float minDis = 30;
    float maxDelayTime = 0.05f;
    std::array<std::vector<engine::Vec3>, 3> trafficList;

    void SetData(WorldInfo* info);
    void ClearData();
    void Update(float mul);
    void FloorUnlock(bool isStart);
    void CreateFloor(int floorID, bool isStart);
    void Merge(int mergeOnFloorID, int mergeFloorID);
    void NotifyMerge(const Args& args);  // hands the Merge message on to every live object
    void FreshBoost();
    FloorView* GetFloorView(int floorID) const;  // nullptr (logged) for a floor without a tentacle
    void SetFloorTarget(engine::Node* target);
    void SetObject(BaseProxy* target);
    void OnObjectClear(BaseProxy* target);
    float GetLastPlanePos();
    float GetLastEnvPos();
    const std::string& GetGroundMa() const;

    engine::Node* SpawnObject(int index, bool isStart, Dir dir);
    engine::Node* GetObject(int ramLv, int stepLv, Dir dir);
    int GetRamLevel() const;
    // One traffic formation (0, 1 or 2) of vehicles of level 1 and this variant.
    void SpawnTraffic(int index, bool isStart, Dir dir, int variant, std::size_t formation);

    bool Shown() const;
    int LiveObjectCount() const { return static_cast<int>(objectList.size()); }

private:
    void InitialPopulation();
    void TimedSpawn(float dt, float boost);
    void StepColourCycle(float dt);
    void Scroll(engine::Node* node, float dt, float boost) const;
    void FlushRetired();
    FloorView* SpareFloorView();
    BaseProxy* ProxyFor(engine::Node* instance);
    std::unique_ptr<BaseProxy> MakeProxy(engine::Node* instance);

    std::unique_ptr<HoleView> ownedHole_;
    std::vector<std::unique_ptr<FloorView>> floorViews_;  // every tentacle view ever built here
    std::vector<std::unique_ptr<PlaneProxy>> planes_;
    std::vector<std::unique_ptr<EnvProxy>> envs_;
    // Every object of this visit by its node, live or cleared: a node the pool hands out again gets its
    // object again. ClearData retires them all; they are destroyed at the next safe point.
    std::unordered_map<engine::Node*, std::unique_ptr<BaseProxy>> proxies_;
    std::vector<std::unique_ptr<BaseProxy>> retired_;
    std::vector<BaseProxy*> mergeWalk_;  // reused snapshot of objectList for the merge fan-out
    std::array<std::string, 6> groundMaterials_;  // "Material/Color_<i>", built once
    std::array<std::string, 6> levelPaths_;       // "Target/Level_<i>", built once
    std::array<std::string, 9> variantNames_;     // "<i>", built once
    bool unknownTargetReported_ = false;
};
