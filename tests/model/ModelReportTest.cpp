// The model's part of `game --report`.
#include "framework/save/LocalSave.h"
#include "model/ADTimeMgr.h"
#include "model/ModelReport.h"
#include "tests/model/UpgradeWorldFixture.h"

namespace {

// Seeds a save, starts the model on it, buys two upgrades and compares the JSON from ReportModel
// with the state that results. The saved keys are written before StartModel so that the managers
// find them when they start.
class ModelReportTest : public UpgradeWorldFixture {};

TEST_F(ModelReportTest, ReportsWorldsInTableOrderWithSlotsUpgradesAndClocks) {
    LocalSave::SetBool("World_3_Unlock", true);
    LocalSave::SetInt("World_1_Floor2_Level", 3);
    LocalSave::SetBool("World_1_Floor2_Unlock", true);
    LocalSave::SetDouble("Gold", 1234.5);
    StartModel();
    ADTimeMgr::Instance().Init();
    // Add fills slot 1, the empty slot ahead of the seeded slot 2, so the floors are expected to
    // begin 1, 3.
    Item(UpgradeType::Add).OnUpgrade(true);
    UpgradeMgr::refUpDic.erase(2);  // Expand 2 unpriceable: reported as null, never as a number
    // This raises Expand to level 2, whose row is gone by now, so the next price has nothing to
    // come from.
    UpgradeMgr::Instance().upgradeDic.at(1)->GetUpgradeItem(UpgradeType::Expand).OnUpgrade(true);
    const nlohmann::json report = ReportModel();

    EXPECT_EQ(report["currentWorldID"], 1);
    EXPECT_EQ(report["gold"], 1234.5);
    ASSERT_EQ(report["worlds"].size(), 3u);
    const auto& one = report["worlds"][0];
    EXPECT_EQ(one["id"], 1);
    EXPECT_EQ(one["unlocked"], true);
    EXPECT_EQ(one["floors"], (nlohmann::json{1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(one["step"], 2);
    // Each inner pair starts with a string, so the json library builds an object here, while the
    // bare numbers of the floors list make an array.
    EXPECT_EQ(one["upgrades"]["Add"], (nlohmann::json{{"level", 1}, {"cost", 5.0}}));
    EXPECT_EQ(one["upgrades"]["Income"], (nlohmann::json{{"level", 0}, {"cost", 100.0}}));
    EXPECT_EQ(one["upgrades"]["Expand"]["level"], 2);
    EXPECT_TRUE(one["upgrades"]["Expand"]["cost"].is_null());
    EXPECT_EQ(report["worlds"][1]["unlocked"], false);
    EXPECT_EQ(report["worlds"][2]["unlocked"], true);
    EXPECT_EQ(report["worlds"][1]["upgrades"]["Income"]["cost"], 300.0);
    EXPECT_EQ(report["boosts"]["boost"], false);
    EXPECT_EQ(report["boosts"]["curADUnlockTime"], 120.0f);
}

}  // namespace
