/*
 * Ties the main screen's parts together: the flying bonus, the time panel, the upgrade panel, the
 * free-tentacle offer and the guiding finger. InitCtrl finds the nodes and builds the sub-views,
 * OnOpen and OnClose start and stop them, and OnUpdate steps the bonus and the time panel. Bus
 * messages and the port installed for the model all lead to ADUnlockCheck when the offer may have
 * changed, so its visibility is decided in one place.
 */
#include "ui/windows/MainWindow.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/bus/Send.h"
#include "framework/tools/Util.h"
#include "model/ADTimeMgr.h"
#include "model/ViewPorts.h"
#include "model/WorldMgr.h"
#include "ui/window/WindowMgr.h"
#include "ui/windows/ADFreeWindow.h"
#include "ui/windows/MapWindow.h"
#include "ui/windows/WindowKit.h"

namespace {

constexpr int kGuideWorldID = 1;  // the finger guides only in the first world

class MainWindowAdapter final : public MainWindowPort {
public:
    // Lets the model ask for a fresh look at the offer through the port, without knowing the
    // window class. Nothing happens while the window's asset is missing.
    void ADUnlockCheck() override {
        if (MainWindow* window = MainWindow::Instance()) window->FreshFloorMerge();
    }
};

}  // namespace

MainWindow::MainWindow() = default;
MainWindow::~MainWindow() = default;
// A template copy carries the authored values only; its sub-views are built by its own InitCtrl.
MainWindow::MainWindow(const MainWindow& other)
    : BaseWindowWrapper<MainWindow>(other), minLevel(other.minLevel) {}

void MainWindow::InstallPort() {
    // Static, so the pointer handed to ViewPorts stays valid after this call returns.
    static MainWindowAdapter adapter;
    ViewPorts::UseMainWindow(&adapter);
}

void MainWindow::InitCtrl() {
    engine::Node* root = GetNode();
    btnWorld = windowkit::Control<engine::Button>(root, "Root/WorldBG/btnMap", kWindowName);
    worldBG = windowkit::Child(root, "Root/WorldBG", kWindowName);
    timeBG = windowkit::Child(root, "Root/TimePanel", kWindowName);
    Finger = windowkit::Child(root, "Root/Finger", kWindowName);
    // A sub-view exists only if its node was found, which is why every later use tests the pointer
    // first.
    if (timeBG) timePanelProxy = std::make_unique<TimePanelProxy>(timeBG);
    if (engine::Node* fly = windowkit::Child(root, "Root/FlyReward", kWindowName))
        flyRewardProxy = std::make_unique<FlyRewardProxy>(fly);
    if (engine::Node* panel = windowkit::Child(root, "Root/UpgradePanel", kWindowName))
        upgradePanel = std::make_unique<UpgradePanel>(panel);
    imgADUnlockBG = windowkit::Control<engine::Image>(root, "Root/ADUnlockBG", kWindowName);
    btnFree = windowkit::Control<engine::Button>(root, "Root/ADUnlockBG/imgProgress/btnFree", kWindowName);
    imgFreeProgress = windowkit::Control<engine::Image>(root, "Root/ADUnlockBG/imgProgress", kWindowName);
    imgIcon = windowkit::Control<engine::Image>(root, "Root/ADUnlockBG/imgProgress/btnFree/imgIcon", kWindowName);
}

void MainWindow::OnOpen() {
    // FreshFingerPos may have moved the finger under another node, so it is hidden through the
    // stored pointer. Hiding it also lets the next request place it again, as a finger already
    // active ignores requests.
    windowkit::SetActive(Finger, false);
    if (flyRewardProxy) flyRewardProxy->OnOpen();
    if (timePanelProxy) timePanelProxy->SetData();
    if (upgradePanel) upgradePanel->OnOpen();
    windowkit::SetActive(timeBG, WorldMgr::Instance().GetFloorUnlockNum() > 0);
    ADUnlockCheck();
}

