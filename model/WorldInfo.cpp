#include "model/WorldInfo.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "framework/bus/Send.h"
#include "framework/routine/CoDelegator.h"
#include "framework/tools/ToolMgr.h"
#include "model/FloorInfo.h"
#include "model/ViewPorts.h"
#include "model/WorldMgr.h"
#include "refdata/RefFloor.h"
#include "refdata/RefLevel.h"

WorldInfo::WorldInfo(int id, const RefWorld* ref) : worldID(id), refWorld(ref) {
    for (const auto& [key, row] : RefFloor::cacheMap) {
        if (floorDic.Contains(row.FloorID)) continue;
        floorList.push_back(std::make_unique<FloorInfo>(this, &row));
        floorDic.InsertOrAssign(row.FloorID, floorList.back().get());
    }
    for (const auto& [key, row] : RefLevel::cacheMap) levelDic.InsertOrAssign(row.Level, &row);
    FreshPerSecondIncome();
    FreshStep();
}

WorldInfo::~WorldInfo() = default;

FloorInfo* WorldInfo::GetFloor(int floorID) const {
    FloorInfo* const* floor = floorDic.Find(floorID);
    return floor ? *floor : nullptr;
}

void WorldInfo::FreshPerSecondIncome() {
    double sum = 0;
    for (const auto& floor : floorList)
        if (floor->Level() > 0) sum += floor->GetPerSecondIncome();
    m_FloorsPerSecondIncome = sum;
}

// The level table lists ascending weights: the step is the last level whose weight the tentacles
// reach. It is not reset first, so a sum below the first threshold keeps the previous step.
void WorldInfo::FreshStep() {
    float sum = 0;
    for (const auto& floor : floorList)
        if (floor->Level() >= 1) sum += floor->weight;
    for (const auto& [level, row] : levelDic) {
        if (sum < static_cast<float>(row->Weight)) break;
        step = row->Level;
    }
}

int WorldInfo::GetFloorUnlockNum() const {
    return static_cast<int>(std::count_if(floorList.begin(), floorList.end(), [](const auto& f) { return f->Unlock(); }));
}

int WorldInfo::FloorUnlockNumCheck() const {
    return static_cast<int>(std::count_if(floorList.begin(), floorList.end(), [](const auto& f) { return f->Level() > 0; }));
}

void WorldInfo::FloorUnlock() {
    const auto empty = std::find_if(floorList.begin(), floorList.end(), [](const auto& f) { return f->Level() <= 0; });
    if (empty == floorList.end()) return;
    (*empty)->FloorUnlock(0);
    FreshStep();
}

// The slot's own FloorUnlock raises the level by one to unlockLevel and computes the step.
void WorldInfo::ADUnlock(int unlockLevel) {
    const auto empty = std::find_if(floorList.begin(), floorList.end(), [](const auto& f) { return f->Level() == 0; });
    if (empty == floorList.end()) return;
    if (unlockLevel < 1 || unlockLevel > (*empty)->maxLevel) {
        engine::Log::Error("ADUnlock of a tentacle at level {0}: levels run 1 to {1}; nothing unlocked", unlockLevel,
                           (*empty)->maxLevel);
        return;
    }
    (*empty)->SetLevel(unlockLevel - 1);
    (*empty)->FloorUnlock(0);
}

int WorldInfo::GetMaxLevel() const {
    int highest = 0;
    for (const auto& floor : floorList) highest = std::max(highest, floor->Level());
    return highest - ADSubLevel;
}

void WorldInfo::RefreshProfit() {
    for (const auto& floor : floorList) floor->RefreshProfit();
}

void WorldInfo::WorldChange() {
    for (const auto& floor : floorList) floor->WorldChange();
}

bool WorldInfo::CanMerge() const {
    std::array<int, 9> count{};  // by level; candidates are 1..7
    for (const auto& floor : floorList) {
        if (floor->IsMax() || floor->Level() <= 0 || floor->isOnMerge) continue;
        if (++count[static_cast<std::size_t>(floor->Level())] == 3) return true;
    }
    return false;
}

// Unlike CanMerge the walk does not look at isOnMerge. The level whose third candidate comes first in
// slot order wins.
std::vector<FloorInfo*> WorldInfo::FindMergeGroup() const {
    std::array<std::vector<FloorInfo*>, 9> byLevel;
    for (const auto& floor : floorList) {
        if (floor->IsMax() || floor->Level() <= 0) continue;
        auto& group = byLevel[static_cast<std::size_t>(floor->Level())];
        group.push_back(floor.get());
        if (group.size() == 3) return group;
    }
    return {};
}

// The consumed slots are stored empty and the kept slot's raise is stored at once, so a process that
// ends before the views finish still finds the merged tentacle. In memory the kept slot keeps its level
// until its view reports the end of the animation (FloorInfo::MergeSuccess).
bool WorldInfo::Merge() {
    const std::vector<FloorInfo*> group = FindMergeGroup();
    if (group.empty()) {
        engine::Log::Warning("Merge in world {0} found no three equal tentacles; nothing merged", worldID);
        WorldMgr::Instance().isOnMerge = false;
        return false;
    }
    FloorInfo* kept = group[0];
    mergeOnFloorID = kept->FloorID;
    kept->hasMerge = false;
    kept->isOnMerge = true;
    kept->StoreMergedLevel();
    for (FloorInfo* consumed : {group[2], group[1]}) {
        consumed->isOnMerge = true;
        consumed->MergeReset();
        Send::SendMsg(SendType::Merge, {Arg{mergeOnFloorID}, Arg{consumed->FloorID}});
    }
    Send::SendMsg(SendType::OnFloorNumChange);
    const int level = kept->Level();
    ViewPorts::SynthesisWindow().SetData(level, static_cast<int>(WorldMgr::weight[static_cast<std::size_t>(level)]));
    ScheduleFreshMerge();
    FreshStep();
    return true;
}

void WorldInfo::ScheduleFreshMerge() {
    CoDelegator::Instance().StartRoutine(ToolMgr::Instance().CoDelayCallBack([this] { FreshMerge(); }, kMergeTime));
}

// Normally the kept slot's view has reported by now. When it has not (its world was left, or no view
// shows it), the raise is applied here so memory agrees with the store.
void WorldInfo::FreshMerge() {
    if (FloorInfo* kept = GetFloor(mergeOnFloorID); kept && !kept->hasMerge) kept->MergeSuccess();
    for (const auto& floor : floorList) floor->isOnMerge = false;
    Send::SendMsg(SendType::FreshMergeBtn);
    ViewPorts::MainWindow().ADUnlockCheck();
    WorldMgr::Instance().isOnMerge = false;
    FreshStep();
}
