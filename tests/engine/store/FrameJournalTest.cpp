#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/engine/store/FailingFiles.h"
#include "tests/support/TempDir.h"
#include "engine/core/Log.h"
#include "engine/store/FrameJournal.h"
#include "engine/store/ReopeningStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/Store.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs `frames` on the save in a child that then dies without closing anything, as a crash would.
void CrashAfter(const fs::path& file, const std::function<void(SqliteStore&)>& frames) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens a store of its own, since an SQLite connection must not be carried
        // across a fork.
        auto store = SqliteStore::Open(file);
        if (!store) ::_exit(2);
        // `store` is still alive when _exit ends the process, and _exit runs no destructors, so
        // the save is never closed.
        frames(*store);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Both ends are inclusive and each frame has its own Commit, so the counter read back names the
// last frame that survived.
void CountFrames(SqliteStore& store, int from, int to) {
    for (int frame = from; frame <= to; ++frame) {
        store.SetInt("counter", frame);
        store.Commit();
    }
}

// Rows in the SQLite file itself, without the journal on top.
int RowsInFile(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* count = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_prepare_v2(db, "SELECT count(*) FROM kv", -1, &count, nullptr);
    // A failed open or prepare leaves `count` null and the step yields no row, so the result is
    // -1: an error can't pass for an empty table, which gives 0.
    const int rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
    // The statement goes first: sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(count);
    sqlite3_close(db);
    return rows;
}

TEST(FrameJournal, CommittedFramesThatWereNeverFoldedAreFoundAfterReopen) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    const fs::path journal = FrameJournal::PathFor(file);
    CrashAfter(file, [](SqliteStore& store) {
        store.SetInt("CurrentWorldID", 3);
        store.SetFloat("volume", 0.75f);
        store.SetString("Gold", "100");
        store.SetString("gone", "soon");
        store.Commit();
        // The second frame deletes and overwrites keys of the first, so the result is right only
        // if the frames are replayed in order.
        store.DeleteKey("gone");
        store.SetString("Gold", "黑洞 1.5E+15");
        store.SetString("", "");
        store.Commit();
        store.SetInt("CurrentWorldID", 4);  // never committed
    });
    ASSERT_GT(fs::file_size(journal), 0u);
    ASSERT_EQ(RowsInFile(file), 0) << "the frames should live in the journal alone";

    LogCapture log;
    {
        auto store = SqliteStore::Open(file);
        ASSERT_NE(store, nullptr);
        // The message after << is evaluated only when the check fails, so Lines()[0] is not
        // touched while the log is empty.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
        EXPECT_EQ(store->GetInt("CurrentWorldID", 0), 3);
        EXPECT_EQ(store->GetFloat("volume", 0.0f), 0.75f);
        EXPECT_EQ(store->GetString("Gold", ""), "黑洞 1.5E+15");
        EXPECT_EQ(store->FindString(""), std::optional<std::string>(""));
        EXPECT_FALSE(store->HasKey("gone"));
        EXPECT_EQ(fs::file_size(journal), 0u);  // folded on opening
    }
    // The store closed with the scope above. The four rows are CurrentWorldID, volume, Gold and
    // the empty key; `gone` was deleted.
    EXPECT_EQ(RowsInFile(file), 4);
    EXPECT_FALSE(fs::exists(journal));  // an empty journal is removed on close
}

TEST(FrameJournal, DeleteAllFoldsAtOnceSoNoEarlierFrameComesBack) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    CrashAfter(file, [](SqliteStore& store) {
        CountFrames(store, 1, 3);
        store.DeleteAll();
        store.SetInt("after", 1);
        store.Commit();
        CountFrames(store, 10, 10);
    });

    auto store = SqliteStore::Open(file);
    EXPECT_EQ(store->GetInt("after", 0), 1);
    EXPECT_EQ(store->GetInt("counter", 0), 10);
    store.reset();
    // One row for `after` and one for `counter`.
    EXPECT_EQ(RowsInFile(file), 2);
}

// Five frames of one int each make five records of one size; each case damages them its own way.
struct JournalDamage {
    const char* name;
    void (*damage)(std::string& bytes, std::size_t recordSize);
    // Frames are numbered from 1, so this is both the last counter recovered and the number of
    // whole records before the damage.
    int counter;  // what survives
    // Info also marks the cases where no damaged journal is kept aside.
    LogLevel level;
    const char* logged;
};

