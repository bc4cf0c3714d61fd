// The publisher's ad manager: paces interstitials (an opening cool-down, then a minimum interval),
// counts the advertisements watched (stored, with milestone app events), reports the ad analytics
// events and drives the ad network. A singleton scene component whose node survives scene loads;
// the consent step calls Init once the network is initialised. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "ads/vexa/WaitLogEvent.h"
#include "engine/services/AdNetwork.h"
#include "framework/save/SaveKeys.h"
#include "framework/singleton/Singleton.h"

namespace Vexa {

class AdManager : public SingletonComponent<AdManager>, public engine::AdNetworkListener {
public:
    static constexpr const char* kTypeName = "AdManager";
    using Callback = std::function<void()>;

    static constexpr std::string_view REWARD_AD_COUNT = SaveKeys::PLAYER_AD_COUNT;
    static constexpr std::string_view INTERSTITIAL_AD_COUNT = SaveKeys::PLAYER_INTERSTITIAL_AD_COUNT;
    static constexpr std::string_view AD_IS_FIRST_OPEN = SaveKeys::AD_IS_FIRST_OPEN;
    static constexpr std::array<int, 5> adCountList{1, 5, 10, 15, 20};
    static constexpr float delayRewardTime = 0.1f;  // seconds of game time before a reward is handed out

    float curInterTime = 0;
    std::string AdName;  // empty: none
    bool isReadyInterTime = false;
    Callback rewardDoneCallBack;
    Callback rewardFailedCallBack;
    WaitLogEvent interLogEvent{0};
    float interIntervalTime = 0;
    float cutdownOpenTime = 0;

    void Init();

    bool IsRewardADReady() const;
    bool IsInterstitialADReady() const;
    void ShowRewardAD(const std::string& name, Callback done, Callback failed);
    void ShowInterstitialAD();
    void ResetInterTime();

    void OnRVRewardUser();
    void OnRVFailedToShow();
    void OnRVClose();
    void OnInterClose();

    int RewardAdCount() const { return m_rewardAdCount; }
    void SetRewardAdCount(int value);
    int InterstitialAdCount() const { return m_intertitialAdCount; }
    void SetInterstitialAdCount(int value);
    bool IsFirstOpen() const { return m_isFirstOpen; }
    void SetIsFirstOpen(bool value);

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // The network's events, under its own names.
    void OnInterstitialClosed() override { OnInterClose(); }
    void OnRewardedClosed() override { OnRVClose(); }
    void OnRewardEarned() override { OnRVRewardUser(); }
    void OnRewardedFailedToShow() override { OnRVFailedToShow(); }

    void SetCount(int& field, int value, const char* milestoneName, std::string_view key);

    int m_rewardAdCount = 0;
    int m_intertitialAdCount = 0;
    bool m_isFirstOpen = true;
};

}  // namespace Vexa
