/*
 * Turns frame time into permission to show an interstitial, and the network's events into rewards,
 * counts and reports. Init restores the stored state, sets the timers and registers with the
 * network; OnUpdate then drives the network and raises isReadyInterTime, which ShowInterstitialAD
 * uses up. A rewarded request leaves its name and callbacks in single fields for the later success
 * or failure event, so a newer request replaces them. Showing or closing an interstitial and
 * handing out a reward each restart the interval.
 */
#include "ads/vexa/AdManager.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ads/SDKBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "framework/save/LocalSave.h"

namespace Vexa {
namespace {

// The whole message is in the id; the argument list is sent empty.
void Report(const std::string& eventId) { SDKBundle::Analytics().CustomEvent(eventId, nlohmann::json::array()); }

// A count that is not a whole number or below zero (a hand-edited save) starts again from 0.
int LoadCount(std::string_view key) {
    if (!LocalSave::HasKey(key)) return 0;
    const std::optional<int> stored = LocalSave::TryGetInt(key);
    if (stored && *stored >= 0) return *stored;
    engine::Log::Warning("stored {0} is not a count of advertisements; using 0", key);
    return 0;
}

// The reward belongs to the request whose advertisement earned it, so it is taken at once: a request
// made during the wait cannot receive it.
engine::Routine DeliverReward(AdManager* manager, AdManager::Callback done) {
    // The callback is a by-value parameter and so lives in the coroutine across the wait,
    // independent of the manager's fields.
    co_await engine::WaitSeconds{AdManager::delayRewardTime};
    if (done) done();
    // Runs after the callback, so the interstitial interval is counted from the moment the reward
    // was handed out.
    manager->ResetInterTime();
}

}  // namespace

// One scene only: the node has no scene load to survive.
void AdManager::Init() {
    // Written straight to the fields: going through the setters would report a milestone again at
    // each start with a stored count of, say, 5.
    m_rewardAdCount = LoadCount(REWARD_AD_COUNT);
    m_intertitialAdCount = LoadCount(INTERSTITIAL_AD_COUNT);
    // A missing key reads as 1 and counts as the first open. SetIsFirstOpen(false) stores -1, so
    // later starts take the other branch.
    SetIsFirstOpen(LocalSave::GetInt(AD_IS_FIRST_OPEN, 1) == 1);
    cutdownOpenTime = 0;
    if (SDKBundle::IsEnableOpenIntervalTime()) {
        const float t = IsFirstOpen() ? SDKBundle::GetFirstOpenInterIntervalTime() : SDKBundle::GetOpenInterIntervalTime();
        interIntervalTime = t;
        cutdownOpenTime = t;
        // Must come after the cool-down is chosen, since that choice reads the flag.
        SetIsFirstOpen(false);
        LocalSave::SaveAll();
    } else {
        interIntervalTime = SDKBundle::GetInterIntervalTime();
    }
    // The counter starts full, so without a cool-down the first update makes an interstitial
    // ready. With the default settings a first open starts at 30; after the 30 s cool-down the
    // interval becomes 40, so about 10 s more are needed if nothing resets the counter meanwhile.
    curInterTime = interIntervalTime;
    SDKBundle::Network().Start(this);
}

void AdManager::OnUpdate() {
    const float dt = engine::Time::deltaTime;
    SDKBundle::Network().Update(dt);
    interLogEvent.Update(dt);
    // Placed after the two updates above, which must go on while an interstitial is ready and
    // waiting.
    if (isReadyInterTime) return;
    // The interval counter stands still during the cool-down. In the frame that ends it, the
    // normal interval takes over and counting resumes with that frame's time.
    if (cutdownOpenTime > 0) {
        cutdownOpenTime -= dt;
        if (cutdownOpenTime > 0) return;
        cutdownOpenTime = 0;
        interIntervalTime = SDKBundle::GetInterIntervalTime();
    }
    curInterTime += dt;
    if (curInterTime >= interIntervalTime) {
        curInterTime = 0;
        isReadyInterTime = true;
    }
}

// DeliverReward keeps a raw pointer to the manager across its wait, so routines started under this
// owner have to end with it.
void AdManager::OnDestroy() { engine::RoutineScheduler::Instance().StopAll(this); }

bool AdManager::IsRewardADReady() const { return SDKBundle::Network().IsLoaded(engine::AdFormat::Rewarded); }

bool AdManager::IsInterstitialADReady() const {
    return SDKBundle::Network().IsLoaded(engine::AdFormat::Interstitial);
}

void AdManager::ShowRewardAD(const std::string& name, Callback done, Callback failed) {
    Report("ad_" + name + "_Reward_BtnClick");
    // Name and callbacks are stored before Show, so they are in place however soon the network
    // answers.
    AdName = name;
    rewardDoneCallBack = std::move(done);
    rewardFailedCallBack = std::move(failed);
    Report("ad_" + name + "_Reward_Showed");
    Report("ad_aa_Reward_Showed:ad_" + name + "_Reward_Showed");
    SDKBundle::Network().Show(engine::AdFormat::Rewarded, name);
}

void AdManager::ShowInterstitialAD() {
    if (cutdownOpenTime > 0) {
        engine::Log::Info("interstitial skipped: {0:.1f} s of the opening cool-down left", cutdownOpenTime);
        return;
    }
    if (!isReadyInterTime) {
        engine::Log::Info("interstitial skipped: {0:.1f} of {1:.1f} s of the interval have passed", curInterTime, interIntervalTime);
        return;
    }
    // When nothing is loaded the ready flag stays set, so the next call can show an interstitial
    // without waiting for another interval.
    if (IsInterstitialADReady()) {
        SDKBundle::Network().Show(engine::AdFormat::Interstitial, "Interstitial");
        SetInterstitialAdCount(InterstitialAdCount() + 1);
        curInterTime = 0;
        isReadyInterTime = false;
        return;
    }
    if (interLogEvent.IsReadyLogEvent()) {
        interLogEvent.AddDelayTime();
        Report("ad_Total_Interstitial_Not_Load");
    }
}

void AdManager::ResetInterTime() {
    curInterTime = 0;
    isReadyInterTime = false;
}

void AdManager::OnRVRewardUser() {
    SetRewardAdCount(RewardAdCount() + 1);
    Report("ad_" + AdName + "_Reward_Done");
    AdName.clear();
    // The field is cleared explicitly because a moved-from std::function has no guaranteed state.
    Callback done = std::move(rewardDoneCallBack);
    rewardDoneCallBack = nullptr;
    engine::RoutineScheduler::Instance().Start(DeliverReward(this, std::move(done)), this);
}

void AdManager::OnRVFailedToShow() {
    Report("ad_" + AdName + "_Reward_FailedShow");
    // Moved out and cleared before the call: the callback may request another advertisement, and
    // clearing afterwards would wipe the callbacks that request had just stored.
    Callback failed = std::move(rewardFailedCallBack);
    rewardFailedCallBack = nullptr;
    if (failed) failed();
}

// Closing without the reward changes nothing: the stored callbacks wait for the next request.
void AdManager::OnRVClose() {}

// The interval was already restarted at the show; restarting it here keeps the advertisement's own
// running time from counting towards the next one.
void AdManager::OnInterClose() {
    curInterTime = 0;
    isReadyInterTime = false;
}

void AdManager::SetRewardAdCount(int value) { SetCount(m_rewardAdCount, value, "Reward", REWARD_AD_COUNT); }

void AdManager::SetInterstitialAdCount(int value) {
    SetCount(m_intertitialAdCount, value, "Interstitial", INTERSTITIAL_AD_COUNT);
}

// Milestones match by equality: a reward count going from 4 to 5 sends "ad_Reward_Count_5", while
// 6 sends nothing. The count is stored in either case.
void AdManager::SetCount(int& field, int value, const char* milestoneName, std::string_view key) {
    field = value;
    if (std::find(adCountList.begin(), adCountList.end(), value) != adCountList.end())
        SDKBundle::Analytics().AppEvent(fmt::format("ad_{0}_Count_{1}", milestoneName, value));
    LocalSave::SetInt(key, value);
}

void AdManager::SetIsFirstOpen(bool value) {
    m_isFirstOpen = value;
    LocalSave::SetInt(AD_IS_FIRST_OPEN, value ? 1 : -1);
}

}  // namespace Vexa
