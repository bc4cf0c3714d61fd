// WorldViewMgr: owns the world views (one per world entered, reused on every later entry), steps the
// current one every frame with the speed factor, and turns the model's messages into calls on it.
// A plain singleton: Init once at start-up, after the camera and before the timed boosts.
#pragma once

#include <memory>
#include <unordered_map>

#include "framework/bus/Send.h"
#include "framework/singleton/Singleton.h"
#include "model/ADTimeMgr.h"

class FloorView;
class WorldInfo;
class WorldView;

class WorldViewMgr : public Singleton<WorldViewMgr>, public BoostListener {
public:
    static constexpr std::size_t kPoolSparesKept = 2;  // pooled copies per template left at a change of world

    WorldView* currentWorldView = nullptr;
    std::unordered_map<int, std::unique_ptr<WorldView>> worldViewDic;
    WorldInfo* worldInfo = nullptr;

    void Init();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }
    void Update();
    void InitWorld();
    WorldView* CreateView(WorldInfo* info, int worldID, bool isShowAnim, bool isRight, void* action);
    void FreshBoost() override;
    FloorView* GetFloorView(int floorID) const;

    void OnWorldChange(const Args& args);
    void OnFloorUnlock(const Args& args);
    void OnMerge(const Args& args);

private:
    friend class Singleton<WorldViewMgr>;
    WorldViewMgr();
    ~WorldViewMgr();
    Send::Connections bus_;  // its registrations on the bus
};
