// One upgrade of one world (Add, Merge, Income or Expand): its stored level, its current price and the
// purchase. Owned by its UpgradeInfo; lives as long as UpgradeMgr. The upgrade panel reads `cost` and
// calls OnUpgrade; every change of level is stored at once under "World_<w>_<type>_Level".
#pragma once

#include <string>

#include "model/ModelTypes.h"

class UpgradeInfo;

class UpgradeItemInfo {
public:
    static constexpr int maxExpandLevel = 8;

    // Loads the level from the store (default 1 for Expand, 0 otherwise), then prices it.
    UpgradeItemInfo(UpgradeType type, UpgradeInfo* owner);
    UpgradeItemInfo(const UpgradeItemInfo&) = delete;
    UpgradeItemInfo& operator=(const UpgradeItemInfo&) = delete;

    UpgradeInfo* upgradeInfo;  // the owner, not owned
    UpgradeType upgradeType;
    double cost = 0;  // gold; equal to GetCost() after every change of level

    int Level() const { return m_Level; }
    void SetLevel(int value);  // stores at once

    double GetCost() const;  // price of the next purchase
    void FreshCost() { cost = GetCost(); }
    bool IsMax() const { return upgradeType == UpgradeType::Expand && m_Level == maxExpandLevel; }
    bool CanUpgrade() const;
    // Applies one purchase; the caller has checked CanUpgrade (or the purchase is free).
    void OnUpgrade(bool isFree);

    static int DefaultLevel(UpgradeType type) { return type == UpgradeType::Expand ? 1 : 0; }

private:
    int LoadLevel() const;
    void RaiseAndPay(bool isFree);

    std::string levelKey_;
    int m_Level = 0;
};
