// The upgrades of every world and their prices. A plain singleton: Init runs once at start-up, right
// after WorldMgr.Init; from then on curInfo follows the current world (WorldChange). The price tables
// are process-wide caches filled on first use; their entries never change.
#pragma once

#include <map>
#include <memory>
#include <unordered_map>

#include "framework/bus/Send.h"
#include "framework/singleton/Singleton.h"
#include "model/ModelTypes.h"
#include "model/UpgradeInfo.h"

class RefUpgrade;

class UpgradeMgr : public Singleton<UpgradeMgr> {
public:
    std::map<int, std::unique_ptr<UpgradeInfo>> upgradeDic;  // world id -> upgrades
    UpgradeInfo* curInfo = nullptr;                            // the current world's; none before Init

    static inline std::map<int, const RefUpgrade*> refUpDic;  // upgrade level -> table row
    static inline std::map<UpgradeType, std::unordered_map<int, double>> costDic;          // level -> base price
    static inline std::map<UpgradeType, std::unordered_map<int, double>> costPowerAddDic;  // band -> level price

    void Init();
    void InitMsg();
    void ClearMsg();
    void Clear() {}

    void OnWorldChange(const Args& args);
    void FreshCurInfo();

    // The current world's upgrade; nullptr before Init (or with no world at all).
    UpgradeItemInfo* GetUpgradeItem(UpgradeType type);
    // The current world's level; the stored default before Init.
    int GetLevel(UpgradeType type) const;
    // The Income level for Income, 0 for any other type or before Init.
    float GetProfit(UpgradeType type) const;

    // Base price of a level before the world factor: Add and Merge sum their bands, Expand reads the
    // upgrade table (infinite, with an error line, when the level has no row), other types cost 0.
    static double GetMergeCost(UpgradeType type, int level);
    // Price of one level inside band `band`: Add 10p + 5, Merge 300, 1000, then x6, x7, ...
    static double GetCostPowerAdd(UpgradeType type, int band);
    // 3^(world - 1), computed as a 32-bit float and widened: the price factor of a world.
    static double GetWorldFactor(int worldID);

private:
    friend class Singleton<UpgradeMgr>;
    UpgradeMgr() = default;

    static double AddBasePrice(int level);
    static double MergeBasePrice(int level);
    static double ExpandBasePrice(int level);
    Send::Connection bus_;  // its registration on the bus
};
