/*
 * Fills the shadow's radius and opacity from JSON fields, with the current values as fallbacks.
 */
#include "engine/look/BlobShadow.h"

#include "engine/core/FieldRead.h"

namespace engine {

void BlobShadow::ReadFields(const nlohmann::json& fields) {
    radius_ = ReadNumber(fields, "radius", radius_, "BlobShadow");
    opacity_ = ReadNumber(fields, "opacity", opacity_, "BlobShadow");
}

}  // namespace engine
