// The single entry point for press feedback (haptics) of the buttons. A plain singleton with no state;
// this game gives no haptic feedback, so the entry point does nothing.
#pragma once

#include "framework/singleton/Singleton.h"

class SettingsMgr : public Singleton<SettingsMgr> {
public:
    void Init() {}
    void Clear() {}
    void PlayVirate() {}

private:
    friend class Singleton<SettingsMgr>;
    SettingsMgr() = default;
};
