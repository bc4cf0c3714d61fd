// A small world for the economy tests: three worlds, 18 slots, a level table, the Expand rows, a fresh
// in-memory store, an active scene for the delayed-step host and recording window ports. Slots are
// filled in the store (Seed) before the managers read it (Boot). Each test runs in its own process,
// so the singletons it boots never meet another test's.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/store/Store.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "model/CurrencyMgr.h"
#include "model/FloorInfo.h"
#include "model/UpgradeMgr.h"
#include "model/ViewPorts.h"
#include "model/WorldInfo.h"
#include "model/WorldMgr.h"
#include "refdata/RefFloor.h"
#include "refdata/RefLevel.h"
#include "refdata/RefUpgrade.h"
#include "refdata/RefWorld.h"

// Every call the model made into the windows, in order.
struct RecordingPorts final : MainWindowPort, GameStatePort {
    struct Synthesis final : SynthesisWindowPort {
        explicit Synthesis(std::vector<std::pair<int, int>>* c) : calls(c) {}
        std::vector<std::pair<int, int>>* calls;
        void SetData(int level, int weight) override { calls->emplace_back(level, weight); }
    };
    struct NewTentacle final : NewTentacleWindowPort {
        explicit NewTentacle(RecordingPorts* o) : owner(o) {}
        RecordingPorts* owner;
        void SetData(int level, int weight) override { owner->newFloors.emplace_back(level, weight); }
        void OnWorldChange() override { ++owner->worldChanges; }
    };

    std::vector<std::pair<int, int>> merges;     // (level, weight) to the merge window
    std::vector<std::pair<int, int>> newFloors;  // (level, weight) to the new-tentacle window
    int worldChanges = 0;
    int adUnlockChecks = 0;
    int loadings = 0;
    Synthesis synthesis{&merges};
    NewTentacle newTentacle{this};

    void ADUnlockCheck() override { ++adUnlockChecks; }
    void SwitchToLoading() override { ++loadings; }
};

class EconomyFixture : public ::testing::Test {
protected:
    static constexpr int kFloors = 18;

    void SetUp() override {
        engine::Store::Use(nullptr);
        engine::Scene::SetActive(&scene);
        for (int id = 1; id <= 3; ++id) {
            RefWorld world;
            world.WorldID = id;
            RefWorld::cacheMap.InsertOrAssign(id, world);
        }
        for (int id = 1; id <= kFloors; ++id) {
            RefFloor floor;
            floor.ItemID = id;
            floor.FloorID = id;
            RefFloor::cacheMap.InsertOrAssign(id, floor);
        }
        SetLevelTable({{1, 5}, {2, 20}, {3, 60}, {4, 150}, {5, 400}});
        for (int level = 1; level <= 8; ++level) {
            RefUpgrade row;
            row.Level = level;
            row.SizeUpCost = 1000.0 * level;
            RefUpgrade::cacheMap.InsertOrAssign(level, row);
        }
        ViewPorts::UseSynthesisWindow(&ports.synthesis);
        ViewPorts::UseNewTentacleWindow(&ports.newTentacle);
        ViewPorts::UseMainWindow(&ports);
        ViewPorts::UseGameState(&ports);
    }

    void TearDown() override {
        ViewPorts::UseSynthesisWindow(nullptr);
        ViewPorts::UseNewTentacleWindow(nullptr);
        ViewPorts::UseMainWindow(nullptr);
        ViewPorts::UseGameState(nullptr);
        engine::Scene::SetActive(nullptr);
    }

    // (Level, Weight) rows in table order.
    static void SetLevelTable(std::initializer_list<std::pair<int, int>> rows) {
        RefLevel::cacheMap.clear();
        int item = 1;
        for (const auto& [level, weight] : rows) {
            RefLevel row;
            row.ItemID = item;
            row.Level = level;
            row.Weight = weight;
            RefLevel::cacheMap.InsertOrAssign(item++, row);
        }
    }

    // Stores the slot levels of `world` from slot 1 on, as the game would have written them.
    static void Seed(int world, std::initializer_list<int> levels) {
        int floor = 1;
        for (const int level : levels) {
            LocalSave::SetInt(SaveKeys::Floor(world, floor, SaveKeys::LEVEL), level);
            LocalSave::SetBool(SaveKeys::Floor(world, floor, SaveKeys::UNLOCK), level > 0);
            ++floor;
        }
    }

    // The managers in start-up order.
    static void Boot() {
        CurrencyMgr::Instance().Init();
        WorldMgr::Instance().Init();
        UpgradeMgr::Instance().Init();
    }

    static WorldInfo& World(int id = 1) { return *WorldMgr::Instance().GetWorldInfoFromID(id); }
    static FloorInfo& Floor(int floorID, int world = 1) { return *World(world).GetFloor(floorID); }

    static std::vector<int> Levels(int world = 1) {
        std::vector<int> levels;
        for (const auto& floor : World(world).floorList) levels.push_back(floor->Level());
        return levels;
    }
    static int StoredLevel(int world, int floor) {
        return LocalSave::GetInt(SaveKeys::Floor(world, floor, SaveKeys::LEVEL), -1);
    }

    // Frames of game time; delayed steps resume at the end of each, as in the frame loop.
    static void RunSeconds(float seconds, float frame = 0.125f) {
        for (float t = 0; t < seconds; t += frame) {
            engine::Time::BeginFrame(frame);
            engine::RoutineScheduler::Instance().ResumeAll();
        }
    }

    engine::Scene scene;
    RecordingPorts ports;
};
