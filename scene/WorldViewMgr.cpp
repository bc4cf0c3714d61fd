#include "scene/WorldViewMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/assets/InstantiateMgr.h"
#include "framework/bus/Send.h"
#include "model/WorldInfo.h"
#include "model/WorldMgr.h"
#include "refdata/RefWorld.h"
#include "scene/WorldView.h"

WorldViewMgr::WorldViewMgr() = default;
WorldViewMgr::~WorldViewMgr() = default;

void WorldViewMgr::Init() {
    InitWorld();
    InitMsg();
}

void WorldViewMgr::InitMsg() {
    bus_.Add(Send::RegisterMsg<&WorldViewMgr::OnWorldChange>(SendType::WorldChange, this));
    bus_.Add(Send::RegisterMsg<&WorldViewMgr::OnFloorUnlock>(SendType::FloorUnlock, this));
    bus_.Add(Send::RegisterMsg<&WorldViewMgr::OnMerge>(SendType::Merge, this));
}

void WorldViewMgr::ClearMsg() {
    if (currentWorldView) currentWorldView->ClearData();
    bus_.Clear();
}

void WorldViewMgr::Update() {
    if (currentWorldView) currentWorldView->Update(ADTimeMgr::Instance().GetBoost());
}

void WorldViewMgr::InitWorld() {
    WorldMgr& worlds = WorldMgr::Instance();
    if (WorldInfo* info = worlds.GetWorldInfoFromID(worlds.currentWorldID())) {
        CreateView(info, 0, false, false, nullptr);
    } else {
        currentWorldView = nullptr;  // the view left behind is cleared and hidden: nothing may build into it
    }
}

WorldView* WorldViewMgr::CreateView(WorldInfo* info, int /*worldID*/, bool /*isShowAnim*/, bool /*isRight*/,
                                    void* /*action*/) {
    worldInfo = info;
    // The lookup inserts an empty slot for a new world, and the null test then builds its scene
    // once; a later entry goes straight to SetData.
    auto& slot = worldViewDic[info->worldID];
    if (!slot) {
        const std::string prefab = info->refWorld ? info->refWorld->Prefab : std::string();
        engine::Node* instance = InstantiateMgr::Instance().GetObject("World", prefab);
        if (!instance) {
            engine::Log::Error("World {0} has no scene \"Prefab/World/{1}\": an empty world stands in", info->worldID,
                               prefab);
            instance = engine::Scene::Active()->CreateNode("World_" + std::to_string(info->worldID));
        }
        slot = std::make_unique<WorldView>(instance);
    }
    // Set before SetData, so that a GetFloorView call made while the visit is being built already
    // reaches the new view.
    currentWorldView = slot.get();
    currentWorldView->SetData(info);
    return currentWorldView;
}

void WorldViewMgr::FreshBoost() {
    if (currentWorldView) currentWorldView->FreshBoost();
}

FloorView* WorldViewMgr::GetFloorView(int floorID) const {
    return currentWorldView ? currentWorldView->GetFloorView(floorID) : nullptr;
}

// The old world's objects and scenery are back in the pool by now; what a peak of that world left
// there beyond a few spares goes, so that going back and forth between worlds never piles up nodes.
void WorldViewMgr::OnWorldChange(const Args& /*args*/) {
    if (currentWorldView) {
        currentWorldView->ClearData();
        currentWorldView->itemGO->SetActive(false);
    }
    InstantiateMgr::Instance().TrimObjectPool(kPoolSparesKept);
    InitWorld();
}

void WorldViewMgr::OnFloorUnlock(const Args& /*args*/) {
    if (currentWorldView) currentWorldView->FloorUnlock(false);
}

void WorldViewMgr::OnMerge(const Args& args) {
    if (!currentWorldView) return;
    // Argument 0 is the floor that receives, argument 1 the one merged into it.
    currentWorldView->Merge(ArgAs<int>(args, 0), ArgAs<int>(args, 1));
    currentWorldView->NotifyMerge(args);
}
