// Two copies of the game on one save: the first holds it from the moment it opens it, the second runs
// on a memory copy of exactly what the first has made durable, and neither loses what it acknowledged.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/Store.h"
#include "tests/support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

void CountFrames(KeyValueStore& store, int from, int to) {
    for (int frame = from; frame <= to; ++frame) {
        store.SetInt("counter", frame);
        store.SetString("mirror", std::to_string(frame));
        store.Commit();
    }
}

struct FirstCopy {
    const char* name;
    int savedBefore;  // counter of a save closed before the first copy starts; 0: a new save
    int playedTo;     // frames the first copy has committed when the second starts
};

// The second copy starts while the first is between folds, before its first write, and after a fold
// (every 1800 frames), where the file alone lags behind the journal.
const FirstCopy kFirstCopies[] = {
    {"NewSaveWithFramesInTheJournal", 0, 3},
    {"SavedBeforeAndNotWrittenYet", 5, 5},
    {"SavedBeforeWithFramesInTheJournal", 5, 7},
    {"AfterAFold", 0, 1805},
};

class SecondCopy : public ::testing::TestWithParam<FirstCopy> {};

TEST_P(SecondCopy, ReadsWhatTheFirstMadeDurableAndLosesNothingOfIt) {
    const FirstCopy& c = GetParam();
    TempDir dir;
    const fs::path file = dir / "save.db";
    if (c.savedBefore > 0) CountFrames(*SqliteStore::Open(file), 1, c.savedBefore);
    auto first = SqliteStore::Open(file);
    ASSERT_NE(first, nullptr);
    CountFrames(*first, c.savedBefore + 1, c.playedTo);

    LogCapture log;
    auto second = Store::OpenFile(file);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(dynamic_cast<SqliteStore*>(second.get()), nullptr) << "the second copy writes the save";
    EXPECT_EQ(second->GetInt("counter", -1), c.playedTo);
    EXPECT_EQ(second->GetString("mirror", ""), std::to_string(c.playedTo));
    ASSERT_EQ(log.Lines().size(), 1u) << log.Lines().back().text;
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains("cannot be written (another copy of the game has it open)")) << log.Lines()[0].text;

    CountFrames(*second, 1000, 1000);  // acknowledged in memory only: said so above
    second->SetString("second", "was here");
    second->Commit();
    second.reset();
    CountFrames(*first, c.playedTo + 1, c.playedTo + 1);
    first.reset();

    auto reopened = SqliteStore::Open(file);
    EXPECT_EQ(reopened->GetInt("counter", -1), c.playedTo + 1);
    EXPECT_FALSE(reopened->HasKey("second"));
}

INSTANTIATE_TEST_SUITE_P(Moments, SecondCopy, ::testing::ValuesIn(kFirstCopies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SecondCopy, NewGameLeavesTheFirstCopysSaveAlone) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    auto first = SqliteStore::Open(file);
    CountFrames(*first, 1, 2);
    LogCapture log;

    auto second = Store::OpenFile(file, SaveLock::Take(file), true);

    EXPECT_FALSE(second->HasKey("counter"));
    EXPECT_TRUE(log.Contains("is not this run's to set aside (another copy of the game has it open)"));
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("save.db.old-")) << entry.path();
    first.reset();
    EXPECT_EQ(SqliteStore::Open(file)->GetInt("counter", 0), 2);
}

}  // namespace
