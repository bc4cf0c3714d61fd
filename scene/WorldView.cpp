/*
 * Runs one world's road: scrolls ground tiles and side strips past the hole, spawns objects in two
 * lanes and sends tentacles to those the hole reports. SetData starts a visit, Update advances it
 * and ClearData ends it, while the hole and tentacle views are kept for the next one. proxies_
 * owns the objects; objectList and objectDic only point at the live ones. An object may clear
 * itself in the middle of a call, so ClearData moves the objects to retired_, and they are
 * destroyed at the start of the next Update or SetData.
 */
#include "scene/WorldView.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/assets/InstantiateMgr.h"
#include "model/ADTimeMgr.h"
#include "model/FloorInfo.h"
#include "model/WorldInfo.h"
#include "model/WorldMgr.h"
#include "refdata/RefLevel.h"
#include "scene/EnvProxy.h"
#include "scene/FloorView.h"
#include "scene/HoleView.h"
#include "scene/ObjectInfoProxy.h"
#include "scene/ObjectKinds.h"
#include "scene/TentacleProxy.h"

using engine::Node;
using engine::Random;
using engine::Vec3;

namespace {

// Creates only what is absent: for "Move/Plane" under a root that has just "Move", the existing
// Move is kept and one child is added to it.
Node* FindOrStandIn(Node* root, const char* path) {
    if (Node* found = root->Find(path)) return found;
    engine::Log::Error("World scene {0} has no \"{1}\": an empty node stands in", root->Name(), path);
    Node* parent = root;
    std::string_view rest = path;
    for (std::size_t slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
        const std::string part(rest.substr(0, slash));
        Node* next = parent->Find(part);
        parent = next ? next : parent->CreateChild(part);
        rest.remove_prefix(slash + 1);
    }
    return parent->CreateChild(std::string(rest));
}

// Objects alive at once: two lanes of rows every 8 units over 120, formations of up to eight, stragglers.
constexpr std::size_t kMostLiveObjects = 512;

}  // namespace

WorldView::WorldView(Node* node) : itemGO(node), Trans(node) {
    Plane = FindOrStandIn(itemGO, "Move/Plane");
    env = FindOrStandIn(itemGO, "Move/Env");
    hole = FindOrStandIn(itemGO, "Hole");
    objectTF = FindOrStandIn(itemGO, "Move/Plane/Object");
    // Far more than a road ever holds at once, so a new peak of live objects never grows the list.
    objectTF->ReserveChildren(kMostLiveObjects);
    if (Node* tiles = Plane->Find("Plane"))
        for (int i = 0; i < tiles->ChildCount(); ++i)
            planes_.push_back(std::make_unique<PlaneProxy>(tiles->Child(i), this));
    else
        engine::Log::Error("World scene {0} has no ground tiles under \"Move/Plane/Plane\"", itemGO->Name());
    for (int i = 0; i < env->ChildCount(); ++i) envs_.push_back(std::make_unique<EnvProxy>(env->Child(i), this));
    // planeList and envList are working orders that get rotated as pieces are recycled; planes_
    // and envs_ keep the ownership and stay as built.
    for (const auto& tile : planes_) planeList.push_back(tile.get());
    for (const auto& strip : envs_) envList.push_back(strip.get());

    // Offsets of the vehicles from the formation's centre. SpawnTraffic relies on the first two
    // entries of this formation being its left and right middle places.
    trafficList[0] = {{-1, 0, 0},     {1, 0, 0},     {-1, 0, -1.25f}, {0, 0, -1.25f},
                      {-1, 0, 1.25f}, {0, 0, 1.25f}, {1, 0, -1.25f},  {1, 0, 1.25f}};
    trafficList[1] = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
    trafficList[2] = {{0, 0, 0}, {-1, 0, 0}, {1, 0, 0}};

    // Built once here, so that colour changes and ordinary spawns need not put a name together
    // each time.
    for (std::size_t i = 0; i < groundMaterials_.size(); ++i)
        groundMaterials_[i] = "Material/Color_" + std::to_string(i);
    for (std::size_t i = 0; i < levelPaths_.size(); ++i) levelPaths_[i] = "Target/Level_" + std::to_string(i);
    for (std::size_t i = 0; i < variantNames_.size(); ++i) variantNames_[i] = std::to_string(i);
}

