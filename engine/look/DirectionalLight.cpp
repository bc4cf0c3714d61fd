/*
 * Reads the light's colours and intensity from JSON and derives its direction from the node's
 * rotation.
 */
#include "engine/look/DirectionalLight.h"

#include "engine/core/ColorText.h"
#include "engine/core/FieldRead.h"
#include "engine/core/Node.h"

namespace engine {

void DirectionalLight::ReadFields(const nlohmann::json& fields) {
    color_ = ReadColor(fields, "color", color_, "DirectionalLight");
    intensity_ = ReadNumber(fields, "intensity", intensity_, "DirectionalLight");
    ambient_ = ReadColor(fields, "ambient", ambient_, "DirectionalLight");
}

// Unrotated it shines along +z; a node turned 90 degrees about x shines straight down.
Vec3 DirectionalLight::Direction() const { return (GetNode()->Rotation() * Vec3{0, 0, 1}).Normalized(); }

}  // namespace engine