const JournalDamage kJournalDamages[] = {
    {"TornTail", [](std::string& bytes, std::size_t) { bytes.resize(bytes.size() - 3); }, 4, LogLevel::Info,
     "cut short"},
    {"TornHeader", [](std::string& bytes, std::size_t size) { bytes.resize(4 * size + 5); }, 4, LogLevel::Info,
     "cut short"},
    {"BadChecksumAtTheEnd", [](std::string& bytes, std::size_t) { bytes.back() ^= 0x40; }, 4,
     LogLevel::Warning, "fails its checksum"},
    // Later frames may build on the lost one: they are dropped with it.
    {"BadValueInTheMiddle", [](std::string& bytes, std::size_t size) { bytes[2 * size + 9] ^= 1; }, 2,
     LogLevel::Warning, "fails its checksum"},
    {"ImpossibleSize", [](std::string& bytes, std::size_t size) { bytes[3 * size] = 1; }, 3, LogLevel::Warning,
     "impossible size"},
    // Only the last record can be torn: a size that runs past the end with whole records after it is damage.
    {"SizeRunningPastTheEndInTheMiddle", [](std::string& bytes, std::size_t size) { bytes[2 * size + 2] = 1; }, 2,
     LogLevel::Warning, "size runs past the end"},
    // The only whole record after it ends at the journal's last byte.
    {"SizeRunningPastTheEndBeforeTheLastRecord", [](std::string& bytes, std::size_t size) { bytes[3 * size + 2] = 1; },
     3, LogLevel::Warning, "size runs past the end"},
    {"RandomBytes",
     [](std::string& bytes, std::size_t) {
         std::uint32_t x = 12345;
         for (char& c : bytes) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
     },
     0, LogLevel::Warning, "size runs past the end"},
};

class DamagedJournal : public ::testing::TestWithParam<JournalDamage> {};

TEST_P(DamagedJournal, KeepsTheGoodRecordsBeforeTheDamageAndLogsItOnce) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    const fs::path journal = FrameJournal::PathFor(file);
    CrashAfter(file, [](SqliteStore& store) { CountFrames(store, 1, 5); });
    std::string bytes = ReadBytes(journal);
    // The damage offsets are multiples of a fifth of the file, so they hit the intended record
    // only if five equal records fill it.
    ASSERT_EQ(bytes.size() % 5, 0u);
    GetParam().damage(bytes, bytes.size() / 5);
    WriteBytes(journal, bytes);

    // The store closes at the end of each pass, so the second open sees what the first one left:
    // the same counter, and nothing more to report.
    for (int open = 0; open < 2; ++open) {
        LogCapture log;
        auto store = SqliteStore::Open(file);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("counter", 0), GetParam().counter);
        if (open == 0) {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, GetParam().level);
            EXPECT_NE(log.Lines()[0].text.find(GetParam().logged), std::string::npos) << log.Lines()[0].text;
        } else {
            EXPECT_TRUE(log.Lines().empty()) << "the damage was reported again: " << log.Lines()[0].text;
        }
        store->SetInt("next", open);  // the save goes on working after the damage
    }
}

