// The worlds: one WorldInfo per row of the world table, the current world (stored as "CurrentWorldID")
// and the change of world; most operations forward to the current world. A plain singleton: Init once
// at start-up, after CurrencyMgr and before UpgradeMgr; it handles FloorUnlock for the life of the
// process. Also holds the constant tables other parts read: background colours, slots per Expand
// level, tentacle weight by level.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/OrderedMap.h"
#include "framework/bus/Send.h"
#include "framework/singleton/Singleton.h"
#include "model/WorldInfo.h"

class RefWorld;

class WorldMgr : public Singleton<WorldMgr> {
public:
    static constexpr int kFirstWorldID = 1;

    engine::OrderedMap<int, std::unique_ptr<WorldInfo>> worldDic;  // world id -> model, in table order
    engine::OrderedMap<int, const RefWorld*> refWorldDic;          // world id -> row, same keys
    bool isOnMerge = false;  // a merge sequence runs; upgrade clicks are ignored meanwhile

    static constexpr std::array<std::string_view, 5> BGColor = {"#A0E2FF", "#1AF1C2", "#FF94AA", "#FFD992",
                                                                "#9E5DFF"};
    int expandNum = 2;  // slots each Expand level grants
    static constexpr std::array<float, 8> weight = {5, 10, 20, 40, 70, 100, 150, 200};  // by level - 1

    int currentWorldID() const { return m_currentWorldID; }
    void SetcurrentWorldID(int value);  // stores at once

    void Init();
    void InitMsg();
    void ClearMsg();
    void Clear() {}
    void Update() {}  // per-frame step: nothing of the model depends on the frame

    WorldInfo* GetWorldInfoFromID(int worldID) const;  // nullptr when there is no such world
    WorldInfo* GetCurrentWorldInfo() const;            // nullptr only with an empty world table
    int GetCurWorldID() const { return m_currentWorldID; }
    void ChangeWorld(int worldID);
    void FloorUnlock(const Args& args);  // bus handler: none -> Add, [0] int level -> ad unlock

    // The current world's; neutral values when there is none.
    void FreshProfit();
    void FreshSecondIncome();
    double FactorysPerSecondIncome() const;
    int GetFloorUnlockNum() const;
    bool FloorUnlockNumCheck() const;
    bool CanMerge() const;
    bool Merge();  // false when no group of three exists; isOnMerge is then cleared
    int GetMaxLevel() const;
    int GetCurWorldStep() const;

private:
    friend class Singleton<WorldMgr>;
    WorldMgr() = default;

    int LoadCurrentWorldID() const;

    int m_currentWorldID = kFirstWorldID;
    Send::Connection bus_;  // its registration on the bus
};
