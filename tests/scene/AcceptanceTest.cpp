// Long runs on the shipped assets: an hour of play with eighteen tentacles, and twenty changes of
// world, must not pile up nodes. The counts are printed for the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "framework/bus/Send.h"
#include "model/WorldMgr.h"
#include "scene/SceneReport.h"
#include "scene/SceneStats.h"
#include "scene/WorldView.h"
#include "scene/WorldViewMgr.h"
#include "tests/support/GameHarness.h"

namespace {

struct Counts {
    int live, pooled;
};

Counts Measure(GameHarness& game) { return {CountNodes(game.Scene()) - CountPooledNodes(), CountPooledNodes()}; }

}  // namespace

// The scenery beside the road changes with every strip (a grass strip holds 18 plants, a city strip
// four buildings), and each template's pool keeps its highest demand so far, which rises now and then
// with a rare run of equal draws (four strips of ice, seven vehicles of one kind twice over). So the
// counts wander and creep by a share; a leak grows with the time played, without bound.
TEST(WorldAcceptance, AnHourWithEighteenTentaclesKeepsTheNodeCountsBounded) {
    GameHarness game;
    game.Step();
    for (int i = 0; i < 18; ++i) Send::SendMsg(SendType::FloorUnlock);
    std::vector<Counts> minutes;
    std::vector<int> objects;
    for (int minute = 1; minute <= 60; ++minute) {
        game.RunSeconds(60);
        minutes.push_back(Measure(game));
        objects.push_back(WorldViewMgr::Instance().currentWorldView->LiveObjectCount());
    }
    const Counts ten = minutes[9], sixty = minutes[59];
    std::printf("nodes live/pooled: 10 min %d/%d, 60 min %d/%d; catches %lld, struggles %lld, fled %lld\n",
                ten.live, ten.pooled, sixty.live, sixty.pooled, SceneStats::Get().catches,
                SceneStats::Get().struggles, SceneStats::Get().fled);
    const auto peakLive = [&](int from, int to) {
        int peak = 0;
        for (int m = from; m < to; ++m) peak = std::max(peak, minutes[static_cast<std::size_t>(m)].live);
        return peak;
    };
    EXPECT_LE(peakLive(50, 60), peakLive(0, 10) * 3 / 2);
    EXPECT_LE(sixty.live + sixty.pooled, (ten.live + ten.pooled) * 2);
    EXPECT_LE(*std::max_element(objects.begin(), objects.end()), 80);
    EXPECT_GT(SceneStats::Get().catches, 1500);  // it keeps catching all along
}

// Rare objects (the upper levels) are first drawn only after a dozen entries or so, and each leaves
// its spares in the pool: over forty entries that and the random populations alone make a trend of
// -3 to +11 per entry whatever the seed. Over a hundred and twenty it stays within +-2, unless a leak.
TEST(WorldAcceptance, GoingBackAndForthBetweenTwoWorldsShowsNoGrowth) {
    GameHarness game;
    game.Step();
    for (int i = 0; i < 6; ++i) Send::SendMsg(SendType::FloorUnlock);
    std::vector<int> totals;
    for (int entry = 0; entry < 120; ++entry) {
        WorldMgr::Instance().ChangeWorld(entry % 2 == 0 ? 2 : 1);
        if (entry < 2) Send::SendMsg(SendType::FloorUnlock);  // world 2 gets a tentacle too
        game.RunSeconds(10);
        totals.push_back(CountNodes(game.Scene()));
    }
    const auto mean = [](auto from, auto to) {
        return std::accumulate(from, to, 0.0) / static_cast<double>(to - from);
    };
    // The first visits fill the pools with the two worlds' templates (two spares each are kept at every
    // change): the comparison starts once the rarer variants have been drawn too.
    constexpr int kWarmUp = 10;
    const double first = mean(totals.begin() + kWarmUp, totals.begin() + kWarmUp + 5);
    const double last = mean(totals.end() - 5, totals.end());
    // The least-squares slope per entry after that: over this many entries the random populations move
    // it by a node or two; a hole and tentacles kept on every entry would add well over a hundred.
    const std::vector<int> warm(totals.begin() + kWarmUp, totals.end());
    const double n = static_cast<double>(warm.size()), xMean = (n - 1) / 2, yMean = mean(warm.begin(), warm.end());
    double num = 0, den = 0;
    for (std::size_t i = 0; i < warm.size(); ++i) {
        num += (static_cast<double>(i) - xMean) * (warm[i] - yMean);
        den += (static_cast<double>(i) - xMean) * (static_cast<double>(i) - xMean);
    }
    const double slope = num / den;
    std::printf("nodes (live + pooled): entries 11 to 15 %.0f, the last five %.0f, "
                "trend %.1f per entry\n",
                first, last, slope);
    EXPECT_LE(last, first * 1.25);  // the populations are random: a fifth either way is noise
    EXPECT_LT(slope, 10.0);
}
