/*
 * Feeds word lists to the command-line parser and checks both sides of its result: options present
 * for a usable line, or absent together with an exit code. Every parsed case goes through one
 * helper that builds an argument array the way a program receives it, while the seed parser and
 * the check for outputs over the save are also called directly. Refusals and accepted limits are
 * tested in pairs, so moving a bound means changing both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Screenshots.h"
#include "tests/support/TempDir.h"

namespace {

// Takes the words by value because argv needs writable characters. The pointers reach into this
// local copy and are valid only until the function returns.
ParsedCommandLine Parse(std::vector<std::string> words) {
    // The program name must go in before the pointers are gathered: inserting shifts the strings,
    // and a pointer taken earlier could then show another word or freed memory.
    words.insert(words.begin(), "game");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, ReadsEveryOption) {
    const ParsedCommandLine parsed =
        Parse({"--headless", "--seconds", "90", "--autoplay", "--screenshot", "shot.png", "--at", "12.5", "--save",
               "my.db", "--seed", "42", "--new-game", "--report", "--data", ".", "--ad-seconds", "2.5"});
    ASSERT_TRUE(parsed.options);
    const CommandLine& o = *parsed.options;
    EXPECT_TRUE(o.headless && o.autoplay && o.newGame && o.report);
    EXPECT_EQ(o.seconds, 90.0);
    ASSERT_EQ(o.screenshots.size(), 1u);
    EXPECT_EQ(o.screenshots[0].file, "shot.png");
    EXPECT_DOUBLE_EQ(o.screenshots[0].at, 12.5);
    EXPECT_EQ(o.save, "my.db");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.data, ".");
    EXPECT_EQ(o.adSeconds, 2.5);
}

TEST(CommandLineTest, ScreenshotPairsRepeatInOrder) {
    // The later time comes first on purpose: a parser that sorted by time, or paired a time with
    // the wrong file, would fail here.
    const ParsedCommandLine parsed =
        Parse({"--screenshot", "a.png", "--at", "3", "--screenshot", "b.png", "--at", "1"});
    ASSERT_TRUE(parsed.options);
    const auto& shots = parsed.options->screenshots;
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].file, "a.png");
    EXPECT_DOUBLE_EQ(shots[0].at, 3);
    EXPECT_EQ(shots[1].file, "b.png");
    EXPECT_DOUBLE_EQ(shots[1].at, 1);
}

TEST(CommandLineTest, DefaultsLeaveTheChoicesToTheProgram) {
    // No words at all is valid input, so options must still be present.
    const ParsedCommandLine parsed = Parse({});
    ASSERT_TRUE(parsed.options);
    EXPECT_FALSE(parsed.options->headless);
    EXPECT_FALSE(parsed.options->seconds);
    EXPECT_FALSE(parsed.options->seed);
    EXPECT_TRUE(parsed.options->save.empty());
    EXPECT_FALSE(parsed.options->adSeconds);
}

TEST(CommandLineTest, BadInputStopsWithAnErrorCode) {
    // Some rows fail by their combination, not by a bad word: a time with no picture before it,
    // two pictures sharing one time, a series without its interval. The last row asks for 1000 /
    // 0.01 = 100,000 pictures.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"--seconds", "-1"}, {"--seconds", "soon"}, {"--ad-seconds", "-2"}, {"--seed", "x"},
             {"--data", "/no/such/folder"}, {"--bogus"}, {"--at", "2"},
             {"--screenshot", "a.png", "--screenshot", "b.png", "--at", "1"}, {"--shots", "dir"}, {"--every", "0"},
             // Numbers no loop could count to: each would run for ever, or overflow a count of frames.
             {"--seconds", "nan"}, {"--seconds", "inf"}, {"--seconds", "1e19"}, {"--seconds", "1e308"},
             {"--seconds", "10000001"}, {"--ad-seconds", "nan"}, {"--screenshot", "a.png", "--at", "nan"},
             {"--screenshot", "a.png", "--at", "1e300"}, {"--shots", "dir", "--every", "1e-300"},
             {"--shots", "dir", "--every", "0.01", "--seconds", "1000"}}) {
        const ParsedCommandLine parsed = Parse(words);
        // The message names only the option, and seven rows start with --seconds, so a failure
        // there does not tell which row it was.
        EXPECT_FALSE(parsed.options) << words[0];
        EXPECT_NE(parsed.exitCode, 0) << words[0];
    }
}

// A command line that would harm the save: no save at all, a save no later run finds, or an output
// written over the save or one of its files.
TEST(CommandLineTest, PathsThatWouldHarmTheSaveAreRefused) {
    const TempDir dir;
    // The link leads back to the same folder, so link/s.db.lock and s.db.lock are one file under
    // two spellings. Comparing the paths as text would miss that.
    std::filesystem::create_directory_symlink(dir.Path(), dir / "link");
    const std::string save = (dir / "s.db").string();
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"--screenshot", (dir / "link" / "s.db.lock").string(), "--save", save},
             {"--save", ""},
             {"--save", "/no/such/folder/s.db"},
             {"--screenshot", "s.db", "--at", "1", "--save", "s.db"},
             {"--record", "s.db-wal", "--save", "s.db"},
             {"--shots", "s.db.frames", "--every", "1", "--save", "s.db"},
             {"--screenshot", "a.png", "--screenshot", "s.db-shm", "--save", "s.db"},
             {"--balance", "--out", "s.db", "--save", "s.db"}}) {
        const ParsedCommandLine parsed = Parse(words);
        EXPECT_FALSE(parsed.options) << testing::PrintToString(words);
        EXPECT_NE(parsed.exitCode, 0) << testing::PrintToString(words);
    }
    // A name that merely begins with the save's name is accepted, so the check cannot be a plain
    // prefix match. A single picture without a time is accepted too.
    const ParsedCommandLine beside = Parse({"--screenshot", "s.db.png", "--record", "s.rec", "--save", "s.db"});
    ASSERT_TRUE(beside.options);
    // These options carry no save path, so the caller passes the one in use. The answer is the
    // offending option with its path, or empty text when nothing collides.
    CommandLine defaultSave;
    defaultSave.recording.record = "/data/game/save.db";
    EXPECT_EQ(OutputOverTheSave(defaultSave, "/data/game/save.db"), "--record /data/game/save.db");
    EXPECT_EQ(OutputOverTheSave(*beside.options, "s.db"), "");
}

TEST(CommandLineTest, NumbersUpToTheirBoundsAreTaken) {
    // The limits themselves are allowed. One picture every 1000 seconds over 1e7 seconds makes
    // 10,000, so this line also sits exactly on the limit for pictures.
    const ParsedCommandLine parsed = Parse({"--seconds", "1e7", "--ad-seconds", "0", "--screenshot", "a.png", "--at",
                                            "10000000", "--shots", "dir", "--every", "1000"});
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->seconds, 1e7);
    EXPECT_EQ(parsed.options->every, 1000);
}

// The counts of a run are bounded at 10,000: a seed range and a series of pictures one past it are
// refused, the same at it taken (the series counted as AddShotSeries makes it).
TEST(CommandLineTest, TenThousandSeedsOrPicturesAreTheMost) {
    struct Case {
        std::vector<std::string> words;
        bool taken;
    };
    // The third range holds 4294967295 - 4294957296 + 1 = 10,000 seeds and ends at the largest
    // 32-bit value, so its size must be worked out without wrapping.
    const Case cases[] = {
        {{"--balance", "--out", "dir", "--seeds", "1..10000"}, true},
        {{"--balance", "--out", "dir", "--seeds", "1..10001"}, false},
        {{"--balance", "--out", "dir", "--seeds", "4294957296..4294967295"}, true},
        {{"--shots", "dir", "--every", "1", "--seconds", "10000"}, true},
        {{"--shots", "dir", "--every", "1", "--seconds", "10001"}, false},
    };
    for (const Case& c : cases) {
        ParsedCommandLine parsed = Parse(c.words);
        EXPECT_EQ(parsed.options.has_value(), c.taken) << c.words.back();
        if (!parsed.options) continue;
        // Parsing alone does not put the series among the screenshots; this call does. 10,000
        // seconds at one a second must give 10,000 pictures, not 10,001, so the series cannot
        // include both second 0 and the last second.
        AddShotSeries(*parsed.options);
        const size_t count = parsed.options->balance ? parsed.options->seeds.size() : parsed.options->screenshots.size();
        EXPECT_EQ(count, 10000u) << c.words.back();
    }
}

TEST(CommandLineTest, HelpStopsWithSuccess) {
    // Absent options mean "stop", not "failed": only the exit code tells help from an error.
    const ParsedCommandLine parsed = Parse({"--help"});
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.exitCode, 0);
}

}  // namespace

TEST(CommandLineTest, SeedsOfTheBalanceAsARangeOrAList) {
    struct Case {
        const char* text;
        std::vector<std::uint32_t> seeds;
    };
    // Ranges include both ends, and lists keep their order. At 4294967295 a 32-bit counter tested
    // with <= would wrap to 0 and never finish. An empty result means the text was refused: one
    // bad item, as in "a,2", discards the whole list.
    for (const Case& c : std::vector<Case>{{"1..4", {1, 2, 3, 4}},
                                           {"7..7", {7}},
                                           {"4294967295..4294967295", {4294967295u}},
                                           {"4294967294..4294967295", {4294967294u, 4294967295u}},
                                           {"3,9,2", {3, 9, 2}},
                                           {"5", {5}},
                                           {"4..1", {}},
                                           {"1..", {}},
                                           {"a,2", {}},
                                           {"1,,2", {}},
                                           {"-3", {}},
                                           {"", {}}})
        EXPECT_EQ(ParseSeeds(c.text), c.seeds) << c.text;
}

TEST(CommandLineTest, BalanceNeedsAnOutputFolderAndGoodSeeds) {
    const ParsedCommandLine parsed = Parse({"--balance", "--seeds", "2..3", "--out", "dir", "--seconds", "60"});
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->seeds, (std::vector<std::uint32_t>{2, 3}));
    EXPECT_EQ(parsed.options->out, "dir");
    // Each of these two lines has a single fault, the missing folder or the unreadable seeds, so
    // neither refusal can hide behind the other.
    EXPECT_FALSE(Parse({"--balance", "--seeds", "2..3"}).options);
    EXPECT_FALSE(Parse({"--balance", "--seeds", "x", "--out", "dir"}).options);
}
