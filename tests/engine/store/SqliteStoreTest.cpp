/*
 * Runs saves through their whole life on a real file system: values go in through a store, the
 * store is closed or its process dies, and the same path is opened again to see what survived.
 * SqliteStore::Open gives the file-backed store, or null where the place cannot be used, while
 * Store::OpenFile then falls back to a store in memory; a dynamic_cast to SqliteStore tells the
 * two apart. The damage makers put bytes at the save's path and return them, so one parameterized
 * test can compare the copy kept aside with them. The later tests cover permissions, setting saves
 * aside, and the default path.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "tests/engine/store/FailingFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"
#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/Store.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Bare file names, sorted because directory_iterator promises no order. The list is finished
// before it is returned, so files made while a caller walks it do not join the walk.
std::vector<fs::path> Entries(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SqliteStore, ReopenFindsCommittedValuesOfEveryType) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    {
        // The scope closes this store before the path is opened again, so the values below come
        // from the file and not from a live object.
        auto store = SqliteStore::Open(file);
        ASSERT_NE(store, nullptr);
        store->SetInt("CurrentWorldID", 3);
        // 0.75 has an exact binary form, so the reopened value can be compared with plain
        // equality.
        store->SetFloat("volume", 0.75f);
        store->SetString("Gold", "1.23456789012346E+15");
        store->Commit();
    }
    auto store = SqliteStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("CurrentWorldID", 1), 3);
    EXPECT_EQ(store->GetFloat("volume", 0.0f), 0.75f);
    EXPECT_EQ(store->GetString("Gold", "0"), "1.23456789012346E+15");
}

TEST(SqliteStore, EndFrameMakesTheFrameDurableAndNothingAfterIt) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {  // dies without closing anything, as a crash would
        // The store is opened in the child alone; the parent opens the save only after waitpid,
        // when the child holds nothing any more.
        Store::Use(SqliteStore::Open(file));
        Store::Current().SetInt("a", 1);
        Store::Current().SetInt("b", 2);
        // The frame ends with a=1 and b=2. The two sets below belong to a frame that never ends,
        // and _exit runs no destructor that could still write them.
        Store::EndFrame();
        Store::Current().SetInt("b", 3);
        Store::Current().SetInt("c", 4);
        ::_exit(Store::Current().GetInt("c", 0) == 4 ? 0 : 1);  // a set is readable before its commit
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A failed expectation in the child would not reach this process, so the child reports its own
    // check through its exit code.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    auto store = SqliteStore::Open(file);
    EXPECT_EQ(store->GetInt("a", 0), 1);
    // 2 and not 3: the value of the finished frame, with the later set of the same key lost.
    EXPECT_EQ(store->GetInt("b", 0), 2);
    EXPECT_FALSE(store->HasKey("c"));
}

TEST(SqliteStore, SecondCopyOfTheGameRunsInMemoryAndLeavesTheSaveAlone) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    auto first = SqliteStore::Open(file);
    first->SetInt("a", 1);
    first->Commit();
    LogCapture log;

    auto second = Store::OpenFile(file);
    second->SetInt("a", 2);
    second->Commit();

    EXPECT_EQ(dynamic_cast<SqliteStore*>(second.get()), nullptr);
    EXPECT_TRUE(log.Contains("cannot be written (another copy of the game has it open)"));
    // Asked of the first store, which has stayed open throughout: the second copy's a=2 exists
    // only in its own memory.
    EXPECT_EQ(first->GetInt("a", 0), 1);
}

// Files that must be kept aside, never opened over or deleted.
struct Damage {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // Leaves a damaged file at the path and returns exactly the bytes it left there, which the
    // kept copy must match.
    std::string (*make)(const fs::path& file);
};

std::string RandomBytes(const fs::path& file) {
    std::string bytes(4096, '\0');
    std::uint32_t x = 12345;
    // The fixed seed gives the same bytes on every run. Unsigned arithmetic wraps at 32 bits, and
    // the top byte is taken because the low bits of such a generator repeat after short cycles.
    for (char& c : bytes) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
    WriteBytes(file, bytes);
    return bytes;
}

std::string Text(const fs::path& file) {
    // Nine bytes, less than the 100-byte header that a SQLite database starts with.
    WriteBytes(file, "Gold=100\n");
    return "Gold=100\n";
}

// A real save cut in half, as a full disk or a bad copy leaves it.
std::string TruncatedSave(const fs::path& file) {
    {
        auto store = SqliteStore::Open(file);
        // 500 values of 200 characters are 100,000 bytes, at least 25 pages of 4096, so half of
        // the file still spans many pages.
        for (int i = 0; i < 500; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'x'));
    }
    const std::string whole = ReadBytes(file);
    // The first half keeps the database header, so the file still starts like a SQLite database
    // while the pages of its second half are gone.
    const std::string half = whole.substr(0, whole.size() / 2);
    WriteBytes(file, half);
    return half;
}

// Runs the statement to its end and returns the first non-empty text of its first column. The code
// left behind is SQLITE_DONE after a full run, or else the error that stopped it.
std::string FirstValue(const fs::path& file, const char* sql, int& code) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    std::string value;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);  // a WAL save needs its -shm
    code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        // Stepping goes on after the value is found, because a damaged page shows only when the
        // scan reaches it.
        while ((code = sqlite3_step(statement)) == SQLITE_ROW)
            if (value.empty()) value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    // The statement goes first: sqlite3_close refuses a connection that still has one. After a
    // failed prepare the statement is null, which sqlite3_finalize accepts.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// A save whose rows all still read, one of them from a damaged page: only an integrity check sees it.
// (A cell pointer of a leaf page is changed; the scan then reads a cell from the wrong place.)
std::string DamageOnlyTheCheckSees(const fs::path& file) {
    {
        auto store = SqliteStore::Open(file);
        for (int i = 0; i < 500; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'x'));
    }
    const std::string whole = ReadBytes(file);
    constexpr std::size_t kPage = 4096;
    constexpr char kLeafOfAKeyTable = 0x0a;  // WITHOUT ROWID rows live in index-shaped pages
    // Starts at the second page, since the first one opens with the database header and its page
    // type is not at offset 0. A partial page at the end is left out.
    for (std::size_t page = kPage; page + kPage <= whole.size(); page += kPage) {
        if (whole[page] != kLeafOfAKeyTable) continue;
        // Each try starts from the sound bytes, so the file never differs from them in more than
        // one byte.
        std::string damaged = whole;
        // A leaf page has an 8-byte header, then its cell pointers of two bytes each, high byte
        // first. This flips bits in the high byte of the first pointer; XOR with a nonzero value
        // cannot leave it unchanged.
        damaged[page + 8] ^= 0x55;
        WriteBytes(file, damaged);
        int scan = 0;
        int check = 0;
        FirstValue(file, "SELECT key FROM kv", scan);
        // Both must hold: the scan ends normally, and the check says something other than ok. If
        // not, the next leaf page is tried and its write replaces this one.
        if (scan == SQLITE_DONE && FirstValue(file, "PRAGMA quick_check", check) != "ok") return damaged;
    }
    // Marks the test as failed but lets it go on; the fatal FAIL() cannot be used in a function
    // that returns a value.
    ADD_FAILURE() << "no page of the save could be damaged so that only the integrity check notices";
    return whole;
}

std::string DatabaseWith(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // Closed before the read, so the bytes returned are those of a finished database.
    sqlite3_close(db);
    return ReadBytes(file);
}

// Sound databases, but not saves of this game.
std::string OtherProgram(const fs::path& file) {
    return DatabaseWith(file, "CREATE TABLE settings(name, value); INSERT INTO settings VALUES('a', 1);");
}
// The table has the name the save uses but other columns, so finding a table called kv is not
// enough to accept a file.
std::string SaveTableOfAnotherShape(const fs::path& file) {
    return DatabaseWith(file, "CREATE TABLE kv(a, b); INSERT INTO kv VALUES(1, 2);");
}

class DamagedSave : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedSave, IsKeptAsideAndAFreshSaveWorks) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    const std::string original = GetParam().make(file);
    // Starts after the damage is made: some makers open a store themselves, and just one line is
    // expected from the open below.
    LogCapture log;

    auto store = SqliteStore::Open(file);

    ASSERT_NE(store, nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(file.string() + " cannot be used"), std::string::npos)
        << log.Lines()[0].text;
    const auto names = Entries(dir.Path());
    // Journals kept beside the damaged save share its prefix, so they are skipped to find the
    // database file itself.
    const auto aside = std::find_if(names.begin(), names.end(), [](const fs::path& n) {
        return n.string().starts_with("save.db.damaged-") && !n.string().ends_with("-wal") &&
               !n.string().ends_with("-shm");
    });
    ASSERT_NE(aside, names.end());
    // Compared inside EXPECT_TRUE so that a mismatch prints this message and not two binary files,
    // as EXPECT_EQ would.
    EXPECT_TRUE(ReadBytes(dir / aside->string()) == original) << "the kept file differs from the damaged one";
    EXPECT_NE(log.Lines()[0].text.find(aside->string()), std::string::npos);
    EXPECT_TRUE(Store::SetAsideAtStart()) << "the player is told";

    store->SetInt("a", 1);
    // Nothing called Commit, so the value can be found below only if closing the store writes what
    // is pending.
    store.reset();
    EXPECT_EQ(SqliteStore::Open(file)->GetInt("a", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedSave,
                         ::testing::Values(Damage{"RandomBytes", RandomBytes}, Damage{"Text", Text},
                                           Damage{"TruncatedSave", TruncatedSave},
                                           Damage{"DamageOnlyTheCheckSees", DamageOnlyTheCheckSees},
                                           Damage{"OtherProgram", OtherProgram},
                                           Damage{"SaveTableOfAnotherShape", SaveTableOfAnotherShape}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteStore, UnwritablePlaceFallsBackToMemoryWithOneError) {
    TempDir dir;
    // A regular file stands where the folder should be, so the path below it cannot be created by
    // any user, root included.
    WriteBytes(dir / "file", "not a folder");
    const fs::path file = dir / "file" / "save.db";
    LogCapture log;

    EXPECT_EQ(SqliteStore::Open(file), nullptr);
    auto store = Store::OpenFile(file);

    ASSERT_NE(store, nullptr);
    store->SetInt("a", 1);
    EXPECT_EQ(store->GetInt("a", 0), 1);
    // One line for each of the two opens above.
    EXPECT_EQ(log.Count("cannot be written"), 2);
    EXPECT_EQ(ReadBytes(dir / "file"), "not a folder");
}

TEST(SqliteStore, ReadOnlyFolderStartsFromTheSavedProgressWithoutTouchingIt) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    // Root is not held back by permission bits, so the read-only folder means something only to an
    // unprivileged user.
    RunUnprivileged(dir.Path(), [&] {
        {
            auto saved = SqliteStore::Open(file);
            ASSERT_NE(saved, nullptr);
            saved->SetInt("CurrentWorldID", 4);
            saved->SetString("Gold", "250");
        }
        const std::string before = ReadBytes(file);
        // Files in the folder can still be listed and opened, but none can be created, renamed or
        // removed.
        fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        LogCapture log;

        auto store = Store::OpenFile(file);
        store->SetInt("CurrentWorldID", 5);
        store->Commit();

        // Write permission comes back before the checks, and TempDir needs it to delete the
        // folder's contents.
        fs::permissions(dir.Path(), fs::perms::owner_all);
        EXPECT_TRUE(log.Contains("cannot be written (its folder cannot be written"));
        EXPECT_EQ(store->GetString("Gold", "0"), "250");
        // The run plays on with 5 in memory while the file keeps the 4 it was closed with.
        EXPECT_EQ(store->GetInt("CurrentWorldID", 0), 5);
        EXPECT_EQ(ReadBytes(file), before);
    });
}

// Lines that name the fault the player can act on, not what it led to further on.
TEST(SqliteStore, AnIoErrorAtOpenIsNamedAsSuchNotAsAReadOnlyDatabase) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    // The temporary store dies at the end of this statement, which closes the save with a=1 in it
    // before the fault is armed.
    SqliteStore::Open(file)->SetInt("a", 1);
    failingfiles::FailOpens(file, EIO);
    LogCapture log;

    auto store = Store::OpenFile(file);
    store->SetInt("a", 2);
    store->Commit();

    failingfiles::Disarm();
    EXPECT_EQ(store->GetInt("a", 0), 2);
    EXPECT_TRUE(log.Contains(file.string() + " cannot be written (it cannot be opened for writing: Input/output error)"))
        << log.Lines().front().text;
    // SQLite words a refused write as "attempt to write a readonly database", which would hide the
    // I/O error that came first.
    EXPECT_FALSE(log.Contains("readonly"));
}

TEST(SqliteStore, ReadOnlyFolderWithoutALockFileSaysTheFolderCannotBeWritten) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    RunUnprivileged(dir.Path(), [&] {
        SqliteStore::Open(file)->SetInt("a", 1);
        // Without the file, the lock has to be created anew, and a folder without write permission
        // refuses that.
        fs::remove(SaveLock::PathFor(file));
        fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        LogCapture log;

        auto store = Store::OpenFile(file);

        fs::permissions(dir.Path(), fs::perms::owner_all);
        EXPECT_EQ(store->GetInt("a", 0), 1);
        EXPECT_TRUE(log.Contains("its folder cannot be written, so its lock file cannot be made: Permission denied"))
            << log.Lines().front().text;
        // This would be the text for a lock file that is merely missing, which tells the player
        // nothing about the folder.
        EXPECT_FALSE(log.Contains("No such file"));
    });
}

TEST(SqliteStore, UnreadableFileIsKeptAsideAndAFreshSaveStarts) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    RunUnprivileged(dir.Path(), [&] {
        SqliteStore::Open(file)->SetInt("a", 1);
        // Takes away access to the content only. Renaming needs permission on the folder, which is
        // still writable, so the file can be moved aside unread.
        fs::permissions(file, fs::perms::none);
        LogCapture log;

        auto store = SqliteStore::Open(file);

        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_TRUE(log.Contains("cannot be used (it cannot be read"));
        const auto names = Entries(dir.Path());
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [](const fs::path& n) { return n.string().starts_with("save.db.damaged-"); }),
                  1);
    });
}

TEST(Store, SetAsideMovesTheSaveWithItsJournalsAndNeverOverwrites) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    LogCapture log;
    EXPECT_EQ(Store::SetAside(file), std::nullopt);  // nothing to keep: a first run
    EXPECT_TRUE(log.Lines().empty());

    WriteBytes(file, "first");
    // SQLite looks for the WAL under the database's name plus "-wal", so the companions must take
    // the new name along with the save.
    WriteBytes(dir / "save.db-wal", "journal");
    WriteBytes(dir / "save.db-shm", "index");
    WriteBytes(dir / "save.db.frames", "frames");
    const auto first = Store::SetAside(file);
    WriteBytes(file, "second");
    // Follows the first call at once, so the two names must differ even when hardly any time lies
    // between them.
    const auto second = Store::SetAside(file);

    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(first->filename().string().starts_with("save.db.old-"));
    EXPECT_EQ(ReadBytes(*first), "first");
    EXPECT_EQ(ReadBytes(first->string() + "-wal"), "journal");
    EXPECT_EQ(ReadBytes(first->string() + "-shm"), "index");
    EXPECT_EQ(ReadBytes(first->string() + ".frames"), "frames");
    EXPECT_EQ(ReadBytes(*second), "second");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(
        log.Has(LogLevel::Info, "Kept the previous save " + file.string() + " as " + first->string()));
}

// Starting over often must not fill the disk with old saves: the newest few are enough to go back to.
TEST(Store, NewGameKeepsOnlyTheNewestBackups) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    // Three more games than backups: the current save is not a backup, which leaves two old ones
    // that must be removed.
    const int games = Store::kNewGameBackups + 3;
    LogCapture log;
    for (int game = 1; game <= games; ++game) {
        auto store = Store::OpenFile(file, SaveLock::Take(file), true);
        ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
        EXPECT_FALSE(store->HasKey("game")) << "a new game starts empty";
        // Stamps the save with its game's number, so that each backup can be told apart later.
        store->SetInt("game", game);
    }

    std::vector<int> kept;
    for (const auto& name : Entries(dir.Path())) {
        if (!name.string().starts_with("save.db.old-")) continue;
        auto old = SqliteStore::Open(dir / name.string());
        kept.push_back(old->GetInt("game", 0));
    }
    // Entries come in the order of their names; sorting the numbers keeps the check independent of
    // how backups are named.
    std::sort(kept.begin(), kept.end());
    std::vector<int> newest;
    // With K backups allowed there are K+3 games: the last is the current save, so games 3 to K+2
    // should remain, K of them.
    for (int game = games - Store::kNewGameBackups; game < games; ++game) newest.push_back(game);
    EXPECT_EQ(kept, newest);
    EXPECT_EQ(SqliteStore::Open(file)->GetInt("game", 0), games);
    // The first game finds nothing to set aside, so K+2 saves are set aside and K kept: two
    // removals.
    EXPECT_EQ(log.Count("Removed the oldest kept save"), games - 1 - Store::kNewGameBackups);
}

TEST(Store, DefaultPathFollowsTheDataHomeAndCreatesTheFolder) {
    TempDir dir;
    const std::string home = (dir / "home").string();
    const std::string data = (dir / "data").string();
    struct Case {
        const char* xdg;  // nullptr: unset
        fs::path expected;
    };
    // Only an absolute XDG_DATA_HOME counts. Unset, empty and relative values all lead to
    // .local/share under HOME.
    const Case cases[] = {
        {data.c_str(), dir / "data" / "Game" / "save.db"},
        {nullptr, dir / "home" / ".local" / "share" / "Game" / "save.db"},
        {"", dir / "home" / ".local" / "share" / "Game" / "save.db"},
        {"relative/dir", dir / "home" / ".local" / "share" / "Game" / "save.db"},
    };
    ::setenv("HOME", home.c_str(), 1);
    for (const Case& c : cases) {
        if (c.xdg) {
            ::setenv("XDG_DATA_HOME", c.xdg, 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        EXPECT_EQ(Store::DefaultPath("Game"), c.expected) << (c.xdg ? c.xdg : "(unset)");
        // DefaultPath itself must have made the folder. The last three cases share one path, so
        // they also cover a folder that already exists.
        EXPECT_TRUE(fs::is_directory(c.expected.parent_path()));
    }
}

}  // namespace
