// The state machine of the screens. SwitchState is the only way to change state: it closes the
// windows of every group and opens the new state's windows. A plain singleton; Init/Clear are empty.
#pragma once

#include "framework/singleton/Singleton.h"
#include "ui/window/GameState.h"

class GameStateMgr : public Singleton<GameStateMgr> {
public:
    GameState curState = GameState::None;
    GameState preState = GameState::None;

    void Init() {}
    void Clear() {}

    // Switching to the current state is a caller's slip: logged, then performed anyway.
    void SwitchState(GameState state);

private:
    friend class Singleton<GameStateMgr>;
    GameStateMgr() = default;

    static void CloseAllGroups();
    static void OpenStateWindows(GameState state);
};
