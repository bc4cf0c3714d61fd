// The model of one world: its row of tentacle slots (one FloorInfo per distinct FloorID of the slot
// table, in table order), its gold per second, its progress step, and the merge. Owned by WorldMgr for
// the life of the process; built once at start-up from the store. step and FloorsPerSecondIncome are
// recomputed, never stored.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/OrderedMap.h"

class FloorInfo;
class RefLevel;
class RefWorld;

class WorldInfo {
public:
    static constexpr float kMergeTime = 1.5f;  // seconds of game time from Merge to FreshMerge

    WorldInfo(int worldID, const RefWorld* refWorld);
    WorldInfo(const WorldInfo&) = delete;
    WorldInfo& operator=(const WorldInfo&) = delete;
    ~WorldInfo();

    int worldID;
    const RefWorld* refWorld;  // nullptr only in hand-built test worlds
    double FloorsPerSecondIncome() const { return m_FloorsPerSecondIncome; }

    engine::OrderedMap<int, FloorInfo*> floorDic;               // FloorID -> slot, in the order the slots were made
    std::vector<std::unique_ptr<FloorInfo>> floorList;  // the slots, in slot-table order; owns them
    engine::OrderedMap<int, const RefLevel*> levelDic;          // Level -> row, in level-table order
    int ADSubLevel = 1;
    int step = 1;
    int mergeOnFloorID = 0;  // FloorID of the slot the last merge kept; 0 before any merge

    void FreshPerSecondIncome();
    void FreshStep();
    int GetFloorUnlockNum() const;    // slots whose Unlock is set
    int FloorUnlockNumCheck() const;  // slots whose level is above 0
    void FloorUnlock();
    void ADUnlock(int unlockLevel);
    int GetMaxLevel() const;  // highest level minus ADSubLevel; -1 with no tentacle
    void RefreshProfit();
    void WorldChange();

    bool CanMerge() const;
    // Merges the first group of three equal candidates; false (and nothing changed) when there is none.
    bool Merge();
    void FreshMerge();

    FloorInfo* GetFloor(int floorID) const;  // nullptr for an unknown id

private:
    std::vector<FloorInfo*> FindMergeGroup() const;
    void ScheduleFreshMerge();

    double m_FloorsPerSecondIncome = 0;
};
