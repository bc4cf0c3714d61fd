#include "model/UpgradeItemInfo.h"

#include <optional>

#include "engine/core/Log.h"
#include "framework/bus/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "model/CurrencyMgr.h"
#include "model/UpgradeInfo.h"
#include "model/UpgradeMgr.h"
#include "model/ViewPorts.h"
#include "model/WorldMgr.h"

namespace {

constexpr int kRateLevel = 10;  // the Add purchase that asks for a store rating

}  // namespace

UpgradeItemInfo::UpgradeItemInfo(UpgradeType type, UpgradeInfo* owner)
    : upgradeInfo(owner),
      upgradeType(type),
      levelKey_(SaveKeys::Upgrade(owner->WorldID, UpgradeTypeName(type), SaveKeys::LEVEL)) {
    m_Level = LoadLevel();
    FreshCost();
}

// A hand-edited level outside what the game can reach is repaired in memory, not written back, so the
// stored text stays for whoever looks into it; Expand keeps to 1..8 because the hole's room follows it.
int UpgradeItemInfo::LoadLevel() const {
    const int fallback = DefaultLevel(upgradeType);
    if (!LocalSave::HasKey(levelKey_)) return fallback;
    const std::optional<int> read = LocalSave::TryGetInt(levelKey_);
    if (!read) {
        engine::Log::Warning("stored {0} is not a whole number; using {1}", levelKey_, fallback);
        return fallback;
    }
    const int stored = *read;
    const int lowest = fallback;
    const int highest = upgradeType == UpgradeType::Expand ? maxExpandLevel : stored;
    if (stored >= lowest && stored <= highest) return stored;
    const int repaired = stored < lowest ? lowest : highest;
    engine::Log::Warning("stored {0} = {1} is not a level of this upgrade; using {2}", levelKey_, stored, repaired);
    return repaired;
}

void UpgradeItemInfo::SetLevel(int value) {
    m_Level = value;
    LocalSave::SetInt(levelKey_, value);
}

double UpgradeItemInfo::GetCost() const {
    const double factor = UpgradeMgr::GetWorldFactor(upgradeInfo->WorldID);
    switch (upgradeType) {
        case UpgradeType::Add:
        case UpgradeType::Merge:
        case UpgradeType::Expand:
            return m_Level < 1 ? 0 : UpgradeMgr::GetMergeCost(upgradeType, m_Level) * factor;
        case UpgradeType::Income:
            return m_Level < 1 ? 100 * factor : (UpgradeMgr::GetMergeCost(UpgradeType::Merge, m_Level) + 100) * factor;
    }
    return 0;
}

bool UpgradeItemInfo::CanUpgrade() const {
    if (IsMax()) return false;
    return CurrencyMgr::Instance().Gold() >= cost;
}

// Level first, then the price shown for this purchase, then the new price.
void UpgradeItemInfo::RaiseAndPay(bool isFree) {
    const double paid = cost;
    SetLevel(m_Level + 1);
    if (!isFree) CurrencyMgr::Instance().SetGold(CurrencyMgr::Instance().Gold() - paid);
    FreshCost();
}

void UpgradeItemInfo::OnUpgrade(bool isFree) {
    switch (upgradeType) {
        case UpgradeType::Add:
            Send::SendMsg(SendType::FloorUnlock);
            RaiseAndPay(isFree);
            if (m_Level == kRateLevel) Send::SendMsg(SendType::ShowRate);
            break;
        case UpgradeType::Merge:
            // Without a group of three the purchase would be paid for nothing; the panel never asks
            // for it, but if it does, refuse it whole and let the upgrade clicks work again.
            if (!WorldMgr::Instance().CanMerge()) {
                engine::Log::Warning("Merge upgrade refused: no three equal tentacles to merge");
                WorldMgr::Instance().isOnMerge = false;
                return;
            }
            RaiseAndPay(isFree);
            WorldMgr::Instance().Merge();
            Send::SendMsg(SendType::FreshMergeBtn);
            break;
        case UpgradeType::Income:
            RaiseAndPay(isFree);
            WorldMgr::Instance().FreshProfit();
            break;
        case UpgradeType::Expand:
            RaiseAndPay(isFree);
            Send::SendMsg(SendType::FreshADUnlock);
            ViewPorts::Analytics().TrackCustomEvent("HoleUpgrade", {Arg{WorldMgr::Instance().GetCurWorldID()}, Arg{m_Level}});
            break;
    }
    Send::SendMsg(SendType::OnUpgrade, {EnumArg(upgradeType)});
}
