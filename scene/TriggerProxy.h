// TriggerProxy: hands the physics trigger callbacks of its node's trigger volume to listeners, so a
// plain object (the hole) can hear them. Each list is called in registration order.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/TriggerListener.h"

class TriggerProxy : public engine::ComponentOf<TriggerProxy>, public engine::TriggerListener {
public:
    static constexpr const char* kTypeName = "TriggerProxy";
    using Listener = std::function<void(engine::Collider&)>;

    std::vector<Listener> onTriggerEnter;
    std::vector<Listener> onTriggerStay;
    std::vector<Listener> onTriggerExit;

    // Copies start without listeners: they belong to whoever registered them on the original.
    TriggerProxy() = default;
    TriggerProxy(const TriggerProxy& other) : ComponentOf(other), TriggerListener(other) {}

    void OnTriggerEnter(engine::Collider& other) override { Call(onTriggerEnter, other); }
    void OnTriggerStay(engine::Collider& other) override { Call(onTriggerStay, other); }
    void OnTriggerExit(engine::Collider& other) override { Call(onTriggerExit, other); }

private:
    static void Call(const std::vector<Listener>& list, engine::Collider& other) {
        for (const Listener& listener : list) listener(other);
    }
};
