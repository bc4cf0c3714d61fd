/*
 * Passes the game's static ad calls on to the Vexa singleton and puts a readiness gate before
 * rewarded requests. A refused request goes to whichever tip window is installed at that moment.
 */
#include "ads/AdManager.h"

#include "ads/vexa/AdManager.h"
#include "engine/core/Log.h"

namespace {

class LoggedTip final : public MsgTipWindowPort {
public:
    void ShowTip(std::string_view titleStr) override { engine::Log::Info("tip: {0}", titleStr); }
};

MsgTipWindowPort* installedTip = nullptr;

MsgTipWindowPort& Tip() {
    static LoggedTip logged;
    return installedTip ? *installedTip : logged;
}

}  // namespace

void AdManager::Init() {}

bool AdManager::IsRewardADReady() { return Vexa::AdManager::Instance().IsRewardADReady(); }

void AdManager::ShowRewardAD(const std::string& name, Callback doneCallBack, Callback failedCallBack) {
    // Vexa's ShowRewardAD does not check readiness itself: it reports the click and stores the
    // callbacks at once, so a request with nothing loaded has to stop here.
    if (!IsRewardADReady()) {
        Tip().ShowTip(kNotReadyTip);
        return;
    }
    Vexa::AdManager::Instance().ShowRewardAD(name, std::move(doneCallBack), std::move(failedCallBack));
}

void AdManager::ShowInterstitialAD() { Vexa::AdManager::Instance().ShowInterstitialAD(); }

void AdManager::UseMsgTipWindow(MsgTipWindowPort* port) { installedTip = port; }
