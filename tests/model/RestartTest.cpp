// A restart: one process plays on a save file and stops in the middle of a merge (after the frame in
// which Merge ran, before the views raised the kept tentacle); a second process, this same test
// program run again on the same file, boots the model and must find every slot level, upgrade level
// and price, the balance and the current world as the first process had them once the merge ended.
// The second run is the test ReadBackAfterRestart, which skips itself unless the first passes it the
// file and the expected state through the environment.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "framework/tools/NumberText.h"
#include "model/UpgradeInfo.h"
#include "tests/model/EconomyFixture.h"
#include "tests/support/TempDir.h"

namespace {

constexpr const char* kStoreVar = "ECONOMY_RESTART_STORE";
constexpr const char* kExpectVar = "ECONOMY_RESTART_EXPECT";

using EconomyRestart = EconomyFixture;

// The persistent state as the player sees it. Gains are those of the current world: only its slots
// take up their Income level at start-up.
std::string Snapshot() {
    std::ostringstream out;
    WorldMgr& worlds = WorldMgr::Instance();
    out << "world " << worlds.GetCurWorldID() << " gold " << FormatGeneral(CurrencyMgr::Instance().Gold()) << "\n";
    for (const auto& [id, world] : worlds.worldDic) {
        world->FreshStep();
        out << "world " << id << " step " << world->step << " slots";
        for (const auto& floor : world->floorList) {
            out << " " << floor->Level() << (floor->Unlock() ? "u" : "");
            if (id == worlds.GetCurWorldID()) out << "/" << FormatGeneral(floor->gain);
        }
        out << "\n  upgrades";
        for (const auto& [type, item] : UpgradeMgr::Instance().upgradeDic.at(id)->itemDic)
            out << " " << UpgradeTypeName(type) << " " << item.Level() << " @" << FormatGeneral(item.cost);
        out << "\n";
    }
    return out.str();
}

void Buy(UpgradeType type, int times = 1) {
    for (int i = 0; i < times; ++i) {
        if (type == UpgradeType::Merge) WorldMgr::Instance().isOnMerge = true;  // as the panel does
        UpgradeMgr::Instance().GetUpgradeItem(type)->OnUpgrade(false);
    }
}

// Runs this program again with only ReadBackAfterRestart; its exit status.
int RunSecondProcess(const std::filesystem::path& file, const std::string& expected) {
    setenv(kStoreVar, file.c_str(), 1);
    setenv(kExpectVar, expected.c_str(), 1);
    const pid_t child = fork();
    if (child == 0) {
        execl("/proc/self/exe", "test_model", "--gtest_filter=EconomyRestart.ReadBackAfterRestart",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    unsetenv(kStoreVar);
    unsetenv(kExpectVar);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(EconomyRestart, StoppedMidMergeRestartsWithEveryLevelPriceAndWorld) {
    const TempDir folder;
    const std::filesystem::path file = folder / "save.db";
    engine::Store::Use(engine::Store::OpenFile(file));
    Boot();
    CurrencyMgr::Instance().SetGold(1e6);
    Buy(UpgradeType::Add, 4);
    Buy(UpgradeType::Income);
    Buy(UpgradeType::Expand);
    Buy(UpgradeType::Add);
    WorldMgr::Instance().ChangeWorld(2);
    Buy(UpgradeType::Add, 3);
    Buy(UpgradeType::Merge);  // world 2: slots 1..3 at level 1 become one level 2
    ASSERT_EQ(Floor(1, 2).Level(), 1);
    engine::Store::Use(nullptr);  // the end of this frame: what a killed process leaves on disk

    Floor(1, 2).MergeSuccess();  // what the views would have done, into a throwaway store
    const std::string expected = Snapshot();
    ASSERT_NE(expected.find("world 2 step"), std::string::npos);

    EXPECT_EQ(RunSecondProcess(file, expected), 0) << "expected after the restart:\n" << expected;
}

TEST_F(EconomyRestart, ReadBackAfterRestart) {
    const char* file = std::getenv(kStoreVar);
    const char* expected = std::getenv(kExpectVar);
    if (!file || !expected) GTEST_SKIP() << "runs only as the second process of the restart test";
    engine::Store::Use(engine::Store::OpenFile(file));
    Boot();
    EXPECT_EQ(Snapshot(), expected);
    EXPECT_FALSE(WorldMgr::Instance().isOnMerge);
    engine::Store::Use(nullptr);
}

}  // namespace
