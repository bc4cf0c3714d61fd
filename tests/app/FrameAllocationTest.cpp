#include <gtest/gtest.h>

#include "app/replay/SessionRecorder.h"
#include "engine/store/FrameJournal.h"
#include "engine/store/Store.h"
#include "framework/bus/Send.h"
#include "model/ADTimeMgr.h"
#include "model/CurrencyMgr.h"
#include "scene/SceneReport.h"
#include "scene/SceneStats.h"
#include "tests/engine/store/FakeStorageArea.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempDir.h"
#include "ui/window/WindowMgr.h"

namespace {

// A frame of the running game allocates nothing once the start-up is over.
TEST(FrameAllocationTest, SteadyFramesOfTheWholeGameAllocateNothing) {
    GameHarness game;
    game.RunSeconds(2);
    const std::size_t before = testalloc::Count();
    game.Step(70 * 60);  // seventy seconds: the once-a-minute offers come round too
    EXPECT_EQ(testalloc::Count() - before, 0u);
}

// A recorded session's frames allocate nothing either: the recorder writes into a buffer of its own.
TEST(FrameAllocationTest, SteadyFramesOfARecordedSessionAllocateNothing) {
    struct CountingSink final : replay::RecordingSink {
        size_t bytes = 0;
        void Append(std::string_view lines) override { bytes += lines.size(); }
    };
    GameHarness game;
    auto sink = std::make_unique<CountingSink>();
    const CountingSink& written = *sink;
    replay::SessionRecorder recorder({"data", 1, 0, {}}, std::move(sink));
    recorder.Attach(game.Session());
    game.RunSeconds(2);
    const std::size_t before = testalloc::Count();
    const size_t bytesBefore = written.bytes;
    game.Step(70 * 60);
    EXPECT_EQ(testalloc::Count() - before, 0u);
    EXPECT_GT(written.bytes, bytesBefore);  // it did record: a checksum every second at least
}

// A catch credits gold: the balance is stored as text and announced on the bus, every frame, and the
// save file makes each frame durable.
TEST(FrameAllocationTest, CreditingACatchEveryFrameOnTheSaveFileAllocatesNothing) {
    TempDir folder;
    GameHarness game(1, engine::Store::OpenFile(folder / "save.db"));
    game.RunSeconds(2);  // start-up over: the main screen's windows are created
    CurrencyMgr& currency = CurrencyMgr::Instance();
    currency.AddCash(1e15 / 3);  // a long balance: its text does not fit a short string
    game.Step();
    const std::size_t before = testalloc::Count();
    for (int frame = 0; frame < 600; ++frame) {
        currency.AddCash(12345.678);
        game.Step();
    }
    EXPECT_EQ(testalloc::Count() - before, 0u);
}

// The same on the browser's storage: each frame's commit writes the changed gold into its item.
TEST(FrameAllocationTest, CreditingACatchEveryFrameOnTheBrowserStorageAllocatesNothing) {
    auto storage = std::make_shared<FakeStorage>();
    GameHarness game(1, OpenLocalStorage(storage));
    game.RunSeconds(2);
    CurrencyMgr& currency = CurrencyMgr::Instance();
    currency.AddCash(1e15 / 3);
    game.Step();
    const std::size_t before = testalloc::Count();
    for (int frame = 0; frame < 600; ++frame) {
        currency.AddCash(12345.678);
        game.Step();
    }
    EXPECT_EQ(testalloc::Count() - before, 0u);
    EXPECT_TRUE(storage->items.at("tentacle-hole/Gold").starts_with("s:3333333"));
}

// Two minutes and more of play on the save file: the ad-unlock offer comes round at 120 s, and gold
// credited every frame makes the journal fold into SQLite several times (every 1800 frames).
TEST(FrameAllocationTest, PlayPastTheAdUnlockOfferAndSeveralFoldsAllocatesNothing) {
    TempDir folder;
    GameHarness game(1, engine::Store::OpenFile(folder / "save.db"));
    game.RunSeconds(2);
    CurrencyMgr& currency = CurrencyMgr::Instance();
    currency.AddCash(1e15 / 3);
    game.Step();
    const std::size_t before = testalloc::Count();
    for (int frame = 0; frame < 130 * 60; ++frame) {
        currency.AddCash(12345.678);
        game.Step();
    }
    EXPECT_EQ(testalloc::Count() - before, 0u);
    EXPECT_TRUE(ADTimeMgr::Instance().isShowADUnlock) << "the offer never came round";
    // Without a fold the journal would hold all 7800 frames, several hundred kilobytes.
    EXPECT_LT(std::filesystem::file_size(engine::FrameJournal::PathFor(folder / "save.db")), 100'000u)
        << "the journal never folded";
}

// A late game as players run it: eighteen tentacles catching every second or so, the main window and
// the top bar open, the speed boost and double income running and running out, the flying reward
// coming round, and on the save file gold credited every frame besides, so that the journal folds
// several times (every 1800 frames that write). The pools grow to the highest demand so far,
// and a rare run of equal draws (eight vehicles of one kind, a strip of ice with one plant drawn six
// times) raises it now and then however long the game has run: the frames that make a node may
// allocate, every other frame must not.
TEST(FrameAllocationTest, ALateGameOfEighteenTentaclesOnTheSaveFileAllocatesOnlyForNewNodes) {
    TempDir folder;
    GameHarness game(1, engine::Store::OpenFile(folder / "save.db"));
    game.RunSeconds(2);
    for (int i = 0; i < 18; ++i) Send::SendMsg(SendType::FloorUnlock);
    game.RunSeconds(60);
    const auto startBoosts = [] {
        Send::SendMsg(SendType::OnStartADTime, {EnumArg(ADType::Boost)});
        Send::SendMsg(SendType::OnStartADTime, {EnumArg(ADType::DoubleProfit)});
    };
    startBoosts();
    game.RunSeconds(240);  // both boosts have run out once; the flying reward has come round
    startBoosts();
    game.Step();
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("MainWindow") && WindowMgr::Instance().IsOpen("TopDataWindow"));
    const long long catches = SceneStats::Get().catches;
    constexpr int kFrames = 200 * 60;  // the boosts end meanwhile, the flying reward comes round thrice
    int nodes = CountNodes(game.Scene()), framesWithoutNewNodes = 0;
    std::size_t allocations = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        const std::size_t before = testalloc::Count();
        CurrencyMgr::Instance().AddCash(12345.678);
        game.Step();
        const std::size_t made = testalloc::Count() - before;
        const int now = CountNodes(game.Scene());  // nothing is destroyed while a world is shown
        if (now == nodes) {
            ++framesWithoutNewNodes;
            allocations += made;
            if (made != 0) ADD_FAILURE() << "frame " << frame << " made no node but allocated " << made << " times";
        }
        nodes = now;
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(framesWithoutNewNodes, kFrames * 9 / 10) << "the pools keep growing";
    EXPECT_GT(SceneStats::Get().catches - catches, 100) << "it stopped catching";
    EXPECT_FALSE(ADTimeMgr::Instance().Boost) << "the boost never ran out";
    EXPECT_FALSE(ADTimeMgr::Instance().DoubleIncome) << "double income never ran out";
    EXPECT_LT(std::filesystem::file_size(engine::FrameJournal::PathFor(folder / "save.db")), 100'000u)
        << "the journal never folded";
}

}  // namespace
