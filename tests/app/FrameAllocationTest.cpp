#include <gtest/gtest.h>

#include "engine/store/FrameJournal.h"
#include "engine/store/Store.h"
#include "model/ADTimeMgr.h"
#include "model/CurrencyMgr.h"
#include "tests/engine/store/FakeStorageArea.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempDir.h"

namespace {

// A frame of the running game allocates nothing once the start-up is over.
TEST(FrameAllocationTest, SteadyFramesOfTheWholeGameAllocateNothing) {
    GameHarness game;
    game.RunSeconds(2);
    const std::size_t before = testalloc::Count();
    game.Step(70 * 60);  // seventy seconds: the once-a-minute offers come round too
    EXPECT_EQ(testalloc::Count() - before, 0u);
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

}  // namespace
