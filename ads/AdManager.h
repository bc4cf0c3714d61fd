// The game's ad facade: every advertisement request of the game goes through here, to the publisher's
// ad manager (Vexa::AdManager). A rewarded placement calls doneCallBack only when the reward was
// earned, 0.1 s of game time after it; when no rewarded advertisement is ready the player is told
// through the message tip and neither callback runs.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// The message tip window, as the facade needs it: one line that shows itself and goes. The window
// installs itself; until then (headless, tests) the tip is only logged. Not owned; uninstall
// (nullptr) before it is destroyed.
class MsgTipWindowPort {
public:
    virtual void ShowTip(std::string_view titleStr) = 0;

protected:
    ~MsgTipWindowPort() = default;
};

class AdManager {
public:
    using Callback = std::function<void()>;
    static constexpr const char* kNotReadyTip = "Please wait, AD not ready";

    static void Init();  // the facade has nothing to load
    static bool IsRewardADReady();
    static void ShowRewardAD(const std::string& name, Callback doneCallBack, Callback failedCallBack);
    static void ShowInterstitialAD();

    static void UseMsgTipWindow(MsgTipWindowPort* port);
};