WorldView::~WorldView() = default;

bool WorldView::Shown() const { return itemGO->ActiveSelf(); }

// --- a visit

void WorldView::SetData(WorldInfo* info) {
    // Objects of the last visit must be gone before new ones are made for the same pooled nodes.
    FlushRetired();
    worldInfo = info;
    curTime = 0;
    for (std::size_t i = 0; i < planeList.size(); ++i) {
        planeList[i]->go->SetLocalPosition({0, 0, planeLength * static_cast<float>(i)});
        planeList[i]->SetData();
    }
    for (std::size_t i = 0; i < envList.size(); ++i) {
        envList[i]->go->SetLocalPosition({0, 0, envLength * static_cast<float>(i)});
        envList[i]->SetData();
    }
    // Both lane timers start full, so spawning begins at once and not after a whole interval.
    spawnTime = rightSpawnTime = curSpawnTime;

    // One hole for the life of the view: a later visit shows the same instance again.
    if (!ownedHole_) {
        Node* instance = InstantiateMgr::Instance().GetFromObjectPool("Hole", "Hole");
        if (!instance) {
            engine::Log::Error("No hole template \"Prefab/Hole/Hole\": an empty hole stands in");
            instance = hole->CreateChild("Hole");
        }
        instance->SetParent(hole);
        ownedHole_ = std::make_unique<HoleView>(instance, this);
        holeView = ownedHole_.get();
    }
    // The instance is kept from visit to visit, so its parent and pose are set again each time.
    holeView->go->SetParent(hole);
    holeView->go->SetLocalPosition(Vec3::Zero());
    holeView->go->SetLocalRotation(engine::Quat::Identity());
    holeView->SetData();

    // Has to follow the hole's setup, because new tentacles are hung under holeView->tentacle.
    FloorUnlock(true);
    itemGO->SetActive(true);
    InitialPopulation();
}

void WorldView::InitialPopulation() {
    // A span of 120 with a step of 8 gives 15 rows; a remainder shorter than one step gets no row.
    const int rows = static_cast<int>((spawnOffset.z - minDis) / perSpawnDis);
    for (int i = 0; i < rows; ++i)
        for (const Dir lane : {Dir::Left, Dir::Right})
            if (Node* object = SpawnObject(i, true, lane)) {
                // Moves the object from the far spawn point to its row, with up to 2 units of
                // scatter. Traffic never gets here: SpawnObject returns null for it, since
                // SpawnTraffic places its own vehicles.
                Vec3 p = object->Position();
                p.z = minDis + perSpawnDis * static_cast<float>(i) + Random::Range(0.0f, 2.0f);
                object->SetPosition(p);
            }
}

void WorldView::ClearData() {
    for (PlaneProxy* tile : planeList) tile->ClearData();
    for (EnvProxy* strip : envList) strip->ClearData();
    if (holeView) holeView->ClearData();
    itemGO->SetActive(false);
    for (const auto& [id, view] : floorDic) view->ClearData();
    // Works from the front until the list is empty, because clearing an object can remove it from
    // the list. One that is still in front afterwards is removed here, so the loop always ends.
    while (!objectList.empty()) {
        BaseProxy* object = objectList.front();
        object->ClearData();
        if (!objectList.empty() && objectList.front() == object) OnObjectClear(object);
    }
    objectList.clear();
    objectDic.clear();
    floorDic.clear();
    // The pool may let go of these nodes now: their objects go with them, at the next safe point.
    for (auto& [node, object] : proxies_) retired_.push_back(std::move(object));
    proxies_.clear();
}

// --- per frame

