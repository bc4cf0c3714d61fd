/*
 * Adds speed times frame time to its own Euler angles and writes them to the node; without a valid
 * speed array the rate stays as it was.
 */
#include "scene/RotateProxy.h"

#include <nlohmann/json.hpp>

#include "engine/core/Node.h"
#include "engine/core/Time.h"

void RotateProxy::ReadFields(const nlohmann::json& fields) {
    if (const auto it = fields.find("speed"); it != fields.end() && it->is_array() && it->size() == 3)
        speed = {it->at(0).get<float>(), it->at(1).get<float>(), it->at(2).get<float>()};
}

void RotateProxy::OnUpdate() {
    engine::Node* node = GetNode();
    if (!started_) {
        // Read at the first update, so the spin starts from the node's authored pose.
        angles_ = node->LocalEulerAngles();
        started_ = true;
    }
    angles_ += speed * engine::Time::deltaTime;
    node->SetLocalEulerAngles(angles_);
}
