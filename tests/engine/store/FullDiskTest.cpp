// A disk that fails the save's writes for good (full, or failing): the run plays on in memory, and
// what the save could not take is said at close and kept wherever it can be.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/FrameJournal.h"
#include "engine/store/ReopeningStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/Store.h"
#include "tests/engine/store/FailingFiles.h"
#include "tests/engine/store/KillingVfs.h"
#include "tests/support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Cleanup {
    ~Cleanup() {
        failingfiles::Disarm();
        killingvfs::FailNext(0);
        killingvfs::FailNextReads(0);
        killingvfs::FailOnly("");
    }
};

// A closed save of world 3 with 100 gold.
void SaveOfWorldThree(const fs::path& file) {
    auto store = SqliteStore::Open(file);
    store->SetInt("CurrentWorldID", 3);
    store->SetString("Gold", "100");
}

void PlayFrames(KeyValueStore& store, int frames) {
    for (int frame = 1; frame <= frames; ++frame) {
        store.SetString("Gold", std::to_string(100 + frame));
        store.Commit();
    }
}

fs::path KeptAside(const fs::path& folder, const std::string& prefix) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix)) return entry.path();
    return {};
}

// The save file takes nothing; the journal either takes the frames or is full as well.
struct FullDisk {
    const char* name;
    bool journalFull;
    bool stored;         // all the run played is where the next start finds it
    const char* logged;  // at close
};

const FullDisk kFullDisks[] = {
    {"JournalTakesTheFrames", false, true, "they stay in its journal"},
    {"JournalFullToo", true, false, "(Gold) are not stored in it. Kept the whole game as "},
};

class SaveThatTakesNothing : public ::testing::TestWithParam<FullDisk> {};

TEST_P(SaveThatTakesNothing, PlaysOnInMemoryAndSaysAtCloseWhereThePlayIs) {
    killingvfs::Install();
    const Cleanup cleanup;
    TempDir dir;
    const fs::path file = dir / "save.db";
    SaveOfWorldThree(file);
    if (GetParam().journalFull) failingfiles::FailWrites(FrameJournal::PathFor(file), ENOSPC);
    auto store = SqliteStore::Open(file);
    ASSERT_NE(store, nullptr);
    killingvfs::FailOnly(file.string());
    killingvfs::FailNext(1'000'000);
    LogCapture log;

    PlayFrames(*store, 2000);  // past a fold's due time
    EXPECT_EQ(store->GetString("Gold", ""), "2100") << "the run plays on in memory";
    EXPECT_EQ(store->Close(), GetParam().stored);

    EXPECT_TRUE(log.Contains(GetParam().logged)) << log.Lines().back().text;
    store.reset();
    failingfiles::Disarm();
    killingvfs::FailNext(0);
    const fs::path kept = KeptAside(dir.Path(), "save.db.unsaved-");
    EXPECT_EQ(kept.empty(), GetParam().stored);
    auto reopened = SqliteStore::Open(GetParam().stored ? file : kept);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetString("Gold", ""), "2100");
    EXPECT_EQ(reopened->GetInt("CurrentWorldID", 0), 3) << "the whole game, not only its last changes";
}

