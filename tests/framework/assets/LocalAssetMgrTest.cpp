/*
 * Checks which file each LocalAssetMgr loader reads for a short name, and what it reports when
 * that file is absent. Each test writes its files into the fixture's private data root, calls the
 * loaders on the shared instance and reads the outcome from a LogCapture. The root is new for each
 * test while the manager is reached through Instance(), so whatever a test sets on the manager has
 * to be undone before the test ends.
 */
#include "framework/assets/LocalAssetMgr.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "tests/framework/assets/AssetFixture.h"

using engine::LogCapture;
using engine::LogLevel;

using LocalAssetMgrTest = AssetFixture;

TEST_F(LocalAssetMgrTest, RefDataReachesTheCallbackFoundOrMissing) {
    Write("refdata/world.txt", "free\nId\tPrefab\n1\tCity\n");
    LogCapture log;
    int calls = 0;
    // ASSERT_NE inside a lambda returns from the lambda only: it guards the reads of asset below
    // it, but the test itself goes on.
    LocalAssetMgr::Instance().Load_RefData("world", [&](const engine::TextAsset* asset) {
        ++calls;
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(asset->name, "refdata/world");
        EXPECT_EQ(asset->text, "free\nId\tPrefab\n1\tCity\n");
    });
    EXPECT_TRUE(log.Lines().empty());

    LocalAssetMgr::Instance().Load_RefData("floor", [&](const engine::TextAsset* asset) {
        ++calls;
        EXPECT_EQ(asset, nullptr);
    });
    // The count shows that the callback also ran for the missing table, with null, and that both
    // calls were made by this point. Without it, a loader that never called back would pass the
    // checks inside the lambdas.
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Failed Load_RefData from refdata/floor"));
}

TEST_F(LocalAssetMgrTest, EachLoaderUsesItsFolderAndItsOwnMissMessage) {
    const LocalAssetMgr& mgr = LocalAssetMgr::Instance();
    const struct {
        // The loaders return different types, pointers and for music an optional, so each row
        // reduces its result to a bool.
        std::function<bool()> load;  // true when something came back
        const char* file;            // where the asset is found when present
        const char* missing;
    } cases[] = {
        {[&] { return mgr.Load_UI("X") != nullptr; }, "ui/Win_X.json", "Failed UIPrb_Local from ui/Win_X"},
        {[&] { return mgr.Load_Prefab("G/X") != nullptr; }, "Prefab/G/X.json", "Failed Load_UIPrefab from Prefab/G/X"},
        {[&] { return mgr.Load_UIPrefab("X") != nullptr; }, "ui/Prefab/X.json",
         "Failed Load_UIPrefab from ui/Prefab/X"},
        {[&] { return mgr.Load_Avatar("X") != nullptr; }, "Atlas/Avatar/X.json",
         "Failed Load_UIPrefab from Atlas/Avatar/X"},
        {[&] { return mgr.Load_Anim("X") != nullptr; }, "Atlas/Anim/X.json", "Failed Load_Anim from Atlas/Anim/X"},
        {[&] { return mgr.Load_Music("X").has_value(); }, "Sound/X.wav", "Failed Load_Music from Sound/X"},
    };
    for (const auto& c : cases) {
        {
            // This scope ends the first capture before the next one starts, so the miss line is
            // not counted against the load that succeeds.
            LogCapture log;
            EXPECT_FALSE(c.load()) << c.file;
            ASSERT_EQ(log.Lines().size(), 1u) << c.file;
            EXPECT_TRUE(log.Has(LogLevel::Error, c.missing)) << log.Lines()[0].text;
        }
        // The same name is asked for again after its miss, so a miss must not be remembered as
        // final.
        Write(c.file, "{}");
        LogCapture log;
        EXPECT_TRUE(c.load()) << c.file;
        EXPECT_TRUE(log.Lines().empty()) << c.file;
    }
}

// The window manager asks for a window at every try to open it: its absence is said once.
TEST_F(LocalAssetMgrTest, MissingWindowIsReportedOnceAndFoundOnceItIsThere) {
    const LocalAssetMgr& mgr = LocalAssetMgr::Instance();
    LogCapture log;
    // Three tries for one window and one for another must give one line each: the report is
    // limited per window name, not to a single line overall.
    for (int attempt = 0; attempt < 3; ++attempt) EXPECT_EQ(mgr.Load_UI("MapWindow"), nullptr);
    EXPECT_EQ(mgr.Load_UI("ShopWindow"), nullptr);
    EXPECT_EQ(log.Count("Failed UIPrb_Local from ui/Win_MapWindow"), 1);
    EXPECT_EQ(log.Count("Failed UIPrb_Local from ui/Win_ShopWindow"), 1);
    Write("ui/Win_MapWindow.json", "{}");
    EXPECT_NE(mgr.Load_UI("MapWindow"), nullptr);
}

TEST_F(LocalAssetMgrTest, SpriteMissAndSceneSwitchAreReported) {
    LogCapture log;
    EXPECT_EQ(LocalAssetMgr::Instance().Load_UISprite("Main", "coin"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Load_UISprite: sprite = Atlas/Main/coin, failed!"));

    std::string switchedTo;
    LocalAssetMgr::Instance().SetSceneLoader([&](const std::string& name) { switchedTo = name; });
    LocalAssetMgr::Instance().Load_Scene("Game");
    // The loader holds a reference to the local switchedTo, so it is taken out before that string
    // goes out of scope.
    LocalAssetMgr::Instance().SetSceneLoader({});
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Load_Scene : Game"));
    EXPECT_EQ(switchedTo, "Game");
}
