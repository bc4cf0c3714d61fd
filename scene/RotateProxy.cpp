/*
 * Turns a node at a constant rate by adding speed times frame time to its own running sum of
 * angles.
 */
#include "scene/RotateProxy.h"

#include <nlohmann/json.hpp>

#include "engine/core/FieldRead.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

void RotateProxy::ReadFields(const nlohmann::json& fields) {
    if (const auto it = fields.find("speed"); it != fields.end()) {
        if (engine::AreNumbers(*it, 3)) speed = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
        else engine::NoteWrongType("speed", *it);
    }
}

void RotateProxy::OnUpdate() {
    engine::Node* node = GetNode();
    // The first update starts from the node's present angles, so an authored rotation is kept.
    if (!started_) {
        angles_ = node->LocalEulerAngles();
        started_ = true;
    }
    angles_ += speed * engine::Time::deltaTime;
    node->SetLocalEulerAngles(angles_);
}
