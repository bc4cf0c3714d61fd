// The game's ad facade: every advertisement request of the game goes through here.
// Rewarded placements call onDone only when the reward was earned. Filled in by the ads work; until
// then no advertisement is ever ready.
#pragma once

#include <functional>
#include <string>

class AdManager {
public:
    using Callback = std::function<void()>;

    static void Init();
    static bool IsRewardADReady();
    static void ShowRewardAD(const std::string& name, Callback doneCallBack, Callback failedCallBack);
    static void ShowInterstitialAD();
};
