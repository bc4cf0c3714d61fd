// The world loop end to end: spawning in both lanes, catching, lifting, dropping and the gold.
#include <nlohmann/json.hpp>

#include "model/CurrencyMgr.h"
#include "scene/SceneStats.h"
#include "tests/scene/SceneFixture.h"

TEST_F(SceneTest, TentaclesCatchObjectsAndTheHoleCreditsTheirGold) {
    AddTentacles(3);
    const double before = CurrencyMgr::Instance().Gold();
    RunSeconds(120);
    const SceneStats& stats = SceneStats::Get();
    EXPECT_GT(stats.catches, 5);
    // The balance and the statistics add up the same gains separately; the tolerance covers
    // floating-point rounding over many additions.
    EXPECT_NEAR(CurrencyMgr::Instance().Gold() - before, stats.goldEarned, 1e-6);
    EXPECT_GT(stats.goldEarned, 0);
}

TEST_F(SceneTest, TheReportCountsTheWorldsObjectsAndNodes) {
    AddTentacles(2);
    RunSeconds(30);
    const nlohmann::json report = session_->Report()["stats"];
    for (const char* key : {"catches", "goldEarned", "struggles", "fled", "liveObjects", "nodes", "pooledNodes"})
        EXPECT_TRUE(report.contains(key)) << key;
    // No frame runs between the report and this check, so both see the same objects.
    EXPECT_EQ(report["liveObjects"], View().objectList.size());
    EXPECT_EQ(report["catches"], SceneStats::Get().catches);
    // The node total must exceed the pooled count, and the next check makes sure that something
    // was pooled within the 30 seconds.
    EXPECT_GT(report["nodes"].get<int>(), report["pooledNodes"].get<int>());
    EXPECT_GT(report["pooledNodes"].get<int>(), 0);
}