void WorldView::Update(float mul) {
    FlushRetired();  // the safe point: no object method is running now
    // The road stands still and nothing spawns until at least one floor is unlocked.
    if (!Shown() || !worldInfo || worldInfo->GetFloorUnlockNum() == 0) return;
    const float dt = engine::Time::deltaTime;
    const float boost = ADTimeMgr::Instance().GetBoost();
    StepColourCycle(dt);
    for (const auto& [id, view] : floorDic) view->Update(mul);
    // All tiles move before any tile is updated. A tile that asked for GetLastPlanePos halfway
    // would measure from a neighbour not yet moved this frame and end up one step off.
    for (PlaneProxy* tile : planeList) Scroll(tile->go, dt, boost);
    for (std::size_t i = 0; i < planeList.size(); ++i) planeList[i]->Update(mul);
    for (EnvProxy* strip : envList) Scroll(strip->go, dt, boost);
    for (std::size_t i = 0; i < envList.size(); ++i) envList[i]->Update(mul);
    // Objects may spawn or clear themselves meanwhile: the length is read again at every step.
    for (std::size_t i = 0; i < objectList.size(); ++i) objectList[i]->Update(mul);
    TimedSpawn(dt, boost);
}

void WorldView::StepColourCycle(float dt) {
    curTime += dt;
    if (curTime < changTime) return;
    curTime = 0;
    // Runs from 1 to maxIndex and back to 1, so index 0 is not part of the cycle; with maxIndex 3
    // the order is 1, 2, 3, 1.
    MaIndex = MaIndex >= maxIndex ? 1 : MaIndex + 1;
    for (PlaneProxy* tile : planeList) tile->FreshMaterial();
}

// The target is one unit ahead, so a long frame never moves a piece by more than that.
void WorldView::Scroll(Node* node, float dt, float boost) const {
    const Vec3 p = node->Position();
    node->SetPosition(Vec3::MoveTowards(p, p - moveOffset, moveSpeed * dt * boost));
}

// Each lane has its own timer and its own random cut of up to 0.3, so the lanes drift apart. The
// left lane lowers its threshold and the right lane starts its next count above zero, with the
// same effect: with curSpawnTime 2 and a draw of 0.2, the next spawn comes after 1.8. A boost
// above 1 shortens the wait for both.
void WorldView::TimedSpawn(float dt, float boost) {
    if (!(itemGO->Position().z < hole->Position().z)) return;
    spawnTime += dt * boost;
    if (spawnTime >= curSpawnTime - leftReduceTime) {
        spawnTime = 0;
        SpawnObject(0, false, Dir::Left);
        leftReduceTime = Random::Range(0.0f, 0.3f);
    }
    rightSpawnTime += dt * boost;
    if (rightSpawnTime >= curSpawnTime) {
        SpawnObject(0, false, Dir::Right);
        rightSpawnTime = Random::Range(0.0f, 0.3f);
    }
}

// Moves the front tile to the back and returns the place behind the tile that was last until now.
// With length 10 and tiles A, B, C at 0, 10, 20, the order becomes B, C, A and the result is 30,
// meant for A. It changes the order, so call it once for each recycled tile, with that tile in
// front and the list not empty. GetLastEnvPos does the same for the strips.
float WorldView::GetLastPlanePos() {
    std::rotate(planeList.begin(), planeList.begin() + 1, planeList.end());
    const std::size_t n = planeList.size();
    return planeList[n >= 2 ? n - 2 : 0]->go->Position().z + planeLength;
}

float WorldView::GetLastEnvPos() {
    std::rotate(envList.begin(), envList.begin() + 1, envList.end());
    const std::size_t n = envList.size();
    return envList[n >= 2 ? n - 2 : 0]->go->Position().z + envLength;
}

const std::string& WorldView::GetGroundMa() const {
    // The clamp lets a MaIndex of 0 or below read as the first colour of the cycle.
    return groundMaterials_[static_cast<std::size_t>(std::clamp(MaIndex, 1, maxIndex))];
}

// --- spawning

