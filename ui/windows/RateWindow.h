// The store-rating prompt: "yes" asks the platform's rating service, "no" just closes. Opened by the
// rating model (once, on the tenth Add purchase in world 1) through the opener this window installs.
#pragma once

#include "ui/window/BaseWindowWrapper.h"

namespace engine {
class Button;
}

class RateWindow : public BaseWindowWrapper<RateWindow> {
public:
    static constexpr const char* kWindowName = "RateWindow";

    engine::Button* btnYes = nullptr;  // "Root/BG/btnYes"
    engine::Button* btnNo = nullptr;   // "Root/BG/btnNo"

    void OnYesClick();
    void OnNoClick();

    // Lets RateMgr open this window; called once at start-up.
    static void InstallOpener();

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
};
