// A small game model started the way Launch does (currency, worlds, upgrades, rating handler) over
// tables written here: three worlds, twelve slots, three levels, Expand priced 1000 x level.
// Every test runs in its own process, so the singletons start fresh and the store is empty.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "model/CurrencyMgr.h"
#include "model/RateMgr.h"
#include "model/UpgradeMgr.h"
#include "model/WorldMgr.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefFloor.h"
#include "refdata/RefLevel.h"
#include "refdata/RefUpgrade.h"
#include "refdata/RefWorld.h"

class UpgradeWorldFixture : public ::testing::Test {
protected:
    // Loads the tables; the test may put values into the store before StartModel().
    void SetUp() override {
        engine::Scene::SetActive(&scene);  // the delayed steps of a merge live on a scene component
        Load<RefWorld>("world",
                       "worlds\nWorldID\tWorldName\tDesc\tGrindRate\tPrefab\tPrice\tIcon\n"
                       "1\tA\ta\t1\tCity\t0\ti1\n2\tB\tb\t1\tGrass\t100\ti2\n3\tC\tc\t1\tIce\t200\ti3\n");
        std::string floors = "slots\nItemID\tFloorID\n";
        for (int id = 1; id <= 12; ++id) floors += std::to_string(id) + "\t" + std::to_string(id) + "\n";
        Load<RefFloor>("floor", floors);
        Load<RefLevel>("level", "levels\nItemID\tLevel\tResourceNum\tWeight\n1\t1\t1\t0\n2\t2\t1\t10\n3\t3\t1\t30\n");
        std::string upgrades = "upgrades\nLevel\tIncome\tAddCost\tMergeCost\tIncomeCost\tSizeUpCost\tUnlockWorldCost\n";
        for (int level = 1; level <= 8; ++level)
            upgrades += std::to_string(level) + "\t0\t0\t0\t0\t" + std::to_string(1000 * level) + "\t0\n";
        Load<RefUpgrade>("upgrade", upgrades);
    }

    static void StartModel() {
        CurrencyMgr::Instance().Init();
        WorldMgr::Instance().Init();
        UpgradeMgr::Instance().Init();
        RateMgr::Instance().InitMsg();
    }

    void TearDown() override { engine::Scene::SetActive(nullptr); }

    static UpgradeItemInfo& Item(UpgradeType type) { return *UpgradeMgr::Instance().GetUpgradeItem(type); }
    static double Gold() { return CurrencyMgr::Instance().Gold(); }

    engine::Scene scene;

private:
    template <class Record>
    static void Load(const char* name, const std::string& text) {
        D2TableMgr::LoadByTable<Record>(Record::cacheMap, D2TableMgr::LoadTableByText(name, text));
    }
};