int WorldView::GetRamLevel() const {
    const float r = Random::Value();
    const int step = WorldMgr::Instance().GetCurWorldStep();
    // With probability cantRate the level is one above the current step, at most 5. Otherwise it
    // is drawn evenly from 1 up to the step, the upper bound of the integer Range being excluded.
    // At step 3 that means 4, or else 1 to 3; step 0 counts as 1 in the second draw.
    if (r < cantRate) return std::clamp(step + 1, 1, 5);
    return Random::Range(1, std::max(step, 1) + 1);
}

// A null result is not always a failure: a traffic formation also returns null, because there is
// no single object for the caller to place.
Node* WorldView::SpawnObject(int index, bool isStart, Dir dir) {
    const int level = GetRamLevel();
    const RefLevel* const* row = worldInfo->levelDic.Find(level);
    if (!row || !*row) {
        engine::Log::Error("Level {0} has no row in the level table: nothing spawns", level);
        return nullptr;
    }
    const int variant = Random::Range(1, std::max((*row)->ResourceNum, 1) + 1);
    // These two variants of level 1 come as a whole formation, picked at random from the three.
    if (level == 1 && (variant == 7 || variant == 8)) {
        SpawnTraffic(index, isStart, dir, variant, static_cast<std::size_t>(Random::Range(0, 3)));
        return nullptr;
    }
    return GetObject(level, variant, dir);
}

void WorldView::SpawnTraffic(int index, bool isStart, Dir dir, int variant, std::size_t formation) {
    const std::vector<Vec3>& offsets = trafficList[std::min(formation, trafficList.size() - 1)];
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        // Formation 0 leaves out one middle place, the left one in the left lane and the right one
        // in the right lane, so seven of its eight vehicles appear.
        if (formation == 0 && ((dir == Dir::Left && k == 0) || (dir == Dir::Right && k == 1))) continue;
        Node* vehicle = GetObject(1, variant, dir);
        if (!vehicle) continue;
        const Vec3 p = offsets[k];
        const Vec3 at = vehicle->Position();
        // At the start of a visit the row decides z; later the vehicle keeps the distance
        // GetObject gave it, and the offset is added to either. In the right lane, formation 2
        // puts its vehicles at x 2, 1 and 3.
        const float z = isStart ? minDis + perSpawnDis * static_cast<float>(index) : at.z;
        vehicle->SetPosition({dir == Dir::Left ? p.x - 2 : p.x + 2, at.y + p.y, p.z + z});
    }
}

Node* WorldView::GetObject(int ramLv, int stepLv, Dir dir) {
    // The usual names are built once; others (a larger table) as needed.
    std::string builtGroup, builtName;
    const std::string& group = ramLv >= 0 && ramLv < static_cast<int>(levelPaths_.size())
                                   ? levelPaths_[static_cast<std::size_t>(ramLv)]
                                   : (builtGroup = "Target/Level_" + std::to_string(ramLv));
    const std::string& name = stepLv >= 0 && stepLv < static_cast<int>(variantNames_.size())
                                  ? variantNames_[static_cast<std::size_t>(stepLv)]
                                  : (builtName = std::to_string(stepLv));
    Node* instance = InstantiateMgr::Instance().GetFromObjectPool(group, name);
    if (!instance) return nullptr;
    // Spares made by this request get their objects now, with their nodes, rather than at a later draw.
    if (const auto* spares = InstantiateMgr::Instance().Spares(group, name))
        for (Node* spare : *spares) ProxyFor(spare);
    BaseProxy* object = ProxyFor(instance);
    if (!object) {
        engine::Log::Error("Object {0}/{1} has no ObjectInfoProxy: it is not spawned", group, name);
        // The node goes back to the pool, as no object exists that could return it later.
        InstantiateMgr::Instance().RecoveryObject(instance);
        return nullptr;
    }
    SetObject(object);
    // Set before SetData, so that the object's own lane placement starts from the spawn point and
    // is not overwritten.
    instance->SetPosition(hole->Position() + spawnOffset);
    const RefLevel* const* row = worldInfo->levelDic.Find(ramLv);
    // A level without a row gives weight 0, which the first free tentacle already satisfies in
    // SetFloorTarget.
    const float weight = row && *row ? static_cast<float>((*row)->Weight) : 0.0f;
    object->SetData(weight, dir);
    // An object can clear itself during SetData, and the caller must not go on to position a node
    // that has been given up.
    return object->IsCleared() ? nullptr : instance;
}

