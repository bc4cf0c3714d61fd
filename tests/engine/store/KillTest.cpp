#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>

#include "tests/support/TempDir.h"
#include "engine/core/Log.h"
#include "engine/store/FrameJournal.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/Store.h"
#include "tests/engine/store/KillingVfs.h"

using namespace engine;

namespace {

// The child writes frames until it is killed; after each Commit it reports the frame's number. The
// padding makes records of up to 5 KB, so the journal is folded every few dozen frames and kills land
// both between folds (frames only in the journal) and inside them.
[[noreturn]] void WriteFramesForever(const std::filesystem::path& file, int report) {
    auto store = SqliteStore::Open(file);
    if (!store) ::_exit(2);
    for (int frame = store->GetInt("counter", 0) + 1;; ++frame) {
        store->SetInt("counter", frame);
        store->SetString("mirror", std::to_string(frame));
        store->SetString(
            "padding", std::string(static_cast<std::size_t>(frame % 5000), 'p'));  // grows and shrinks pages
        store->Commit();
        if (::write(report, &frame, sizeof frame) != sizeof frame) ::_exit(3);
    }
}

bool ReadFrame(int fd, int& frame) { return ::read(fd, &frame, sizeof frame) == sizeof frame; }

// The kill points are random; KILL_TEST_SEED replays the ones a failure names.
unsigned KillSeed() {
    if (const char* text = std::getenv("KILL_TEST_SEED")) return static_cast<unsigned>(std::strtoul(text, nullptr, 10));
    return std::random_device{}();
}

TEST(SqliteStore, KilledWriterLeavesAConsistentStoreWithEveryCommittedFrame) {
    TempDir dir;
    const auto file = dir / "save.db";
    const unsigned seed = KillSeed();
    SCOPED_TRACE("kill points of seed " + std::to_string(seed) + "; replay with KILL_TEST_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    int killedWithFramesInTheJournal = 0;
    for (int round = 0; round < 6; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            WriteFramesForever(file, fds[1]);
        }
        ::close(fds[1]);
        // Kill after a random number of frames, wherever the child is by then.
        int committed = 0;
        const int frames = std::uniform_int_distribution<int>(1, 3000)(random);
        for (int i = 0; i < frames && ReadFrame(fds[0], committed); ++i) {
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        for (int frame = 0; ReadFrame(fds[0], frame);) committed = frame;
        ::close(fds[0]);
        std::error_code ec;
        if (std::filesystem::file_size(FrameJournal::PathFor(file), ec) > 0 && !ec) ++killedWithFramesInTheJournal;

        LogCapture log;
        auto store = SqliteStore::Open(file);
        ASSERT_NE(store, nullptr);
        // A frame cut short by the kill is worth an info line; nothing is damaged.
        for (const auto& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
        const int counter = store->GetInt("counter", -1);
        EXPECT_GE(counter, committed);
        EXPECT_LE(counter, committed + 1);  // at most the frame under way is lost or kept
        EXPECT_EQ(store->GetString("mirror", ""), std::to_string(counter));
        EXPECT_EQ(store->GetString("padding", "").size(), static_cast<std::size_t>(counter % 5000));
    }
    EXPECT_GT(killedWithFramesInTheJournal, 0);
}

// The save's files of `from`, copied into `to`: a fresh start from the same state for every kill.
void CopySave(const std::filesystem::path& from, const std::filesystem::path& to) {
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("save.db") && !name.ends_with(".lock")) std::filesystem::copy_file(entry.path(), to / name);
    }
}

void Frame(SqliteStore& store, int counter, std::size_t padding = 0) {
    store.SetInt("counter", counter);
    store.SetString("padding", std::string(padding, 'p'));
    store.Commit();
}

struct Moment {
    const char* name;
    void (*prepare)(const std::filesystem::path& file);  // the save as the killed run finds it
    void (*run)(const std::filesystem::path& file, int step);  // arms the kill at the moment
    int lowest;   // counters the save may hold afterwards: the frame under way may be lost
    int highest;
};

// A closed save whose counter is 3.
void ClosedAtThree(const std::filesystem::path& file) {
    auto store = SqliteStore::Open(file);
    for (int frame = 1; frame <= 3; ++frame) Frame(*store, frame);
}

// The same with frames 4 to 6 in the journal only: a run that died between two folds.
void DiedWithFramesInTheJournal(const std::filesystem::path& file) {
    ClosedAtThree(file);
    const pid_t child = ::fork();
    if (child == 0) {
        auto store = SqliteStore::Open(file);
        for (int frame = 4; frame <= 6; ++frame) Frame(*store, frame);
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
}

const Moment kMoments[] = {
    // Frame 4 fills the journal past its fold size, so frame 5's commit is a fold.
    {"AtTheFold", ClosedAtThree,
     [](const std::filesystem::path& file, int step) {
         auto store = SqliteStore::Open(file);
         Frame(*store, 4, 70'000);
         killingvfs::Arm(step);
         Frame(*store, 5, 70'000);
         ::_exit(0);
     },
     4, 5},
    {"AtClose", ClosedAtThree,
     [](const std::filesystem::path& file, int step) {
         auto store = SqliteStore::Open(file);
         for (int frame = 4; frame <= 6; ++frame) Frame(*store, frame);
         killingvfs::Arm(step);
         store.reset();
         ::_exit(0);
     },
     6, 6},
    {"DuringTheReplayOfAnOpen", DiedWithFramesInTheJournal,
     [](const std::filesystem::path& file, int step) {
         killingvfs::Arm(step);
         SqliteStore::Open(file).reset();
         ::_exit(0);
     },
     6, 6},
};

class KilledAt : public ::testing::TestWithParam<Moment> {};

// Kills the run after each write, sync and truncate of the moment in turn, until one run gets
// through it; after every kill the save opens clean with at most the frame under way lost.
TEST_P(KilledAt, EveryStepOfTheMomentLosesAtMostTheFrameUnderWay) {
    const Moment& moment = GetParam();
    TempDir prepared;
    moment.prepare(prepared / "save.db");
    int kills = 0;
    for (int step = 1;; ++step) {
        ASSERT_LT(step, 1000) << "the moment never ends";
        TempDir dir;
        CopySave(prepared.Path(), dir.Path());
        const auto file = dir / "save.db";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            killingvfs::Install();
            moment.run(file, step);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0);
            break;  // the moment had fewer steps than this
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        ++kills;

        LogCapture log;
        auto store = SqliteStore::Open(file);
        ASSERT_NE(store, nullptr) << "after the kill at step " << step;
        for (const auto& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info) << "step " << step << ": " << line.text;
        const int counter = store->GetInt("counter", -1);
        EXPECT_GE(counter, moment.lowest) << "step " << step;
        EXPECT_LE(counter, moment.highest) << "step " << step;
        EXPECT_EQ(store->GetString("padding", "x").size(), counter >= 4 && moment.lowest == 4 ? 70'000u : 0u)
            << "step " << step;
    }
    EXPECT_GT(kills, 2) << "the moment wrote almost nothing: the kills missed it";
}

// Every file of the folder whose name starts with `prefix`.
std::vector<std::string> Named(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix)) names.push_back(entry.path().filename().string());
    return names;
}

// A kill at any step of a new game's set-aside leaves the old game whole somewhere: still in place,
// or kept aside as one file, with nothing of it in a journal that could be parted from it.
TEST(NewGame, KilledDuringTheSetAsideNeverPartsTheOldSaveFromItsJournal) {
    TempDir prepared;
    DiedWithFramesInTheJournal(prepared / "save.db");  // counter 6, frames 4 to 6 in the journal only
    int kills = 0;
    for (int step = 1;; ++step) {
        ASSERT_LT(step, 1000) << "the set-aside never ends";
        TempDir dir;
        CopySave(prepared.Path(), dir.Path());
        const auto file = dir / "save.db";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            killingvfs::Install();
            killingvfs::Arm(step);
            Store::OpenFile(file, Store::TakeLock(file), true).reset();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const bool finished = WIFEXITED(status);
        ASSERT_TRUE(finished || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) << status;
        kills += !finished;

        const auto old = Named(dir.Path(), "save.db.old-");
        EXPECT_TRUE(Named(dir.Path(), "save.db.frames.orphan-").empty()) << "step " << step;
        if (old.empty()) {
            ASSERT_FALSE(finished) << "the new game kept nothing of the old one";
            EXPECT_EQ(SqliteStore::Open(file)->GetInt("counter", -1), 6) << "step " << step;
            continue;
        }
        ASSERT_EQ(old.size(), 1u) << "step " << step << ": the old save was split into " << old.size() << " files";
        EXPECT_EQ(SqliteStore::Open(dir / old[0])->GetInt("counter", -1), 6) << "step " << step;
        EXPECT_FALSE(SqliteStore::Open(file)->HasKey("counter")) << "step " << step;
        if (finished) break;
    }
    EXPECT_GT(kills, 2) << "the set-aside wrote almost nothing: the kills missed it";
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledAt, ::testing::ValuesIn(kMoments),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