// A cut-short last frame is a kill, nothing to keep; damage is kept as it was, for whoever can mend it,
// and the log says where it is and how much came through.
TEST_P(DamagedJournal, KeepsADamagedJournalAsideAsItWas) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    const fs::path journal = FrameJournal::PathFor(file);
    CrashAfter(file, [](SqliteStore& store) { CountFrames(store, 1, 5); });
    std::string bytes = ReadBytes(journal);
    // Taken before the damage, because the torn cases shorten `bytes`.
    const std::size_t recordSize = bytes.size() / 5;
    GetParam().damage(bytes, recordSize);
    WriteBytes(journal, bytes);
    LogCapture log;

    // Opening alone does the replay and sets the journal aside; the store itself isn't needed.
    SqliteStore::Open(file).reset();

    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        if (entry.path().filename().string().starts_with("save.db.frames.damaged-")) kept.push_back(entry.path());
    if (GetParam().level == LogLevel::Info) {
        EXPECT_TRUE(kept.empty());
        return;
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(ReadBytes(kept[0]) == bytes) << "the kept journal differs from the damaged one";
    // The offset is where the first bad record starts, not the changed byte: BadValueInTheMiddle
    // changes byte 2 * recordSize + 9 but is reported at 2 * recordSize.
    const std::string where = fmt::format("at byte {0} of {1}; kept the {2} frames before it and the damaged "
                                          "journal as {3}",
                                          GetParam().counter * recordSize, bytes.size(), GetParam().counter,
                                          kept[0].string());
    EXPECT_TRUE(log.Contains(where)) << log.Lines()[0].text;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedJournal, ::testing::ValuesIn(kJournalDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// A kill between a fold and emptying the journal, or a power cut that keeps the fold but loses the
// emptying, leaves records of before the fold behind the new ones: they must not be replayed over them.
TEST(FrameJournal, RecordsFromBeforeAFoldAreNotReplayedOverNewerOnes) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    const fs::path journal = FrameJournal::PathFor(file);
    CrashAfter(file, [](SqliteStore& store) { CountFrames(store, 1, 3); });
    const std::string beforeFold = ReadBytes(journal);
    CrashAfter(file, [](SqliteStore& store) { CountFrames(store, 10, 10); });  // opening folded 1-3
    const std::string afterFold = ReadBytes(journal);
    // The splice below needs one new record exactly as long as one old record, or the old ones
    // would not start on a record boundary.
    ASSERT_EQ(afterFold.size(), beforeFold.size() / 3);
    // The new record takes the place of the first old one, so the journal holds counters 10, 2, 3.
    // Replaying all of it would end at 3.
    WriteBytes(journal, afterFold + beforeFold.substr(afterFold.size()));

    LogCapture log;
    auto store = SqliteStore::Open(file);
    EXPECT_EQ(store->GetInt("counter", 0), 10);
    // Records left from before a fold are an expected state, not damage, so nothing is logged.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
}

TEST(FrameJournal, JournalOfASaveThatIsGoneIsKeptAsideNotReplayed) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    CrashAfter(file, [](SqliteStore& store) { CountFrames(store, 1, 3); });
    fs::remove(file);
    // The child never closed its connection, so SQLite's write-ahead log may still be there; with
    // it gone too, only the journal remains of the save.
    fs::remove(dir / "save.db-wal");
    LogCapture log;

    auto store = SqliteStore::Open(file);

    EXPECT_FALSE(store->HasKey("counter"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains("has no save file of its own; kept it as " + file.string() + ".frames.orphan-"));
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        kept += entry.path().filename().string().starts_with("save.db.frames.orphan-");
    EXPECT_EQ(kept, 1);
}

// A journal that is there but cannot be opened or read may hold frames a later run can read: it is
// never cut, and the run plays in memory on what could be read.
struct UnreadableJournal {
    const char* name;
    void (*arm)(const fs::path& journal, std::size_t recordSize);
    int counter;  // what the run plays on
    const char* logged;
    bool partial;  // the run's memory copy lacks part of the journal too
};

const UnreadableJournal kUnreadableJournals[] = {
    {"OpenFailsWithAnIoError", [](const fs::path& j, std::size_t) { failingfiles::FailOpens(j, EIO); }, 5,
     "cannot be read (it cannot be opened: Input/output error)", false},
    {"OpenFailsOnAFullDisk", [](const fs::path& j, std::size_t) { failingfiles::FailOpens(j, ENOSPC); }, 5,
     "cannot be read (it cannot be opened: No space left on device)", false},
    // Refused is not missing: frames may be there.
    {"OpenIsRefused", [](const fs::path& j, std::size_t) { failingfiles::FailOpens(j, EACCES); }, 5,
     "cannot be read (it cannot be opened: Permission denied)", false},
    {"FirstReadFails", [](const fs::path& j, std::size_t) { failingfiles::FailReads(j, EIO); }, 0,
     "cannot be read (it cannot be read: Input/output error)", true},
    {"ReadFailsAfterTwoFrames",
     [](const fs::path& j, std::size_t size) { failingfiles::FailReads(j, EIO, 2 * size + 3); }, 2,
     "cannot be read (it cannot be read: Input/output error)", true},
};

class JournalThatCannotBeRead : public ::testing::TestWithParam<UnreadableJournal> {};

TEST_P(JournalThatCannotBeRead, IsNeverCutAndTheRunPlaysInMemoryOnWhatWasRead) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    const fs::path journal = FrameJournal::PathFor(file);
    CrashAfter(file, [](SqliteStore& store) { CountFrames(store, 1, 5); });
    const std::string bytes = ReadBytes(journal);
    LogCapture log;

    GetParam().arm(journal, bytes.size() / 5);
    {
        auto store = Store::OpenFile(file);
        EXPECT_EQ(dynamic_cast<SqliteStore*>(store.get()), nullptr);
        if (GetParam().partial) {
            EXPECT_EQ(dynamic_cast<ReopeningStore*>(store.get()), nullptr) << "a partial copy must never be written back";
        }
        EXPECT_EQ(store->GetInt("counter", 0), GetParam().counter);
        store->SetInt("counter", 99);
        store->Commit();
    }
    failingfiles::Disarm();

    EXPECT_TRUE(log.Contains(journal.string() + " " + GetParam().logged)) << log.Lines()[0].text;
    EXPECT_TRUE(ReadBytes(journal) == bytes) << "the journal was changed";
    EXPECT_EQ(SqliteStore::Open(file)->GetInt("counter", 0), 5);
}

