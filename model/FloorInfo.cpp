#include "model/FloorInfo.h"

#include <optional>

#include "engine/core/Log.h"
#include "framework/bus/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "framework/tools/ToolMgr.h"
#include "model/UpgradeMgr.h"
#include "model/ViewPorts.h"
#include "model/WorldInfo.h"
#include "model/WorldMgr.h"
#include "refdata/RefFloor.h"

FloorInfo::FloorInfo(WorldInfo* owner, const RefFloor* ref)
    : worldInfo(owner),
      FloorID(ref->FloorID),
      refFloor(ref),
      levelKey_(SaveKeys::Floor(owner->worldID, ref->FloorID, SaveKeys::LEVEL)),
      unlockKey_(SaveKeys::Floor(owner->worldID, ref->FloorID, SaveKeys::UNLOCK)) {
    LoadStored();
    Fresh();
}

// The game only ever stores a level of 0..8 together with Unlock == (level > 0). Anything else comes
// from a damaged or hand-edited save and is repaired in memory to the nearest such pair, keeping the
// tentacle when the level names one; the keys are left as found until the slot next changes.
void FloorInfo::LoadStored() {
    m_Level = 0;
    if (LocalSave::HasKey(levelKey_)) {
        if (const std::optional<int> stored = LocalSave::TryGetInt(levelKey_)) {
            m_Level = *stored;
        } else {
            engine::Log::Error("stored {0} is not a whole number; the slot starts empty", levelKey_);
        }
    }
    if (m_Level < 0 || m_Level > maxLevel) {
        const int repaired = m_Level < 0 ? 0 : maxLevel;
        engine::Log::Error("stored {0} = {1} is not a tentacle level (0 to {2}); using {3}", levelKey_, m_Level,
                           maxLevel, repaired);
        m_Level = repaired;
    }
    m_Unlock = LocalSave::GetBool(unlockKey_, false);
    if (m_Unlock != (m_Level > 0)) {
        engine::Log::Error("stored {0} disagrees with {1} = {2}; using {3}", unlockKey_, levelKey_, m_Level,
                           m_Level > 0 ? "unlocked" : "locked");
        m_Unlock = m_Level > 0;
    }
}

void FloorInfo::SetUnlock(bool value) {
    m_Unlock = value;
    LocalSave::SetBool(unlockKey_, value);
}

void FloorInfo::SetLevel(int value) {
    m_Level = value;
    LocalSave::SetInt(levelKey_, value);
}

void FloorInfo::StoreMergedLevel() const { LocalSave::SetInt(levelKey_, m_Level + 1); }

double FloorInfo::G(int n) {
    double product = 1;
    for (int i = 2; i <= n; ++i) product *= i % 3 == 0 ? 4 : 5;
    return product;
}

void FloorInfo::Fresh() {
    if (m_Level >= 1) m_productTime = kProductTime;
    gain = GetGain();
    if (m_Level >= 1) weight = WorldMgr::weight[static_cast<std::size_t>(m_Level - 1)];
}

double FloorInfo::GetGain() const {
    return G(m_Level + worldInfo->worldID - 1) * static_cast<double>(revenueMul);
}

double FloorInfo::GetPerSecondIncome() const {
    return m_productTime == 0 ? 0 : gain / static_cast<double>(m_productTime);
}

void FloorInfo::RefreshProfit() {
    revenueMul = UpgradeMgr::Instance().GetProfit(UpgradeType::Income) + 1.0f;
    Fresh();
}

// The world's step is computed before this slot's weight is refreshed: the slot still counts with the
// weight it had.
void FloorInfo::FloorUnlock(int lv) {
    SetLevel(lv == 0 ? m_Level + 1 : lv);
    worldInfo->FreshStep();
    Fresh();
    SetUnlock(true);
    WorldMgr::Instance().FreshSecondIncome();
    Send::SendMsg(SendType::OnFloorNumChange);
    ToolMgr::Instance().DelayCallBack(
        [this] { ViewPorts::NewTentacleWindow().SetData(m_Level, static_cast<int>(weight)); }, showDelayTime);
}

// The views may report the end of one merge more than once; only the first raises the level.
void FloorInfo::MergeSuccess() {
    if (!hasMerge) {
        worldInfo->FreshStep();
        SetLevel(m_Level + 1);
    }
    Fresh();
    hasMerge = true;
    isOnMerge = false;
}

void FloorInfo::MergeReset() {
    SetLevel(0);
    SetUnlock(false);
    Fresh();
}

void FloorInfo::WorldChange() {
    isUsing = false;
    isOnMerge = false;
}
