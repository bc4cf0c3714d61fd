// The loading screen: covers everything while the game is in its loading state (start-up and every
// change of world) and switches to the main state once start-up has finished and a second has passed.
#pragma once

#include "framework/bus/Send.h"
#include "ui/window/BaseWindowWrapper.h"

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
public:
    static constexpr const char* kWindowName = "LoadingWindow";

    float curTime = 0;      // seconds shown
    float waitTime = 1.0f;  // minimum seconds shown
    bool isComplete = false;

    void OnLoadingProgress(const Args& objs);  // the screen shows no progress value

    // Start-up says so once, when every manager has started (the end of Launch.InitLogic); until then
    // the screen stays whatever the time shown. Never reset: a change of world waits only the second.
    static void StartupDone() { startupDone = true; }
    static inline bool startupDone = false;

    // Shown over the game once, when it first shows, if anything of the save was set aside as it opened.
    static constexpr const char* kSetAsideNotice =
        "Part of your save could not be read;\na copy is kept.\nThe rest of your progress is here.";
    static constexpr float kSetAsideSeconds = 4;

protected:
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnUpdate() override;

private:
    Send::Connection bus_;  // its registration on the bus
    static inline bool toldOfSetAside_ = false;
};
