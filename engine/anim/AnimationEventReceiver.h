// AnimationEventReceiver: what a component on an Animator's node implements to hear the events its
// clips fire at their authored times (the merge animation tells its window it has ended this way).
#pragma once

#include <string>

namespace engine {

class AnimationEventReceiver {
public:
    virtual void OnAnimationEvent(const std::string& name) = 0;

protected:
    AnimationEventReceiver() = default;
    AnimationEventReceiver(const AnimationEventReceiver&) = default;
    AnimationEventReceiver& operator=(const AnimationEventReceiver&) = default;
    ~AnimationEventReceiver() = default;
};

}  // namespace engine
