#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "tests/engine/store/FailingFiles.h"
#include "tests/engine/store/KillingVfs.h"
#include "tests/support/TempDir.h"
#include "engine/core/Log.h"
#include "engine/store/FrameJournal.h"
#include "engine/store/ReopeningStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/Store.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A save that fails its first writes at start: the run goes on in memory and writes it again later.
struct StartFault {
    const char* name;
    void (*arm)(const fs::path& file);
};

const StartFault kStartFaults[] = {
    {"FirstWritesFail", [](const fs::path&) { killingvfs::FailNext(1); }},
    {"LockFileCannotBeMade", [](const fs::path& file) { failingfiles::FailOpens(SaveLock::PathFor(file), ENOSPC); }},
};

class SaveUnwritableAtStart : public ::testing::TestWithParam<StartFault> {};

TEST_P(SaveUnwritableAtStart, IsTriedAgainEveryMinuteAndThenHoldsAllTheRunPlayed) {
    killingvfs::Install();
    TempDir dir;
    const fs::path file = dir / "saves" / "save.db";
    fs::create_directories(file.parent_path());
    GetParam().arm(file);
    LogCapture log;

    auto store = Store::OpenFile(file);
    ASSERT_NE(dynamic_cast<ReopeningStore*>(store.get()), nullptr) << log.Lines()[0].text;
    store->SetString("Gold", "125");
    for (int frame = 1; frame < ReopeningStore::kRetryFrames; ++frame) {
        store->SetInt("frame", frame);
        store->Commit();
    }
    EXPECT_FALSE(log.Contains("is written again"));
    store->SetInt("frame", ReopeningStore::kRetryFrames);
    store->Commit();
    EXPECT_TRUE(log.Contains("Save file " + file.string() + " is written again"));
    store->SetInt("after", 1);
    store->Commit();
    store.reset();

    auto reopened = SqliteStore::Open(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetString("Gold", "0"), "125");
    EXPECT_EQ(reopened->GetInt("frame", 0), ReopeningStore::kRetryFrames);
    EXPECT_EQ(reopened->GetInt("after", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveUnwritableAtStart, ::testing::ValuesIn(kStartFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReopeningStore, KeepsTryingWhileTheSaveStaysUnwritable) {
    killingvfs::Install();
    TempDir dir;
    const fs::path file = dir / "save.db";
    killingvfs::FailNext(1'000'000);
    LogCapture log;
    auto store = Store::OpenFile(file);
    ASSERT_NE(dynamic_cast<ReopeningStore*>(store.get()), nullptr);
    killingvfs::mainOpens = 0;
    for (int frame = 0; frame < 3 * ReopeningStore::kRetryFrames; ++frame) store->Commit();
    EXPECT_EQ(killingvfs::mainOpens, 3) << "one try a minute";
    EXPECT_EQ(log.Count("cannot be written"), 1) << "each retry should be silent";
    killingvfs::FailNext(0);
    store->SetInt("a", 1);
    for (int frame = 0; frame < ReopeningStore::kRetryFrames; ++frame) store->Commit();
    EXPECT_TRUE(static_cast<ReopeningStore&>(*store).Writes());
}

// The memory holds the whole game: a key the run deleted must go from the file too.
TEST(ReopeningStore, KeyDeletedInMemoryIsGoneFromTheSaveOnceItIsWrittenAgain) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    {
        auto saved = SqliteStore::Open(file);
        saved->SetInt("retired", 1);
        saved->SetString("Gold", "125");
    }
    failingfiles::FailOpens(SaveLock::PathFor(file), ENOSPC);
    auto store = Store::OpenFile(file);
    failingfiles::Disarm();
    ASSERT_NE(dynamic_cast<ReopeningStore*>(store.get()), nullptr);
    store->DeleteKey("retired");
    for (int frame = 0; frame < ReopeningStore::kRetryFrames; ++frame) store->Commit();
    ASSERT_TRUE(static_cast<ReopeningStore&>(*store).Writes());
    store.reset();

    auto reopened = SqliteStore::Open(file);
    EXPECT_FALSE(reopened->HasKey("retired"));
    EXPECT_EQ(reopened->GetString("Gold", ""), "125");
}

// The memory copy reads what it can: a SQLite journal that cannot be copied leaves out only itself.
// (Only the lock's holder sets such a folder aside, so here another copy holds the save.)
TEST(ReopeningStore, MemoryCopyOfASaveWhoseWalIsAFolderReadsTheFileAndTheFrameJournal) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    SqliteStore::Open(file)->SetInt("folded", 1);
    if (const pid_t child = ::fork(); child == 0) {  // a frame journalled, then a crash
        auto store = SqliteStore::Open(file);
        store->SetInt("journalled", 2);
        store->Commit();
        ::_exit(0);
    } else {
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    }
    fs::remove(file.string() + "-wal");
    fs::create_directory(file.string() + "-wal");
    const SaveLock another = SaveLock::Take(file);
    LogCapture log;

    auto store = Store::OpenFile(file);

    EXPECT_EQ(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    EXPECT_EQ(store->GetInt("folded", 0), 1);
    EXPECT_EQ(store->GetInt("journalled", 0), 2);
    EXPECT_TRUE(log.Contains("its journal cannot be read (" + file.string() + "-wal: "));
    EXPECT_TRUE(log.Contains("this run plays on the save without it"));
}

// A folder where one of the save's files goes was never ours: the run that holds the save sets it
// aside whole, says so in one line, and saves as usual.
struct FolderInThePlace {
    const char* name;
    const char* suffix;   // of the folder's place after the save's name
    int folded;           // what the save plays on afterwards
};

const FolderInThePlace kFolders[] = {
    {"OfSqlitesJournal", "-wal", 1},
    {"OfTheLockFile", ".lock", 1},
    {"OfTheSaveItself", "", 0},  // the save was the folder: a fresh one starts
};

class FolderInThePlaceOf : public ::testing::TestWithParam<FolderInThePlace> {};

TEST_P(FolderInThePlaceOf, IsSetAsideAndTheSaveIsWrittenAgain) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    const fs::path place = file.string() + GetParam().suffix;
    if (*GetParam().suffix) SqliteStore::Open(file)->SetInt("folded", 1);
    fs::remove(place);
    fs::create_directory(place);
    WriteBytes(place / "note.txt", "mine");
    LogCapture log;

    {
        auto store = Store::OpenFile(file);
        ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr) << log.Lines().back().text;
        EXPECT_EQ(store->GetInt("folded", 0), GetParam().folded);
        store->SetInt("after", 1);
    }

    EXPECT_TRUE(log.Contains(place.string() + " is not a file") || log.Contains("(it is not a file); kept it as"))
        << log.Lines().front().text;
    EXPECT_TRUE(log.Contains("kept it as " + place.string() + ".damaged-")) << log.Lines().front().text;
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        kept += entry.path().filename().string().starts_with(place.filename().string() + ".damaged-") &&
                ReadBytes(entry.path() / "note.txt") == "mine";
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(SqliteStore::Open(file)->GetInt("after", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Places, FolderInThePlaceOf, ::testing::ValuesIn(kFolders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
