// A session on the ad placement API replays: the recorded events of each frame, played back by the
// replay's network, give the ad manager the same calls and the same answers to "is an ad loaded" as
// the API's callbacks gave it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ads/vexa/PlacementAdNetwork.h"
#include "app/replay/RecordedAdNetwork.h"

namespace {

using engine::AdFormat;

class NoApi final : public Vexa::PlacementApi {
public:
    void AdBreak(int breakId, BreakType, std::string_view) override { last = breakId; }
    void ShowAd(int) override {}
    int last = 0;
};

// What the game sees of a network: the listener's calls and, after each frame, what is loaded.
class Seen final : public engine::AdNetworkListener, public engine::AdNetworkObserver {
public:
    void OnInterstitialClosed() override { lines.push_back("interstitial closed"); }
    void OnRewardedClosed() override { lines.push_back("rewarded closed"); }
    void OnRewardEarned() override { lines.push_back("reward"); }
    void OnRewardedFailedToShow() override { lines.push_back("rewarded failed"); }
    void OnAdEvent(engine::AdEvent event, AdFormat format) override { frameEvents.push_back({event, format}); }
    void Loaded(const engine::AdNetwork& network) {
        lines.push_back(fmt::format("loaded {0} {1}", network.IsLoaded(AdFormat::Rewarded), network.IsLoaded(AdFormat::Interstitial)));
    }
    std::vector<std::string> lines;
    std::vector<replay::AdRecord> frameEvents;
};

// One frame of play: the game's show requests, then the API's callbacks that came before the next frame.
struct Frame {
    std::vector<AdFormat> shows;
    std::function<void(Vexa::PlacementAdNetwork&, int lastBreak)> callbacks;
};

TEST(RecordedAdNetworkTest, TheRecordedEventsGiveTheGameWhatTheApiGaveIt) {
    using Net = Vexa::PlacementAdNetwork;
    const std::vector<Frame> play = {
        {{}, [](Net& n, int) { n.OnReady(); }},
        {{}, [](Net& n, int id) { n.OnBeforeReward(id); }},
        {{}, nullptr},
        {{AdFormat::Rewarded}, [](Net& n, int id) { n.OnBeforeAd(id); n.OnAdViewed(id); n.OnAfterAd(id); n.OnAdBreakDone(id, "viewed"); }},
        {{}, [](Net& n, int id) { n.OnBeforeReward(id); }},
        {{AdFormat::Interstitial}, [](Net& n, int id) { n.OnAdBreakDone(id - 1, "ignored"); n.OnAdBreakDone(id, "frequencyCapped"); }},
        {{}, [](Net& n, int id) { n.OnBeforeReward(id); }},
        {{}, nullptr},
        {{AdFormat::Rewarded}, [](Net& n, int id) { n.OnAdBreakDone(id, "error"); }},
        {{AdFormat::Interstitial}, [](Net& n, int id) { n.OnBeforeAd(id); n.OnAfterAd(id); n.OnAdBreakDone(id, "viewed"); }},
        {{AdFormat::Rewarded}, nullptr},
    };
    NoApi api;
    Net live(api);
    Seen liveSeen;
    const engine::Connection liveObserving = live.Observe(liveSeen);
    live.Start(&liveSeen);
    std::vector<std::vector<replay::AdRecord>> recorded;
    for (const Frame& frame : play) {
        for (const AdFormat format : frame.shows) live.Show(format, "placement");
        live.Update(0.1f);
        recorded.push_back(std::exchange(liveSeen.frameEvents, {}));
        liveSeen.Loaded(live);
        if (frame.callbacks) frame.callbacks(live, api.last);
    }

    replay::RecordedAdNetwork replayed;
    Seen replayedSeen;
    const engine::Connection replayedObserving = replayed.Observe(replayedSeen);
    replayed.Start(&replayedSeen);
    for (size_t i = 0; i < play.size(); ++i) {
        for (const AdFormat format : play[i].shows) replayed.Show(format, "placement");
        replayed.PlayFrame(recorded[i]);
        replayed.Update(0.1f);
        EXPECT_EQ(replayedSeen.frameEvents, recorded[i]) << "frame " << i;
        replayedSeen.frameEvents.clear();
        replayedSeen.Loaded(replayed);
    }
    EXPECT_EQ(replayedSeen.lines, liveSeen.lines);
    for (const char* call : {"reward", "rewarded closed", "rewarded failed", "interstitial closed"})
        EXPECT_NE(std::find(liveSeen.lines.begin(), liveSeen.lines.end(), call), liveSeen.lines.end()) << call;
}

}  // namespace
