// One tentacle slot of one world: its stored level and unlock flag, the gain of one catch, its gold per
// second and weight, and the run-time flags the world scene and the merge share. Owned by its WorldInfo
// for the life of the process; every change of Level or Unlock is stored at once under
// "World_<w>_Floor<f>_Level" / "_Unlock".
#pragma once

#include <string>

class WorldInfo;
class RefFloor;

class FloorInfo {
public:
    static constexpr float kProductTime = 2.0f;  // seconds per catch, for the income estimate

    // Reads the slot's keys (a damaged pair is repaired in memory, with a log line), then Fresh().
    FloorInfo(WorldInfo* worldInfo, const RefFloor* refFloor);
    FloorInfo(const FloorInfo&) = delete;
    FloorInfo& operator=(const FloorInfo&) = delete;

    bool Unlock() const { return m_Unlock; }
    void SetUnlock(bool value);
    int Level() const { return m_Level; }
    void SetLevel(int value);

    WorldInfo* worldInfo;  // the owner, not owned
    int FloorID;
    const RefFloor* refFloor;
    double gain = 0;         // gold of one catch before the hole's and the boosts' multipliers
    float revenueMul = 1.0f;  // 1 + the Income level last taken up
    int maxLevel = 8;
    bool hasMerge = false;   // the raise of the current merge has been applied
    bool isOnMerge = false;  // part of an unfinished merge
    float showDelayTime = 0.5f;  // seconds from a new tentacle to its window
    float weight = 0;        // the tentacle's weight; kept while the slot is empty
    bool isUsing = false;    // busy with a catch (set and cleared by the tentacle view)

    float productTime() const { return m_productTime; }  // 0 until the slot first holds a tentacle

    void Fresh();
    double GetGain() const;
    double GetPerSecondIncome() const;
    void RefreshProfit();
    void FloorUnlock(int lv);
    void MergeSuccess();
    void MergeReset();
    bool IsMax() const { return m_Level == maxLevel; }
    void WorldChange();

    // Stores the level the kept slot of a merge will have, before the views raise it in memory, so a
    // process that ends mid-merge keeps the merged tentacle. MergeSuccess later stores the same value.
    void StoreMergedLevel() const;

    // Gold of one catch before multipliers for n = level + world - 1: 1 below 2, else the product over
    // i = 2..n of 4 (i a multiple of 3) or 5.
    static double G(int n);

private:
    void LoadStored();

    std::string levelKey_;
    std::string unlockKey_;
    bool m_Unlock = false;
    int m_Level = 0;
    float m_productTime = 0;
};
