// A transient one-line tip: readable for 1.5 s, then its closing animation (0.5 s) and it closes; a tap
// on it skips the rest of the 1.5 s. A tip opened while one is shown only replaces the text. A notice
// is a tip of a few lines in a smaller size that stays longer.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/routine/Routine.h"
#include "ui/window/BaseWindowWrapper.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

class VexaMsgTipWindow : public BaseWindowWrapper<VexaMsgTipWindow> {
public:
    static constexpr const char* kWindowName = "VexaMsgTipWindow";
    static constexpr float kCloseAnimTime = 0.5f;  // seconds of the "Close" animation
    static constexpr float kTipSeconds = 1.5f;
    static constexpr float kNoticeFontSize = 28;    // three lines fit the tip's box

    engine::Text* txtTitle = nullptr;    // "Root/imgBG/txtTitle"
    engine::Animator* m_anim = nullptr;  // on "Root/imgBG"
    engine::Button* btnClose = nullptr;  // "Root/btnClose"
    float curTime = 0;                   // seconds shown so far
    float closeTime = kTipSeconds;       // seconds before the tip starts to close
    engine::RoutineHandle coDelay;       // the pending close; set while the tip is closing

    // The message is titleStr with {0}, {1}, ... replaced by objs.
    void ShowTip(std::string_view titleStr, std::span<const std::string> objs = {});
    void ShowNotice(std::string_view text, float seconds);
    void OnCloseClick();

    // Lets the ad facade show its tips here; called once at start-up.
    static void InstallTipPort();

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnUpdate() override;

private:
    engine::Routine Delay();

    float tipFontSize_ = 0;  // the template's
};
