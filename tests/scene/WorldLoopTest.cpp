// The world loop end to end: spawning in both lanes, catching, lifting, dropping and the gold.
#include "model/CurrencyMgr.h"
#include "scene/SceneStats.h"
#include "tests/scene/SceneFixture.h"

TEST_F(SceneTest, TentaclesCatchObjectsAndTheHoleCreditsTheirGold) {
    AddTentacles(3);
    const double before = CurrencyMgr::Instance().Gold();
    RunSeconds(120);
    const SceneStats& stats = SceneStats::Get();
    EXPECT_GT(stats.catches, 5);
    EXPECT_NEAR(CurrencyMgr::Instance().Gold() - before, stats.goldEarned, 1e-6);
    EXPECT_GT(stats.goldEarned, 0);
}
