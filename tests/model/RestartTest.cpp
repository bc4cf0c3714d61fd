// A restart: one process plays on a save file and stops in the middle of a merge (after the frame in
// which Merge ran, before the views raised the kept tentacle), by closing the save or by dying with
// the frames in the journal; a second process, this same test program run again on the same file,
// boots the model and must find every slot level, upgrade level and price, the balance and the
// current world as the first process had them once the merge ended. The second run is a test that
// exists only in the process started with the file in its environment (no listing of the suite
// shows it); it writes what it read to a file the first compares, and a second run that writes
// nothing (it skipped itself, or ran no test) fails the first.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/store/FrameJournal.h"
#include "framework/tools/NumberText.h"
#include "model/UpgradeInfo.h"
#include "tests/model/EconomyFixture.h"
#include "tests/support/TempDir.h"

namespace {

constexpr const char* kStoreVar = "ECONOMY_RESTART_STORE";
constexpr const char* kReportVar = "ECONOMY_RESTART_REPORT";

struct EconomyRestart : EconomyFixture {
    using EconomyFixture::Floor;
};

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

// What the second process read, and all it printed. Its output goes to a file, never to the output
// ctest reads: a "[  SKIPPED ]" of the child there would mark the parent test skipped. The copy a
// failing parent prints has those markers defused for the same reason.
struct SecondRun {
    std::string read;
    std::string output;
};

constexpr std::string_view kSkipMarker = "[  SKIPPED ]";

std::string Defused(std::string output) {
    for (auto at = output.find(kSkipMarker); at != std::string::npos; at = output.find(kSkipMarker, at))
        output.replace(at, kSkipMarker.size(), "[  skipped ]");
    return output;
}

// Runs this program again with only the test `child` on `file`; what it read, or why it read nothing.
SecondRun RunSecondProcess(const std::filesystem::path& file,
                           const char* child = "EconomyRestartChild.ReadBackAfterRestart") {
    const std::filesystem::path report = file.string() + ".report";
    const std::filesystem::path output = file.string() + ".out";
    const std::string filter = std::string("--gtest_filter=") + child;
    setenv(kStoreVar, file.c_str(), 1);
    setenv(kReportVar, report.c_str(), 1);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) _exit(126);
        execl("/proc/self/exe", "test_model", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    unsetenv(kStoreVar);
    unsetenv(kReportVar);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return {"(the second process did not run)", {}};
    const std::string printed = Defused(ReadBytes(output));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {"(the second process failed: " + std::to_string(status) + ")", printed};
    if (!std::filesystem::exists(report))
        return {"(the second process read nothing: it skipped itself or ran no test)", printed};
    return {ReadBytes(report), printed};
}

// Plays into the middle of a merge on the current store; the frame in which Merge ran has ended.
void PlayIntoAMerge() {
    CurrencyMgr::Instance().SetGold(1e6);
    Buy(UpgradeType::Add, 4);
    Buy(UpgradeType::Income);
    Buy(UpgradeType::Expand);
    Buy(UpgradeType::Add);
    WorldMgr::Instance().ChangeWorld(2);
    Buy(UpgradeType::Add, 3);
    Buy(UpgradeType::Merge);  // world 2: slots 1..3 at level 1 become one level 2
    engine::Store::EndFrame();
}

// What the player has once the views finish the merge; with the save already closed or dead, it
// changes nothing on disk.
std::string StateOnceTheMergeEnded() {
    EconomyRestart::Floor(1, 2).MergeSuccess();
    return Snapshot();
}

TEST_F(EconomyRestart, StoppedMidMergeRestartsWithEveryLevelPriceAndWorld) {
    const TempDir folder;
    const std::filesystem::path file = folder / "save.db";
    engine::Store::Use(engine::Store::OpenFile(file));
    Boot();
    PlayIntoAMerge();
    ASSERT_EQ(Floor(1, 2).Level(), 1);
    engine::Store::Use(nullptr);
    const std::string expected = StateOnceTheMergeEnded();
    ASSERT_NE(expected.find("world 2 step"), std::string::npos);

    const SecondRun second = RunSecondProcess(file);
    EXPECT_EQ(second.read, expected) << "the second process printed:\n" << second.output;
}

// The same stop by a kill: the save was never closed, so the restart replays the frame journal.
TEST_F(EconomyRestart, KilledMidMergeRestartsFromTheFrameJournal) {
    const TempDir folder;
    const std::filesystem::path file = folder / "save.db";
    const std::filesystem::path expectedFile = folder / "expected";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Store::Use(engine::Store::OpenFile(file));
        Boot();
        PlayIntoAMerge();
        WriteBytes(expectedFile, StateOnceTheMergeEnded());
        _exit(0);  // nothing closed, nothing folded
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_GT(std::filesystem::file_size(engine::FrameJournal::PathFor(file)), 0u) << "nothing to replay";
    const std::string expected = ReadBytes(expectedFile);
    ASSERT_NE(expected.find("world 2 step"), std::string::npos);

    const SecondRun second = RunSecondProcess(file);
    EXPECT_EQ(second.read, expected) << "the second process printed:\n" << second.output;
}

// A second run that skips itself must fail the first, not pass it, nor mark it skipped.
TEST(EconomyRestartHarness, ASecondRunThatSkipsItselfFailsTheFirst) {
    const TempDir folder;
    const SecondRun second = RunSecondProcess(folder / "save.db", "EconomyRestartChild.SkipsItself");
    EXPECT_EQ(second.read, "(the second process read nothing: it skipped itself or ran no test)");
    // Not printed: with a marker left in it, ctest would read this test as skipped, not failed.
    EXPECT_NE(second.output.find("skipped"), std::string::npos);
    EXPECT_EQ(second.output.find(kSkipMarker), std::string::npos) << "ctest would read the parent as skipped";
}

// The tests of the second process.
struct ReadBackAfterRestart : EconomyRestart {
    void TestBody() override {
        engine::Store::Use(engine::Store::OpenFile(std::getenv(kStoreVar)));
        Boot();
        WriteBytes(std::getenv(kReportVar), Snapshot());
        EXPECT_FALSE(WorldMgr::Instance().isOnMerge);
        engine::Store::Use(nullptr);
    }
};

struct SkipsItself : ::testing::Test {
    void TestBody() override { GTEST_SKIP() << "as a second run that finds nothing to do"; }
};

template <class Child>
void RegisterChild(const char* name) {
    ::testing::RegisterTest("EconomyRestartChild", name, nullptr, nullptr, __FILE__, __LINE__,
                            []() -> ::testing::Test* { return new Child(); });
}

[[maybe_unused]] const bool kChildrenRegistered = [] {
    if (!std::getenv(kStoreVar) || !std::getenv(kReportVar)) return false;
    RegisterChild<ReadBackAfterRestart>("ReadBackAfterRestart");
    RegisterChild<SkipsItself>("SkipsItself");
    return true;
}();

}  // namespace