INSTANTIATE_TEST_SUITE_P(Faults, JournalThatCannotBeRead, ::testing::ValuesIn(kUnreadableJournals),
                         [](const auto& info) { return std::string(info.param.name); });

// Bytes of address space this process uses now.
std::uint64_t AddressSpace() {
    std::uint64_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// A journal larger than the memory the game may take (a sparse file of zeros) is read in pieces, and
// kept aside by a rename, not a copy: the save opens within a gigabyte more of address space.
TEST(FrameJournal, JournalLargerThanMemoryOpensWithinBoundedMemory) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    const fs::path journal = FrameJournal::PathFor(file);
    SqliteStore::Open(file)->SetInt("counter", 7);
    constexpr std::uint64_t kJournalBytes = 4ull << 30;
    { std::ofstream(journal, std::ios::binary); }
    fs::resize_file(journal, kJournalBytes);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlim_t limit = AddressSpace() + (1ull << 30);
        const rlimit bound{limit, limit};
        ::setrlimit(RLIMIT_AS, &bound);
        auto store = SqliteStore::Open(file);
        ::_exit(store && store->GetInt("counter", 0) == 7 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the open failed or aborted: " << status;
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        kept += entry.path().filename().string().starts_with("save.db.frames.damaged-") &&
                fs::file_size(entry.path()) == kJournalBytes;
    EXPECT_EQ(kept, 1);
}

// A read that a signal interrupts is tried again: nothing is wrong with the journal.
TEST(FrameJournal, ReadInterruptedBySignalIsTriedAgain) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    const fs::path journal = FrameJournal::PathFor(file);
    CrashAfter(file, [](SqliteStore& store) { CountFrames(store, 1, 5); });
    failingfiles::FailReads(journal, EINTR, ReadBytes(journal).size() / 2, 1);
    LogCapture log;

    auto store = SqliteStore::Open(file);

    failingfiles::Disarm();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("counter", 0), 5);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
}

// A folder where the journal goes was never a journal of ours: it is kept aside whole and the save
// goes on as usual.
TEST(FrameJournal, FolderInThePlaceOfTheJournalIsKeptAsideAndTheSavePlaysOn) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    const fs::path journal = FrameJournal::PathFor(file);
    SqliteStore::Open(file)->SetInt("counter", 7);
    fs::create_directory(journal);
    WriteBytes(journal / "note.txt", "mine");
    LogCapture log;

    {
        auto store = SqliteStore::Open(file);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("counter", 0), 7);
        store->SetInt("counter", 8);
    }

    EXPECT_TRUE(log.Contains(journal.string() + " is not a file; kept it as " + journal.string() + ".damaged-"))
        << (log.Lines().empty() ? "" : log.Lines()[0].text);
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        kept += entry.path().filename().string().starts_with("save.db.frames.damaged-") &&
                ReadBytes(entry.path() / "note.txt") == "mine";
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(SqliteStore::Open(file)->GetInt("counter", 0), 8);
}

}  // namespace
