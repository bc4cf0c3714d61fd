// The four upgrades of one world, created in the order Add, Merge, Income, Expand. Owned by
// UpgradeMgr (one per world) for the life of the process; items keep a pointer back, so it never moves.
#pragma once

#include <map>

#include "model/ModelTypes.h"
#include "model/UpgradeItemInfo.h"

class UpgradeInfo {
public:
    explicit UpgradeInfo(int worldID);
    UpgradeInfo(const UpgradeInfo&) = delete;
    UpgradeInfo& operator=(const UpgradeInfo&) = delete;

    int WorldID;
    std::map<UpgradeType, UpgradeItemInfo> itemDic;

    UpgradeItemInfo& GetUpgradeItem(UpgradeType type);
    const UpgradeItemInfo& GetUpgradeItem(UpgradeType type) const;
    int GetLevel(UpgradeType type) const { return GetUpgradeItem(type).Level(); }
};
