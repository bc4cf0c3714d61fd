/*
 * Times the loading screen and leaves it for the main state once both the minimum time and
 * start-up are done.
 */
#include "ui/windows/LoadingWindow.h"

#include "engine/core/Time.h"
#include "engine/store/Store.h"
#include "framework/bus/Send.h"
#include "ui/window/GameStateMgr.h"
#include "ui/windows/VexaMsgTipWindow.h"

void LoadingWindow::OnLoadingProgress(const Args&) {}

void LoadingWindow::OnPreOpen() {
    // The window object is reused for every opening, so both values start afresh here.
    curTime = 0;
    isComplete = false;
}

void LoadingWindow::InitMsg() {
    bus_ = Send::RegisterMsg<&LoadingWindow::OnLoadingProgress>(SendType::LoadingProgress, this);
}

void LoadingWindow::ClearMsg() {
    bus_.Disconnect();
}

void LoadingWindow::OnUpdate() {
    curTime += engine::Time::deltaTime;
    if (curTime < waitTime || isComplete || !startupDone) return;
    // Set before the switch, so a later update cannot switch again.
    isComplete = true;
    GameStateMgr::Instance().SwitchState(GameState::Main);
    if (engine::Store::SetAsideAtStart() && !toldOfSetAside_) {
        toldOfSetAside_ = true;  // the game may come back to loading: the player is told once
        // Shown after the switch, whose closing of window groups therefore cannot take the notice
        // down.
        if (VexaMsgTipWindow* tip = VexaMsgTipWindow::Instance()) tip->ShowNotice(kSetAsideNotice, kSetAsideSeconds);
    }
}