// A pooled node comes back cleared, so its object of this visit can take it up again.
BaseProxy* WorldView::ProxyFor(Node* instance) {
    // Each node has at most one object per visit. A node without ObjectInfoProxy leaves no entry,
    // so it is examined again at its next draw.
    auto it = proxies_.find(instance);
    if (it == proxies_.end()) {
        std::unique_ptr<BaseProxy> made = MakeProxy(instance);
        if (!made) return nullptr;
        it = proxies_.emplace(instance, std::move(made)).first;
    }
    return it->second.get();
}

std::unique_ptr<BaseProxy> WorldView::MakeProxy(Node* instance) {
    const auto* info = instance->GetComponent<ObjectInfoProxy>();
    if (!info) return nullptr;
    switch (info->objectType) {
        case ObjectType::Static: return std::make_unique<StaticObject>(instance, this);
        case ObjectType::Plane: return std::make_unique<PlaneObject>(instance, this);
        case ObjectType::Move: return std::make_unique<MoveObejct>(instance, this);
        case ObjectType::Traffic: return std::make_unique<TrafficeObject>(instance, this);
    }
    return nullptr;
}

void WorldView::SetObject(BaseProxy* target) {
    // A second entry would update the object twice a frame.
    if (std::find(objectList.begin(), objectList.end(), target) == objectList.end()) objectList.push_back(target);
    objectDic.Set(target->go, target);
    target->go->SetParent(objectTF);
}

void WorldView::OnObjectClear(BaseProxy* target) {
    std::erase(objectList, target);
    objectDic.Erase(target->go, target);
}

// Destroys objects, so it must not be reached from inside one of their methods.
void WorldView::FlushRetired() { retired_.clear(); }

BaseProxy* ObjectDic::Find(const Node* node) const {
    for (const auto& [key, object] : entries_)
        if (key == node) return object;
    return nullptr;
}

void ObjectDic::Set(Node* node, BaseProxy* object) {
    for (auto& entry : entries_)
        if (entry.first == node) {
            entry.second = object;
            return;
        }
    entries_.emplace_back(node, object);
}

void ObjectDic::Erase(const Node* node, const BaseProxy* object) {
    // Node and object must both match, so that clearing an old object cannot remove a newer one
    // entered for the same node.
    for (auto& entry : entries_)
        if (entry.first == node && entry.second == object) {
            // The last entry fills the gap, which avoids shifting the rest but does not keep the
            // order.
            entry = entries_.back();
            entries_.pop_back();
            return;
        }
}

// --- targeting

void WorldView::SetFloorTarget(Node* target) {
    BaseProxy* object = objectDic.Find(target);
    if (!object) {
        // Reported once only, since the hole's trigger repeats the call for as long as the node
        // stays in reach.
        if (!unknownTargetReported_)
            engine::Log::Error("SetFloorTarget for {0}, which this world did not spawn: ignored", target->Name());
        unknownTargetReported_ = true;
        return;
    }
    // Keeps the repeated trigger calls from sending more tentacles to an object that is already
    // aimed at, running away or cleared.
    if (object->isRun || object->isOnAim || object->IsCleared() || !object->aimTarget) return;
    const float need = object->weight;
    float sum = 0;
    float delay = 0;
    // Sends free tentacles in floorDic order until their weights reach the object's. For a weight
    // of 5, tentacles of 2, 2 and 3 are all sent, while 4 and 2 stop at 6. If the free ones fall
    // short together, they still go.
    for (const auto& [id, view] : floorDic) {
        FloorInfo* floor = view->floorInfo;
        if (!floor->Unlock() || floor->Level() == 0 || floor->isUsing || floor->isOnMerge) continue;
        Node* aim = object->GetTarget();
        FloorView* tentacle = view;
        // On arrival the tentacle's own aim is the grab point it was sent to.
        view->CatchTarget(aim, delay, [object, tentacle] {
            object->OnCatch(tentacle);
            object->ShowTarget(tentacle->tentacleProxy->aimTarget, tentacle);
        });
        object->OnAim(view);
        sum += floor->weight;
        // The first tentacle leaves without delay and each further one up to maxDelayTime after
        // the one before, so they do not strike as one.
        delay += Random::Range(0.0f, maxDelayTime);
        if (sum >= need) break;
    }
}

