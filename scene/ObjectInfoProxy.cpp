/*
 * Fills an object template's kind, offset, level and flags from JSON, with each member's current
 * value as the fallback.
 */
#include "scene/ObjectInfoProxy.h"

#include <nlohmann/json.hpp>

#include "engine/core/FieldRead.h"
#include "engine/core/Log.h"

void ObjectInfoProxy::ReadFields(const nlohmann::json& fields) {
    const int type = engine::FieldValue(fields, "objectType", static_cast<int>(objectType));
    // Tested before the cast, since a number outside 0 to 3 matches no ObjectType; objectType then
    // keeps the value it had, Static by default.
    if (type < 0 || type > 3)
        engine::Log::Error("ObjectInfoProxy objectType {0} is no kind of object: it stands as Static", type);
    else
        objectType = static_cast<ObjectType>(type);
    if (const auto it = fields.find("offset"); it != fields.end()) {
        if (engine::AreNumbers(*it, 3)) offset = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
        else engine::NoteWrongType("offset", *it);
    }
    level = engine::FieldValue(fields, "level", level);
    isHuman = engine::FieldValue(fields, "isHuman", isHuman);
    isAnimal = engine::FieldValue(fields, "isAnimal", isAnimal);
    isDog = engine::FieldValue(fields, "isDog", isDog);
}
