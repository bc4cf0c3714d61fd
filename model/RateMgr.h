// The store-rating prompt: on ShowRate (the tenth Add purchase) it opens the rating window, in world 1
// only; the window's "yes" asks the platform's native rating service. A plain singleton whose handler
// is registered by Launch.InitLogic as its last manager step and stays for the process.
#pragma once

#include "framework/bus/Send.h"
#include "framework/singleton/Singleton.h"

// How the model opens the rating window without knowing the window layer. Installed by the UI.
class RateWindowOpener {
public:
    virtual void OpenRateWindow() = 0;

protected:
    ~RateWindowOpener() = default;
};

class RateMgr : public Singleton<RateMgr> {
public:
    static constexpr const char* kNativeClass = "com.aar.rate.RateUtils";
    static constexpr const char* kNativeOperation = "ShowRate";

    void Init() {}
    void Clear() {}
    void InitMsg();
    void ClearMsg();

    void OnShowRate(const Args& args);
    void ShowRateWindow();
    void ShowRate();  // the native prompt; called by the rating window's "yes"

    // Not owned; must outlive its installation (nullptr uninstalls).
    void SetWindowOpener(RateWindowOpener* opener) { opener_ = opener; }

private:
    friend class Singleton<RateMgr>;
    RateMgr() = default;

    RateWindowOpener* opener_ = nullptr;
    Send::Connection bus_;  // its registration on the bus
};