// --- tentacles

void WorldView::FloorUnlock(bool isStart) {
    if (!worldInfo) return;
    for (const auto& floor : worldInfo->floorList) {
        if (floor->Level() == 0) continue;
        if (FloorView* const* view = floorDic.Find(floor->FloorID)) {
            if (!(*view)->Shown()) (*view)->SetData(floor.get(), isStart);
            continue;
        }
        CreateFloor(floor->FloorID, isStart);
    }
}

// A view is spare when no floorDic entry points to it. ClearData empties floorDic, so every view
// made earlier is spare at the start of the next visit.
FloorView* WorldView::SpareFloorView() {
    for (const auto& view : floorViews_) {
        const bool inUse = std::any_of(floorDic.begin(), floorDic.end(),
                                       [&view](const auto& entry) { return entry.second == view.get(); });
        if (!inUse) return view.get();
    }
    return nullptr;
}

// Tentacle views outlive a visit: a later visit takes a hidden one before the pool is asked.
void WorldView::CreateFloor(int floorID, bool isStart) {
    FloorInfo* floor = worldInfo->GetFloor(floorID);
    if (!floor) {
        engine::Log::Error("CreateFloor for floor {0}, which world {1} does not have", floorID, worldInfo->worldID);
        return;
    }
    FloorView* view = SpareFloorView();
    if (!view) {
        Node* instance = InstantiateMgr::Instance().GetFromObjectPool("Tentacle", "Tentacle");
        // The floor stays out of floorDic, so the next FloorUnlock tries again.
        if (!instance) return;
        instance->SetParent(holeView->tentacle);
        floorViews_.push_back(std::make_unique<FloorView>(instance, this));
        view = floorViews_.back().get();
    }
    view->go->SetParent(holeView->tentacle);
    view->SetData(floor, isStart);
    floorDic.InsertOrAssign(floorID, view);
    // With the first tentacle of the world, the objects already on the road are told through
    // SetMove. At the start of a visit this loop finds nothing, because FloorUnlock runs before
    // InitialPopulation.
    if (floorDic.size() == 1)
        for (std::size_t i = 0; i < objectList.size(); ++i) objectList[i]->SetMove();
}

// The second floor's view merges into the first's; if either has no view, nothing happens.
void WorldView::Merge(int mergeOnFloorID, int mergeFloorID) {
    FloorView* const* merging = floorDic.Find(mergeFloorID);
    FloorView* const* receiving = floorDic.Find(mergeOnFloorID);
    if (merging && receiving) (*merging)->Merge(*receiving);
}

// The objects hear of a merge after the tentacles, from one walk of a snapshot of the list: an object
// that clears itself leaves objectList during the walk.
void WorldView::NotifyMerge(const Args& args) {
    mergeWalk_.assign(objectList.begin(), objectList.end());
    // The pointers stay valid even if an object clears itself, since proxies_ still owns it; one
    // cleared earlier in the walk is skipped.
    for (BaseProxy* object : mergeWalk_)
        if (!object->IsCleared()) object->OnMerge(args);
}

void WorldView::FreshBoost() {
    for (const auto& [id, view] : floorDic) view->FreshBoost();
}

// Null for a floor that has no view in this visit.
FloorView* WorldView::GetFloorView(int floorID) const {
    FloorView* const* view = floorDic.Find(floorID);
    return view ? *view : nullptr;
}
