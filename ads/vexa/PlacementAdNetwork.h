// The ad network of a browser build with a publisher: the ad placement API for HTML5 games (adBreak,
// adConfig), seen as the network the ad manager knows. A rewarded ad is loaded once the API offered a
// reward (beforeReward, whose showAdFn Show calls); an interstitial is a 'next' break, asked when the
// game's pacing chooses, which the API may decline. The API's callbacks arrive between frames; they
// wait here and take effect in the next Update, at the same point of a frame as the local network's
// events, so a recording keeps them where they happen. Only an ad on the screen acts at once: the
// game stands still under it (AdOnScreen). Portable: the web glue implements PlacementApi and feeds
// the callbacks in.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/services/AdNetwork.h"

namespace Vexa {

// The API's two calls as the page makes them. A break id names one adBreak call; its callbacks come
// back with it.
class PlacementApi {
public:
    enum class BreakType { Reward, Next };
    virtual void AdBreak(int breakId, BreakType type, std::string_view name) = 0;
    virtual void ShowAd(int breakId) = 0;  // the showAdFn of that break's beforeReward

protected:
    ~PlacementApi() = default;
};

class PlacementAdNetwork final : public engine::AdNetwork {
public:
    static constexpr float kRetrySeconds = 10;  // after a break without an ad, before a reward is asked again

    explicit PlacementAdNetwork(PlacementApi& api);

    void Initialize(std::string_view rewardedUnitId, std::string_view interstitialUnitId) override;
    void Start(engine::AdNetworkListener* listener) override;
    bool IsLoaded(engine::AdFormat format) const override;
    void Show(engine::AdFormat format, std::string_view placement) override;
    void Update(float deltaSeconds) override;

    // The API's callbacks, in the order the page hears them.
    void OnReady();  // adConfig's onReady: the ad script runs
    void OnBeforeReward(int breakId);
    void OnBeforeAd(int breakId);
    void OnAfterAd(int breakId);
    void OnAdViewed(int breakId);
    void OnAdDismissed(int /*breakId*/) {}  // no reward: the close that follows says the rest
    void OnAdBreakDone(int breakId, std::string_view breakStatus);

    bool AdOnScreen() const { return onScreen_ != 0; }

private:
    enum class Callback { Ready, BeforeReward, BeforeAd, AfterAd, Viewed, Done };
    struct Pending {
        Callback callback;
        int breakId;
        bool viewedStatus;  // of a Done: breakStatus 'viewed'
    };
    struct Break {
        int id = 0;
        engine::AdFormat format = engine::AdFormat::Rewarded;
        bool offered = false;   // beforeReward came
        bool accepted = false;  // showAdFn called
        bool shown = false;     // beforeAd came
        bool viewed = false;    // adViewed came
        bool rewarded = false;  // the reward went out
        bool closed = false;    // the close went out
    };

    void Apply(const Pending& pending);
    std::optional<Break>* SlotOf(int breakId);  // nullptr: no running break of that id
    void Ask(engine::AdFormat format, std::string_view name);
    void AskRewardWhenDue(float deltaSeconds);
    void Reward(Break& adBreak);
    void Close(Break& adBreak);
    void Done(std::optional<Break>& slot, bool viewedStatus);

    PlacementApi& api_;
    engine::AdNetworkListener* listener_ = nullptr;
    bool started_ = false;
    bool ready_ = false;
    int nextId_ = 1;
    int onScreen_ = 0;  // the break whose ad is on the screen; 0: none
    float retryLeft_ = 0;
    std::optional<Break> reward_, next_;  // the running break of each type
    std::vector<Pending> pending_, applying_;
};

}  // namespace Vexa
