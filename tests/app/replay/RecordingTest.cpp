#include <gtest/gtest.h>

#include <string>

#include "app/replay/Recording.h"

namespace {

using replay::ReadRecording;
using replay::RecordingStart;

const RecordingStart kStart{"0123456789abcdef", 42, 5.0f, {{"Count", 3}, {"Gold", std::string("1.5e3 \"with\" spaces")}, {"Rate", 0.1f}}};

// What the recorder writes is what the replay reads: the start, runs of plain frames and every line
// a frame can have.
TEST(RecordingTest, ReadsBackTheStartTheFramesAndWhatCameWithThem) {
    const std::string text = replay::WriteStart(kStart) +
                             "f 0.016666668 x3\n"
                             "f 0.0171\ns 375 667\nv hidden\nv shown\np 10.5 20\nr 10.5 20.25\n"
                             "a shown rewarded\na closed interstitial\na withdrawn rewarded\nc 1 00000000000000ff\n"
                             "end\n";
    const auto read = ReadRecording(text);
    ASSERT_TRUE(read.recording) << read.problem;
    const replay::Recording& r = *read.recording;
    EXPECT_EQ(r.start.data, kStart.data);
    EXPECT_EQ(r.start.seed, 42u);
    EXPECT_EQ(r.start.adSeconds, 5.0f);
    EXPECT_EQ(r.start.save, kStart.save);
    ASSERT_EQ(r.frameCount, 4);
    ASSERT_EQ(r.frames.size(), 2u);  // the run is one entry
    EXPECT_EQ(r.frames[0].seconds, 0.016666668f);
    EXPECT_EQ(r.frames[0].repeat, 3);
    EXPECT_EQ(r.frames[0].pointerCount, 0u);
    const replay::RecordedFrame& last = r.frames[1];
    EXPECT_EQ(last.seconds, 0.0171f);
    EXPECT_EQ(last.screenWidth, 375);
    EXPECT_EQ(last.visibilityChanges, 2);
    ASSERT_EQ(r.PointersOf(last).size(), 2u);
    EXPECT_EQ(r.PointersOf(last)[1].phase, engine::PointerPhase::Release);
    EXPECT_EQ(r.PointersOf(last)[1].points.y, 20.25f);
    ASSERT_EQ(r.AdsOf(last).size(), 3u);
    EXPECT_EQ(r.AdsOf(last)[1], (replay::AdRecord{engine::AdEvent::Closed, engine::AdFormat::Interstitial}));
    EXPECT_EQ(r.AdsOf(last)[2], (replay::AdRecord{engine::AdEvent::Withdrawn, engine::AdFormat::Rewarded}));
    EXPECT_FALSE(r.start.placementAds);
    EXPECT_EQ(last.checkedSecond, 1);
    EXPECT_EQ(last.checksum, 0xffu);
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.cutLines, 0);
}

TEST(RecordingTest, ASessionOnTheAdPlacementApiSaysSo) {
    RecordingStart start = kStart;
    start.placementAds = true;
    const auto read = ReadRecording(replay::WriteStart(start) + "f 0.02\nend\n");
    ASSERT_TRUE(read.recording) << read.problem;
    EXPECT_TRUE(read.recording->start.placementAds);
    EXPECT_FALSE(ReadRecording(replay::WriteStart(kStart) + "f 0.02\n").recording->start.placementAds);
}

// A recording cut by a killed process ends at its last whole frame: a torn line of a frame takes the
// frame with it, a torn frame line only itself.
TEST(RecordingTest, ACutRecordingEndsAtItsLastWholeFrame) {
    struct Case {
        const char* tail;
        long long frames;
    };
    const Case cases[] = {
        {"f 0.02\np 1 2\nr 1", 1},   // the second frame lost its release
        {"f 0.02\np 1 2\nf 0.0", 2},  // the third frame's own line is torn
        {"f 0.02\np 1 2\n", 2},       // cut between two writes: nothing torn
        {"f 0.02 x3\np 1", 3},        // the last frame of a run lost its press: the run keeps the others
    };
    for (const Case& c : cases) {
        const auto read = ReadRecording(replay::WriteStart(kStart) + "f 0.01\n" + c.tail);
        ASSERT_TRUE(read.recording) << c.tail << ": " << read.problem;
        EXPECT_EQ(read.recording->frameCount, c.frames) << c.tail;
        long long entries = 0;
        for (const replay::RecordedFrame& frame : read.recording->frames) entries += frame.repeat;
        EXPECT_EQ(entries, c.frames) << c.tail;
        EXPECT_FALSE(read.recording->ended);
        EXPECT_EQ(read.recording->cutLines, c.tail[std::char_traits<char>::length(c.tail) - 1] == '\n' ? 0 : 1);
    }
}

