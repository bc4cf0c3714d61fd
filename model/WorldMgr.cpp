#include "model/WorldMgr.h"

#include <optional>

#include "engine/core/Log.h"
#include "framework/bus/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "model/UpgradeMgr.h"
#include "model/ViewPorts.h"
#include "refdata/RefWorld.h"

void WorldMgr::SetcurrentWorldID(int value) {
    m_currentWorldID = value;
    LocalSave::SetInt(SaveKeys::CURRENTWORLDID, value);
}

// Every world is complete (slots, income, step) before the next is built, and all before FreshProfit.
void WorldMgr::Init() {
    InitMsg();
    for (const auto& [id, row] : RefWorld::cacheMap) {
        refWorldDic.InsertOrAssign(row.WorldID, &row);
        worldDic.InsertOrAssign(row.WorldID, std::make_unique<WorldInfo>(row.WorldID, &row));
    }
    m_currentWorldID = LoadCurrentWorldID();
    FreshProfit();
    ViewPorts::NewTentacleWindow().OnWorldChange();
}

// A stale or damaged id falls back to world 1 (or the first world of the table) in memory only: the
// stored value stays for whoever looks into the save, and the next ChangeWorld overwrites it.
int WorldMgr::LoadCurrentWorldID() const {
    const auto fallback = [this] {
        if (worldDic.Contains(kFirstWorldID) || worldDic.empty()) return kFirstWorldID;
        return worldDic.begin()->first;
    };
    if (!LocalSave::HasKey(SaveKeys::CURRENTWORLDID)) return fallback();
    const std::optional<int> stored = LocalSave::TryGetInt(SaveKeys::CURRENTWORLDID);
    if (!stored) {
        engine::Log::Error("stored {0} is not a whole number; starting in world {1}", SaveKeys::CURRENTWORLDID,
                           fallback());
        return fallback();
    }
    if (worldDic.Contains(*stored)) return *stored;
    engine::Log::Error("stored {0} = {1} names no world of the world table; starting in world {2}",
                       SaveKeys::CURRENTWORLDID, *stored, fallback());
    return fallback();
}

void WorldMgr::InitMsg() { bus_ = Send::RegisterMsg<&WorldMgr::FloorUnlock>(SendType::FloorUnlock, this); }

void WorldMgr::ClearMsg() { bus_.Disconnect(); }

WorldInfo* WorldMgr::GetWorldInfoFromID(int worldID) const {
    const std::unique_ptr<WorldInfo>* found = worldDic.Find(worldID);
    return found ? found->get() : nullptr;
}

WorldInfo* WorldMgr::GetCurrentWorldInfo() const { return GetWorldInfoFromID(m_currentWorldID); }

// The handlers of WorldChange already see the new current world; they run in registration order, the
// upgrade model first. Start-up gives only the current world's slots their Income bonus, so the world
// entered takes up its own here: within one run this changes nothing (a world's Income level only
// moves while it is current), after a restart it gives back the bonus the player bought.
void WorldMgr::ChangeWorld(int worldID) {
    if (worldID == m_currentWorldID) return;
    const int oldID = m_currentWorldID;
    SetcurrentWorldID(worldID);
    Send::SendMsg(SendType::WorldChange, {Arg{oldID}});
    ViewPorts::GameState().SwitchToLoading();
    Send::SendMsg(SendType::OnFloorNumChange);
    FreshProfit();
    FreshSecondIncome();
    if (WorldInfo* old = GetWorldInfoFromID(oldID)) old->WorldChange();
}

void WorldMgr::FloorUnlock(const Args& args) {
    WorldInfo* world = GetCurrentWorldInfo();
    if (!world) return;
    if (args.empty()) {
        world->FloorUnlock();
    } else {
        world->ADUnlock(ArgAs<int>(args, 0));
    }
}

void WorldMgr::FreshProfit() {
    if (WorldInfo* world = GetCurrentWorldInfo()) world->RefreshProfit();
}

void WorldMgr::FreshSecondIncome() {
    if (WorldInfo* world = GetCurrentWorldInfo()) world->FreshPerSecondIncome();
}

double WorldMgr::FactorysPerSecondIncome() const {
    const WorldInfo* world = GetCurrentWorldInfo();
    return world ? world->FloorsPerSecondIncome() : 0;
}

int WorldMgr::GetFloorUnlockNum() const {
    const WorldInfo* world = GetCurrentWorldInfo();
    return world ? world->GetFloorUnlockNum() : 0;
}

// Exact equality: the hole of Expand level e holds 2 (e + 1) tentacles.
bool WorldMgr::FloorUnlockNumCheck() const {
    const WorldInfo* world = GetCurrentWorldInfo();
    const int tentacles = world ? world->FloorUnlockNumCheck() : 0;
    const int expand = UpgradeMgr::Instance().GetLevel(UpgradeType::Expand);
    return tentacles == expandNum * expand + expandNum;
}

bool WorldMgr::CanMerge() const {
    const WorldInfo* world = GetCurrentWorldInfo();
    return world && world->CanMerge();
}

bool WorldMgr::Merge() {
    WorldInfo* world = GetCurrentWorldInfo();
    if (world) return world->Merge();
    isOnMerge = false;
    return false;
}

int WorldMgr::GetMaxLevel() const {
    const WorldInfo* world = GetCurrentWorldInfo();
    return world ? world->GetMaxLevel() : -1;
}

int WorldMgr::GetCurWorldStep() const {
    const WorldInfo* world = GetCurrentWorldInfo();
    return world ? world->step : 1;
}
