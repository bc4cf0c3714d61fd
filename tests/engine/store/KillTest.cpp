#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "tests/support/TempDir.h"
#include "engine/core/Log.h"
#include "engine/store/FrameJournal.h"
#include "engine/store/SqliteStore.h"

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

TEST(SqliteStore, KilledWriterLeavesAConsistentStoreWithEveryCommittedFrame) {
    TempDir dir;
    const auto file = dir / "save.db";
    std::mt19937 random(std::random_device{}());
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

}  // namespace
