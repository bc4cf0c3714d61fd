// Sits beside the merge animation's animator: the animation's end event reaches the merge window
// through it, which then closes and presents the new tentacle.
#pragma once

#include <string>
#include <string_view>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Component.h"

class AnimationEvent : public engine::ComponentOf<AnimationEvent>, public engine::AnimationEventReceiver {
public:
    static constexpr std::string_view kShowNewTentWindow = "ShowNewTentWindow";

    void ShowNewTentWindow();
    void OnAnimationEvent(const std::string& name) override;
};
