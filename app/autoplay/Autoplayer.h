// The built-in player of --autoplay: an attentive player who acts only through taps on the real UI
// (a press and a release at the centre of a shown button, delivered by the same hit test as a finger).
// It reads the model to decide what to tap; its choices draw on a generator of its own, seeded with
// the game's seed, so a seed replays the same game and a replay of its taps without it sees the same
// world. Runs after each frame, on the layout the next frame's taps will hit.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

class Autoplayer {
public:
    explicit Autoplayer(std::uint32_t seed = 1) : random_(seed) {}
    void AfterFrame();
    long long Taps() const { return taps_; }

private:
    // The furthest world bought, and the first one not yet bought (0 when every world is), with the
    // position of their entries on the map, which lists the worlds in table order.
    struct WorldTargets {
        int furthestUnlocked = 1;  // the first world is never locked
        int furthestIndex = 0;
        int nextLocked = 0;
        int nextIndex = 0;
        double nextPrice = 0;
    };
    WorldTargets FindWorldTargets() const;

    bool ActOnce();  // at most one tap; false when there was nothing to do
    bool HandleModalWindows();
    bool HandleOfferWindows();
    bool HandleMapWindow();
    bool PlayMainScreen();
    bool BuyUpgrade();
    bool WatchAdForUpgrade();
    bool SavingForNextWorld() const;
    void WatchIncome();

    bool CanTap(std::string_view path) const;
    bool Tap(std::string_view path);
    bool TapFirstOf(std::initializer_list<std::string_view> paths);

    float Draw(float min, float max);  // uniform in [min, max]

    std::mt19937 random_;
    double nextActionTime_ = 0;     // game time of the next look at the screen
    double nextAdUpgradeTime_ = 0;  // the free-upgrade ad is watched now and then, not always
    int offerTries_ = 0;            // taps on an offer that found no ad ready
    double incomeSampleTime_ = 0, incomeSampleGold_ = 0;  // gold earned so far, when last looked at
    double incomePerSecond_ = 0;
    long long taps_ = 0;
    mutable std::string path_;      // reused for built paths
    mutable std::vector<std::string> unlockKeys_;  // "World_<id>_Unlock" in table order
};
