// The overlay of the playing world: the upgrade panel, the map button, the boost bars, the flying
// bonus, the offer of a free stronger tentacle for an ad, and the finger that guides a new player to
// the first purchase of each upgrade. Forwards its open, close and per-frame steps to its sub-views.
#pragma once

#include <memory>

#include "framework/bus/Send.h"
#include "model/ModelTypes.h"
#include "ui/window/BaseWindowWrapper.h"
#include "ui/windows/FlyRewardProxy.h"
#include "ui/windows/TimePanelProxy.h"
#include "ui/windows/UpgradePanel.h"

namespace engine {
class Button;
class Image;
class Node;
}  // namespace engine

class MainWindow : public BaseWindowWrapper<MainWindow> {
public:
    static constexpr const char* kWindowName = "MainWindow";

    engine::Button* btnWorld = nullptr;  // "Root/WorldBG/btnMap": opens the map
    engine::Node* worldBG = nullptr;     // "Root/WorldBG"
    engine::Node* timeBG = nullptr;      // "Root/TimePanel"
    engine::Node* Finger = nullptr;      // "Root/Finger": the first-purchase guide
    std::unique_ptr<TimePanelProxy> timePanelProxy;
    std::unique_ptr<FlyRewardProxy> flyRewardProxy;
    std::unique_ptr<UpgradePanel> upgradePanel;
    int minLevel = 1;  // the free-tentacle offer needs a highest level above this
    UpgradeType upgradeType = UpgradeType::Add;  // the upgrade the finger points at
    engine::Image* imgADUnlockBG = nullptr;    // "Root/ADUnlockBG": its visibility is the offer's state
    engine::Button* btnFree = nullptr;         // "Root/ADUnlockBG/imgProgress/btnFree"
    engine::Image* imgFreeProgress = nullptr;  // "Root/ADUnlockBG/imgProgress": the offer's remaining time
    engine::Image* imgIcon = nullptr;          // "Root/ADUnlockBG/imgProgress/btnFree/imgIcon"

    MainWindow();
    MainWindow(const MainWindow& other);
    ~MainWindow() override;

    void OnWorldClick();
    void OnFreeClick();
    void OnFloorUnlock(const Args& args);
    void FreshADUnlock(const Args& args);
    void FreshFingerPos(const Args& args);
    void FreshFloorMerge();  // a merge sequence has ended
    void ADUnlockCheck();

    // Lets the model reach this window (the end of a merge); called once at start-up.
    static void InstallPort();

protected:
    void InitCtrl() override;
    void OnOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnUpdate() override;

private:
    Send::Connections bus_;  // its registrations on the bus
};