// A damaged or foreign file is refused with the line and what is wrong with it.
TEST(RecordingTest, AFileThatIsNotAWholeRecordingSaysWhichLineIsWrong) {
    const std::string start = replay::WriteStart({});
    struct Case {
        std::string text;
        const char* problem;
    };
    const Case cases[] = {
        {"", "not a recording"},
        {"PNG\n", "line 1: not a recording"},
        {"tentacle-hole-recording 1\n", "format 1; this game reads format 3"},
        {"tentacle-hole-recording 3\nseed -4\nframes\n", "line 2: the seed"},
        {"tentacle-hole-recording 3\nsave 2\ni Level 3\n", "the save ends early"},
        {"tentacle-hole-recording 3\ncolour red\nframes\n", "unknown line \"colour red\""},
        {"tentacle-hole-recording 3\nseed 3\n", "no \"frames\" line"},
        {start + "p 1 2\n", "before the first frame"},
        {start + "f 0.01\np 1\n", "x and y"},
        {start + "f 0.01 x0\n", "xN, N at least 1"},
        {start + "f 0.01\na played rewarded\n", "an ad line"},
        {start + "f 0.01\nc 1 xyz\n", "16 hex digits"},
        {start + "end\nf 0.01\n", "after \"end\""},
        // numbers out of bounds, so none reaches the game as a time, a size or a count it cannot hold
        {"tentacle-hole-recording 3\nad-seconds nan\nframes\n", "ad-seconds is not a time"},
        {"tentacle-hole-recording 3\nad-seconds inf\nframes\n", "ad-seconds is not a time"},
        {"tentacle-hole-recording 3\ncut 0\nframes\n", "cut is not a time"},
        {"tentacle-hole-recording 3\ncut nan\nframes\n", "cut is not a time"},
        {start + "f inf\n", "a frame needs its time"},
        {start + "f 3e38\n", "a frame needs its time"},
        {start + "f nan\n", "a frame needs its time"},
        {start + "f 0.016 x1000000000000\n", "more than 10000000000 frames"},
        {start + "f 1 x20000000\n", "more than 10000000 seconds of frames"},
        {start + "f 0 x99999999999\n", "more than 10000000000 frames"},
        {start + "f 0 x9000000000\nf 0 x9000000000\n", "line 8: more than 10000000000 frames"},
        {start + "f 0.01\ns 100000 100\n", "a screen needs"},
        {start + "f 0.01\np nan 2\n", "x and y"},
        // bytes that are not text are shown escaped, never raw
        {"\x89PNG\r\n\x1a\n", "not a recording"},
        {start + "f 0.01\nq\x1b[2J\xff\n", "unknown line \"q\\x1b[2J\\xff\""},
    };
    for (const Case& c : cases) {
        const auto read = ReadRecording(c.text);
        EXPECT_FALSE(read.recording) << c.text;
        EXPECT_NE(read.problem.find(c.problem), std::string::npos) << c.text << " -> " << read.problem;
        for (const char byte : read.problem) EXPECT_TRUE(byte >= 0x20 && byte < 0x7f) << read.problem;
    }
}

// A run of frames costs one entry however long it is; a line after it takes the run's last frame.
TEST(RecordingTest, ARunOfFramesIsOneEntryUntilALineComesWithItsLastFrame) {
    const std::string start = replay::WriteStart({});
    const auto runs = ReadRecording(start + "f 0.016 x10000000\nf 0.02 x3\np 1 2\nc 1 0000000000000001\n");
    ASSERT_TRUE(runs.recording) << runs.problem;
    const replay::Recording& r = *runs.recording;
    EXPECT_EQ(r.frameCount, 10000003);
    ASSERT_EQ(r.frames.size(), 3u);
    EXPECT_EQ(r.frames[0].repeat, 10000000);
    EXPECT_EQ(r.frames[1].repeat, 2);
    EXPECT_EQ(r.frames[1].pointerCount, 0u);
    EXPECT_EQ(r.frames[2].repeat, 1);
    EXPECT_EQ(r.frames[2].seconds, 0.02f);
    EXPECT_EQ(r.PointersOf(r.frames[2]).size(), 1u);
    EXPECT_EQ(r.frames[2].checkedSecond, 1);
}

}  // namespace