void MainWindow::OnClose() {
    if (flyRewardProxy) flyRewardProxy->OnClose();
    if (timePanelProxy) timePanelProxy->ClearData();
    if (upgradePanel) upgradePanel->OnClose();
    BaseWindowWrapper<MainWindow>::OnClose();
}

void MainWindow::InitMsg() {
    windowkit::AddClick<&MainWindow::OnFreeClick>(btnFree, this);
    windowkit::AddClick<&MainWindow::OnWorldClick>(btnWorld, this);
    // bus_ collects the registrations, so ClearMsg drops all three with one call.
    bus_.Add(Send::RegisterMsg<&MainWindow::OnFloorUnlock>(SendType::FloorUnlock, this));
    bus_.Add(Send::RegisterMsg<&MainWindow::FreshADUnlock>(SendType::FreshADUnlock, this));
    bus_.Add(Send::RegisterMsg<&MainWindow::FreshFingerPos>(SendType::FreshFingerPos, this));
}

void MainWindow::ClearMsg() {
    windowkit::RemoveClick<&MainWindow::OnFreeClick>(btnFree, this);
    windowkit::RemoveClick<&MainWindow::OnWorldClick>(btnWorld, this);
    bus_.Clear();
}

void MainWindow::OnUpdate() {
    if (flyRewardProxy) flyRewardProxy->Update();
    if (timePanelProxy) timePanelProxy->Update();
    if (imgFreeProgress && windowkit::IsShown(windowkit::NodeOf(imgADUnlockBG)))
        imgFreeProgress->SetFillAmount(1.0f - ADTimeMgr::Instance().GetADCountDownFill());
}

void MainWindow::OnWorldClick() { WindowMgr::Instance().OpenWindow<MapWindow>(); }

void MainWindow::OnFreeClick() { WindowMgr::Instance().OpenWindow<ADFreeWindow>(); }

void MainWindow::OnFloorUnlock(const Args&) {
    // The map button's background and the time panel appear with the first unlocked floor and go
    // again if the count returns to zero.
    const bool any = WorldMgr::Instance().GetFloorUnlockNum() > 0;
    windowkit::SetActive(worldBG, any);
    windowkit::SetActive(timeBG, any);
    ADUnlockCheck();
}

void MainWindow::FreshADUnlock(const Args&) { ADUnlockCheck(); }

void MainWindow::FreshFloorMerge() { ADUnlockCheck(); }

// Shows the offer only while the highest level is above minLevel, FloorUnlockNumCheck is false and
// the ad timer allows it; if one of these fails, the offer is hidden.
void MainWindow::ADUnlockCheck() {
    engine::Node* offer = windowkit::NodeOf(imgADUnlockBG);
    if (!offer) return;
    const auto& worlds = WorldMgr::Instance();
    const int level = worlds.GetMaxLevel();
    const bool show = level > minLevel && !worlds.FloorUnlockNumCheck() && ADTimeMgr::Instance().isShowADUnlock;
    // Acts only on a change. Without this, every message arriving while the offer is up would
    // restart its countdown. The icon therefore keeps the level it had when the offer appeared.
    if (show == offer->ActiveSelf()) return;
    offer->SetActive(show);
    if (!show) return;
    ADTimeMgr::Instance().ResetADCountDown();
    // Level 7, for example, asks for the sprite "Lv7" from "UI".
    Util::SetSprite(imgIcon, "Lv" + std::to_string(level), "UI");
}

void MainWindow::FreshFingerPos(const Args& args) {
    // The first request wins: while the finger is active, later ones leave both its place and
    // upgradeType as they are.
    if (!Finger || Finger->ActiveSelf() || WorldMgr::Instance().currentWorldID() != kGuideWorldID) return;
    // The message carries the node to point at first and the upgrade type second; without a node
    // the finger stays hidden.
    engine::Node* target = ArgAs<engine::Node*>(args, 0);
    if (!target) return;
    Finger->SetActive(true);
    Finger->SetParent(target, true);
    upgradeType = ArgEnum<UpgradeType>(args, 1);
    // Done after the change of parent, so that zero means the target's own origin.
    Finger->SetLocalPosition(engine::Vec3{0, 0, 0});
}
