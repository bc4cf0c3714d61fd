// Boots the whole game headless on the small scene data root (tests/support/SceneData.h): a fixed
// seed, an in-memory store and a log capture. One boot per process, like every game test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/platform/Loops.h"
#include "engine/store/MemoryStore.h"
#include "framework/bus/Send.h"
#include "model/FloorInfo.h"
#include "model/WorldInfo.h"
#include "model/WorldMgr.h"
#include "scene/BaseProxy.h"
#include "scene/FloorView.h"
#include "scene/HoleView.h"
#include "scene/WorldView.h"
#include "scene/WorldViewMgr.h"
#include "tests/support/SceneData.h"
#include "tests/support/TempDir.h"

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { Boot(); }

    // Boots after the test has had its chance to seed the store.
    void Boot(std::uint32_t seed = 7) {
        scenedata::WriteFixture(data_.Path(), GAME_SOURCE_DATA_DIR);
        SessionSetup setup;
        setup.dataRoot = data_.Path();
        setup.store = std::make_unique<engine::MemoryStore>();
        setup.seed = seed;
        session_ = std::make_unique<GameSession>(std::move(setup));
        Step();  // the start-up
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) session_->StepFrame(engine::kFixedStep);
    }
    void RunSeconds(double seconds) { Step(static_cast<int>(seconds / engine::kFixedStep + 0.5)); }

    WorldView& View() { return *WorldViewMgr::Instance().currentWorldView; }
    WorldInfo& World() { return *WorldMgr::Instance().GetCurrentWorldInfo(); }
    FloorInfo& Floor(int id) { return *World().GetFloor(id); }

    // New level-1 tentacles, the way the Add upgrade makes them.
    void AddTentacles(int count) {
        for (int i = 0; i < count; ++i) Send::SendMsg(SendType::FloorUnlock);
    }

    // An object of the given level and variant placed `ahead` units in front of the hole at x.
    BaseProxy* Spawn(int level, int variant, Dir dir = Dir::Left) {
        engine::Node* node = View().GetObject(level, variant, dir);
        return node ? View().objectDic.at(node) : nullptr;
    }
    void PlaceAhead(BaseProxy* object, float ahead, float x = 0) {
        const engine::Vec3 hole = View().holeView->hole->Position();
        object->go->SetPosition({x, object->go->Position().y, hole.z + ahead});
    }
    // Removes every spawned object, so a test sees only its own.
    void ClearObjects() {
        while (!View().objectList.empty()) View().objectList.front()->ClearData();
    }

    const engine::LogCapture& Log() const { return log_; }

    engine::LogCapture log_;
    TempDir data_;
    std::unique_ptr<GameSession> session_;
};
