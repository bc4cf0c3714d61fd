/*
 * Moves the game from screen to screen: it records the old and the new state, closes the windows
 * of every group, then opens the windows the new state calls for.
 */
#include "ui/window/GameStateMgr.h"

#include "engine/core/Log.h"
#include "ui/window/WindowMgr.h"

namespace {
constexpr int kWindowGroups = 5;  // one per GameState value
}

void GameStateMgr::SwitchState(GameState state) {
    if (state == curState) engine::Log::Error("The Same State, Please Check Code");
    preState = curState;
    curState = state;
    CloseAllGroups();
    OpenStateWindows(state);
}

void GameStateMgr::CloseAllGroups() {
    // Covers groups 0 to 4, so a window authored with group 5 or above is outside this sweep.
    for (int group = 0; group < kWindowGroups; ++group) WindowMgr::Instance().CloseGroupWindow(group);
}

void GameStateMgr::OpenStateWindows(GameState state) {
    switch (state) {
        case GameState::None:
        case GameState::Battle:
        case GameState::GameOver:
            return;
        case GameState::Loading:
            WindowMgr::Instance().OpenWindow("LoadingWindow");
            return;
        case GameState::Main:
            WindowMgr::Instance().OpenWindow("TopDataWindow");
            WindowMgr::Instance().OpenWindow("MainWindow");
            return;
    }
    // Reached only by a value outside the enumeration, since each named state returns above.
    engine::Log::Error("Undefined:{0}", GameStateName(state));
}
