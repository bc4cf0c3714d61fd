// TriggerListener: what a component on a trigger collider's node implements to hear of colliders
// entering, staying in and leaving the trigger volume, called from inside the physics step.
#pragma once

namespace engine {

class Collider;

class TriggerListener {
public:
    // The step the overlap begins.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    // Every later step while it lasts.
    virtual void OnTriggerStay(Collider& /*other*/) {}
    // The step it ends, or the other collider's node went inactive or the collider was disabled.
    // A destroyed collider leaves without a call.
    virtual void OnTriggerExit(Collider& /*other*/) {}

protected:
    TriggerListener() = default;
    TriggerListener(const TriggerListener&) = default;
    TriggerListener& operator=(const TriggerListener&) = default;
    ~TriggerListener() = default;
};

}  // namespace engine
