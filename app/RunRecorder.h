// What a run has done, sampled once per simulated second after a frame: the milestones (first Add,
// Merge, Income, Expand; each world reached) with the time each was first reached, the counts the
// report's stats add to the scene's (ads, interstitials, merges, worlds bought, purchases and the
// longest stretch without one), a per-minute timeline for the balance plot, and the progress line
// printed to stderr once per simulated minute.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class RunRecorder {
public:
    explicit RunRecorder(bool printProgress) : printProgress_(printProgress) {}

    void AfterFrame();
    nlohmann::json Stats() const;     // merged into the report's "stats"
    nlohmann::json Timeline() const;  // one entry a minute: time, gold, weight, income, world
    void AddToReport(nlohmann::json& report) const;  // the stats merged in, the timeline set

private:
    struct Counts {
        int upgradeLevels = 0;  // all levels of all worlds: a rise is a purchase
        int merges = 0;
        int worldsUnlocked = 0;
        int rewardAds = 0;
        int interstitials = 0;
    };
    struct Sample {
        double seconds, gold, weight, incomePerSecond;
        int world;
    };

    void Start();
    void SampleSecond();
    void NoteMilestones();
    void SampleMinute();
    Counts Count() const;
    static double TentacleWeight();
    void PrintProgress(const Sample& sample) const;

    bool printProgress_;
    bool started_ = false;
    double startSeconds_ = 0;
    double nextSecond_ = 0;
    double nextMinute_ = 0;
    Counts base_;
    Counts now_;
    int purchases_ = 0;
    double lastPurchase_ = 0;
    double longestWait_ = 0;
    double longestWaitEnd_ = 0;
    double goldEarnedAtMinute_ = 0;
    std::vector<std::pair<int, std::string>> unlockKeys_;  // world id, its "World_<id>_Unlock"
    std::array<bool, 4> firstBought_{};                     // by UpgradeType
    std::vector<int> worldsReached_;
    std::vector<std::pair<std::string, double>> milestones_;  // in the order reached
    std::vector<Sample> timeline_;
};
