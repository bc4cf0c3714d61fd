/*
 * Reads the game's managers between frames and turns the readings into counts, milestones and a
 * timeline. AfterFrame drives the sampling: Start takes a baseline once the model exists, then
 * SampleSecond compares a new Count with the previous one in now_, and SampleMinute appends to
 * timeline_. Stats and Timeline only read what has been gathered. Ads, merges and worlds are
 * reported as differences from base_, so totals a save already held are not credited to the run.
 */
#include "app/RunRecorder.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include <nlohmann/json.hpp>

#include "ads/vexa/AdManager.h"
#include "engine/core/Time.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "framework/tools/ToolMgr.h"
#include "model/CurrencyMgr.h"
#include "model/FloorInfo.h"
#include "model/UpgradeMgr.h"
#include "model/WorldInfo.h"
#include "model/WorldMgr.h"
#include "scene/SceneStats.h"

namespace {

// Looks at the levels themselves, not at a change, so one entry of upgradeDic above its default
// level is enough, whenever that level was bought.
bool FirstUpgradeBought(UpgradeType type) {
    for (const auto& [id, info] : UpgradeMgr::Instance().upgradeDic)
        if (info->GetLevel(type) > UpgradeItemInfo::DefaultLevel(type)) return true;
    return false;
}

// The cast drops the fraction and the hours are not wrapped at 24: 3725.9 gives "1:02:05".
std::string Clock(double seconds) {
    const long long s = static_cast<long long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

}  // namespace

void RunRecorder::AfterFrame() {
    if (!started_) {
        if (!UpgradeMgr::Instance().curInfo) return;  // the model starts in the first frame
        Start();
    }
    // The 1e-9 absorbs rounding in the summed frame times, which could otherwise push a sample one
    // frame late. Each call takes at most one sample of each kind, so after a frame of 3 s the
    // following frames catch up.
    if (engine::Time::time + 1e-9 >= nextSecond_) SampleSecond();
    if (engine::Time::time + 1e-9 >= nextMinute_) SampleMinute();
}

void RunRecorder::Start() {
    started_ = true;
    startSeconds_ = engine::Time::time;
    nextSecond_ = startSeconds_ + 1;
    // Minute marks lie on absolute game time, while the second marks count from the moment of the
    // start.
    nextMinute_ = 60;
    // The keys are built once here because Count runs every second and would otherwise make these
    // strings each time.
    for (const auto& [id, row] : WorldMgr::Instance().refWorldDic)
        unlockKeys_.emplace_back(id, SaveKeys::World(id, SaveKeys::UNLOCK));
    // now_ starts equal to base_, so the first SampleSecond does not take the levels and worlds
    // already owned for purchases.
    base_ = now_ = Count();
    lastPurchase_ = startSeconds_;
    goldEarnedAtMinute_ = SceneStats::Get().goldEarned;
    timeline_.reserve(256);
}

// Returns absolute totals over all entries of upgradeDic; callers get their meaning by subtracting
// an earlier Counts.
RunRecorder::Counts RunRecorder::Count() const {
    Counts counts;
    for (const auto& [id, info] : UpgradeMgr::Instance().upgradeDic) {
        for (const auto& [type, item] : info->itemDic) counts.upgradeLevels += item.Level();
        counts.merges += info->GetLevel(UpgradeType::Merge);
    }
    // The fallback is true only for the first world, which counts as unlocked without an entry in
    // the save.
    for (const auto& [id, key] : unlockKeys_)
        if (LocalSave::GetBool(key, id == WorldMgr::kFirstWorldID)) ++counts.worldsUnlocked;
    // Both ad counts stay 0 while there is no ad manager; asking first keeps the sampling from
    // touching one that is not there.
    if (Vexa::AdManager::HasInstance()) {
        counts.rewardAds = Vexa::AdManager::Instance().RewardAdCount();
        counts.interstitials = Vexa::AdManager::Instance().InterstitialAdCount();
    }
    return counts;
}

// Sums a table weight for each floor in use, 0 without a current world. Level 1 reads index 0, and
// levels from 8 up share index 7. Floors at levels 0, 3 and 10 give weight[2] + weight[7]; level 0
// has to be skipped, as its index would be -1.
double RunRecorder::TentacleWeight() {
    const WorldInfo* world = WorldMgr::Instance().GetCurrentWorldInfo();
    double weight = 0;
    if (!world) return weight;
    for (const auto& floor : world->floorList)
        if (floor->Level() > 0) weight += WorldMgr::weight[static_cast<size_t>(std::min(floor->Level(), 8) - 1)];
    return weight;
}

void RunRecorder::SampleSecond() {
    // Advancing from the old mark, not from the current time, keeps the samples from drifting by a
    // part of a frame each second.
    nextSecond_ += 1;
    const double now = engine::Time::time;
    const Counts counts = Count();
    // Several purchases within one second are counted by the size of the rise: from 12 levels and
    // 1 world to 14 levels and 2 worlds adds 3. now_ must keep the old counts until this is done.
    if (counts.upgradeLevels + counts.worldsUnlocked > now_.upgradeLevels + now_.worldsUnlocked) {
        purchases_ += counts.upgradeLevels + counts.worldsUnlocked - now_.upgradeLevels - now_.worldsUnlocked;
        // Only a purchase closes a wait here; Stats accounts for the one still open.
        if (now - lastPurchase_ > longestWait_) {
            longestWait_ = now - lastPurchase_;
            longestWaitEnd_ = now;
        }
        lastPurchase_ = now;
    }
    now_ = counts;
    NoteMilestones();
}

// Names are made only when a milestone is first reached: the sampling itself allocates nothing.
void RunRecorder::NoteMilestones() {
    // The type's value is the index into firstBought_, which has four places, so a type added to
    // this list needs room there. Testing the flag first ends the search through upgradeDic once a
    // type is noted.
    for (const UpgradeType type : {UpgradeType::Add, UpgradeType::Merge, UpgradeType::Income, UpgradeType::Expand}) {
        bool& noted = firstBought_[static_cast<size_t>(type)];
        if (noted || !FirstUpgradeBought(type)) continue;
        noted = true;
        milestones_.emplace_back("first" + std::string(UpgradeTypeName(type)), engine::Time::time);
    }
    // Sees the world current at the sample, so one entered and left between two samples is not
    // noted. The first world is never a milestone.
    const int world = WorldMgr::Instance().currentWorldID();
    if (world == WorldMgr::kFirstWorldID || std::find(worldsReached_.begin(), worldsReached_.end(), world) != worldsReached_.end())
        return;
    worldsReached_.push_back(world);
    milestones_.emplace_back("world" + std::to_string(world), engine::Time::time);
}

void RunRecorder::SampleMinute() {
    nextMinute_ += 60;
    const double earned = SceneStats::Get().goldEarned;
    // Income is the average over the last minute: goldEarned going from 1200 to 1800 gives 10 per
    // second.
    const Sample sample{engine::Time::time, CurrencyMgr::Instance().Gold(), TentacleWeight(),
                        (earned - goldEarnedAtMinute_) / 60.0, WorldMgr::Instance().currentWorldID()};
    goldEarnedAtMinute_ = earned;
    timeline_.push_back(sample);
    if (printProgress_) PrintProgress(sample);
}

void RunRecorder::PrintProgress(const Sample& sample) const {
    // The ordered map lists low levels first: three floors at level 1 and one at level 4 print as
    // "3xL1 1xL4".
    std::map<int, int> byLevel;
    if (const WorldInfo* world = WorldMgr::Instance().GetCurrentWorldInfo())
        for (const auto& floor : world->floorList)
            if (floor->Level() > 0) ++byLevel[floor->Level()];
    std::string tentacles;
    for (const auto& [level, count] : byLevel)
        tentacles += (tentacles.empty() ? "" : " ") + std::to_string(count) + "xL" + std::to_string(level);
    if (tentacles.empty()) tentacles = "none";
    const ToolMgr& tools = ToolMgr::Instance();
    std::fprintf(stderr, "[%s] gold %s  income %s/s  tentacles %s  expand %d  world %d\n",
                 Clock(sample.seconds).c_str(), tools.ACNum(sample.gold).c_str(),
                 tools.ACNum(sample.incomePerSecond, true).c_str(), tentacles.c_str(),
                 UpgradeMgr::Instance().GetLevel(UpgradeType::Expand), sample.world);
}

nlohmann::json RunRecorder::Stats() const {
    nlohmann::json milestones = nlohmann::json::object();
    for (const auto& [name, seconds] : milestones_) milestones[name] = seconds;
    // The stretch since the last purchase counts although nothing has ended it. With a longest
    // wait of 40 s, a last purchase at 100 s and the clock at 170 s, this gives 70, reported as
    // ending at 170.
    const double wait = std::max(longestWait_, started_ ? engine::Time::time - lastPurchase_ : 0.0);
    return {
        {"adsWatched", now_.rewardAds - base_.rewardAds},
        {"interstitials", now_.interstitials - base_.interstitials},
        {"merges", now_.merges - base_.merges},
        {"worldsUnlocked", now_.worldsUnlocked - base_.worldsUnlocked},
        {"purchases", purchases_},
        {"longestWaitSeconds", wait},
        {"longestWaitEndedAt", wait > longestWait_ ? engine::Time::time : longestWaitEnd_},
        {"milestones", milestones},
    };
}

void RunRecorder::AddToReport(nlohmann::json& report) const {
    // update keeps the stats already in the report and replaces only those with the same name.
    report["stats"].update(Stats());
    report["timeline"] = Timeline();
}

nlohmann::json RunRecorder::Timeline() const {
    // Made an array explicitly, so a run shorter than a minute reports [] and not null.
    nlohmann::json timeline = nlohmann::json::array();
    for (const Sample& s : timeline_)
        timeline.push_back({{"seconds", s.seconds}, {"gold", s.gold}, {"weight", s.weight},
                            {"incomePerSecond", s.incomePerSecond}, {"world", s.world}});
    return timeline;
}