INSTANTIATE_TEST_SUITE_P(Disks, SaveThatTakesNothing, ::testing::ValuesIn(kFullDisks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FullDisk, NoPlaceTakesTheGameAndTheCloseSaysItIsLost) {
    killingvfs::Install();
    const Cleanup cleanup;
    TempDir dir;
    const fs::path file = dir / "save.db";
    SaveOfWorldThree(file);
    failingfiles::FailWrites(FrameJournal::PathFor(file), ENOSPC);
    auto store = SqliteStore::Open(file);
    killingvfs::FailNext(1'000'000);  // every file, the temp folder's too
    LogCapture log;

    PlayFrames(*store, 3);

    EXPECT_FALSE(store->Close());
    EXPECT_TRUE(log.Contains("the changes of 1 keys (Gold) are lost: no other place could take them"))
        << log.Lines().back().text;
}

// A run that could never write its save: at close it tries once more, else keeps the game elsewhere.
TEST(FullDisk, ASaveUnwritableAllTheRunIsKeptElsewhereAtClose) {
    killingvfs::Install();
    const Cleanup cleanup;
    TempDir dir;
    const fs::path file = dir / "save.db";
    SaveOfWorldThree(file);
    failingfiles::FailOpens(SaveLock::PathFor(file), ENOSPC, 1'000'000);
    LogCapture log;
    auto store = Store::OpenFile(file);
    ASSERT_NE(dynamic_cast<ReopeningStore*>(store.get()), nullptr);
    PlayFrames(*store, 10);

    EXPECT_FALSE(store->Close());

    EXPECT_TRUE(log.Contains("could not be written in this run; its play is not stored in it. Kept the whole game as"))
        << log.Lines().back().text;
    failingfiles::Disarm();
    auto kept = SqliteStore::Open(KeptAside(dir.Path(), "save.db.unsaved-"));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetString("Gold", ""), "110");
    EXPECT_EQ(kept->GetInt("CurrentWorldID", 0), 3);
}

// A frame the journal missed (the disk full for a moment) must not be skipped by a later replay:
// the next record that lands carries all since the fold.
TEST(FullDisk, AFrameTheJournalMissedIsInTheNextRecord) {
    killingvfs::Install();
    const Cleanup cleanup;
    TempDir dir;
    const fs::path file = dir / "save.db";
    SaveOfWorldThree(file);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        failingfiles::FailWrites(FrameJournal::PathFor(file), ENOSPC, 1);
        auto store = SqliteStore::Open(file);
        killingvfs::FailOnly(file.string());
        killingvfs::FailNext(1'000'000);
        store->SetInt("CurrentWorldID", 4);
        store->SetString("Gold", "5");
        store->Commit();  // neither the journal nor the file takes it
        store->SetString("Gold", "6");
        store->Commit();  // the journal takes this one
        ::_exit(0);       // killed before any fold
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    auto store = SqliteStore::Open(file);
    EXPECT_EQ(store->GetString("Gold", ""), "6");
    EXPECT_EQ(store->GetInt("CurrentWorldID", 0), 4);
}

// A failed sync or read at the close's checkpoint loses nothing (SQLite's journal stays), but the
// promise of durability was broken: one line says so.
struct CheckpointFault {
    const char* name;
    void (*arm)();
};

const CheckpointFault kCheckpointFaults[] = {
    {"SyncFails", [] { killingvfs::FailNext(1); }},
    {"ReadingTheWalFails", [] { killingvfs::FailNextReads(1); }},
};

class CloseCheckpoint : public ::testing::TestWithParam<CheckpointFault> {};

TEST_P(CloseCheckpoint, ThatFailsIsSaidAndLosesNothing) {
    killingvfs::Install();
    const Cleanup cleanup;
    TempDir dir;
    const fs::path file = dir / "save.db";
    auto store = SqliteStore::Open(file);
    store->SetInt("a", 1);
    store->DeleteAll();  // folds at the commit: the close has nothing left but its checkpoint
    store->SetInt("b", 2);
    store->Commit();
    ASSERT_TRUE(fs::exists(file.string() + "-wal"));
    killingvfs::FailOnly(file.string());
    GetParam().arm();
    LogCapture log;

    EXPECT_TRUE(store->Close());
    store.reset();

    EXPECT_TRUE(log.Contains("moving its journal " + file.string() + "-wal into it at close failed"))
        << (log.Lines().empty() ? "(no line)" : log.Lines().back().text);
    killingvfs::FailNext(0);
    killingvfs::FailNextReads(0);
    EXPECT_EQ(SqliteStore::Open(file)->GetInt("b", 0), 2);
}

INSTANTIATE_TEST_SUITE_P(Faults, CloseCheckpoint, ::testing::ValuesIn(kCheckpointFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
