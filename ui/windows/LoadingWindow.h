// The loading screen: covers everything while the game is in its loading state (start-up and every
// change of world) and switches to the main state once start-up has finished and a second has passed.
#pragma once

#include "framework/bus/Args.h"
#include "ui/window/BaseWindowWrapper.h"

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
public:
    static constexpr const char* kWindowName = "LoadingWindow";

    float curTime = 0;      // seconds shown
    float waitTime = 1.0f;  // minimum seconds shown
    bool isComplete = false;

    void OnLoadingProgress(const Args& objs);  // the screen shows no progress value

protected:
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnUpdate() override;
};
