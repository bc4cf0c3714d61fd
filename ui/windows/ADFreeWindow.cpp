/*
 * Offers a tentacle of level showLv for a rewarded ad. OnOpen takes the level and FreshStep shows
 * its look and text; a click on btnAD starts the ad, and SuccessAD sends the unlock with that same
 * level before it closes the window. The level is read once per opening, so what was shown is what
 * is granted.
 */
#include "ui/windows/ADFreeWindow.h"

#include "ads/AdManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/tools/Util.h"
#include "model/ModelTypes.h"
#include "model/WorldMgr.h"
#include "ui/window/WindowMgr.h"
#include "ui/windows/TentacleLooks.h"
#include "ui/windows/WindowKit.h"

void ADFreeWindow::InitCtrl() {
    engine::Node* root = GetNode();
    txtDesc = windowkit::Control<engine::Text>(root, "Root/BG/txtDesc", kWindowName);
    btnAD = windowkit::Control<engine::Button>(root, "Root/BG/btnAD", kWindowName);
    btnClose = windowkit::Control<engine::Button>(root, "Root/BG/btnClose", kWindowName);
    skin = windowkit::Child(root, "Root/Model/tentacle/Skin", kWindowName);
    skinList = tentaclelooks::Children(skin);
}

void ADFreeWindow::OnOpen() {
    showLv = WorldMgr::Instance().GetMaxLevel();
    FreshStep();
}

void ADFreeWindow::FreshStep() {
    tentaclelooks::ShowLevel(skinList, showLv);
    if (showLv == describedLv_) return;  // the text is built only when the level changes
    // Starts at -1, so the first opening writes the text for a level of 0 or more.
    describedLv_ = showLv;
    Util::SetTextFormat(txtDesc, "Gain level {0} tentacle", showLv);
}

void ADFreeWindow::InitMsg() {
    windowkit::AddClick<&ADFreeWindow::OnADUnlockClick>(btnAD, this);
    windowkit::AddClick<&ADFreeWindow::OnCloseClick>(btnClose, this);
}

// Mirrors InitMsg pair by pair: a handler is removed with the same method and object it was added
// with.
void ADFreeWindow::ClearMsg() {
    windowkit::RemoveClick<&ADFreeWindow::OnADUnlockClick>(btnAD, this);
    windowkit::RemoveClick<&ADFreeWindow::OnCloseClick>(btnClose, this);
}

void ADFreeWindow::OnADUnlockClick() {
    // SuccessAD is the only callback passed; until it runs, nothing is granted and the window
    // stays open.
    AdManager::ShowRewardAD("TentacleReward", [this] { SuccessAD(); }, nullptr);
}

void ADFreeWindow::SuccessAD() {
    Send::SendMsg(SendType::OnStartADTime, {EnumArg(ADType::ADUnlock)});
    Send::SendMsg(SendType::FloorUnlock, {Arg{showLv}});
    WindowMgr::Instance().CloseWindow<ADFreeWindow>();
    // Sent last, so the change is announced after the unlock that causes it.
    Send::SendMsg(SendType::OnFloorNumChange);
}

void ADFreeWindow::OnCloseClick() { WindowMgr::Instance().CloseWindow<ADFreeWindow>(); }
