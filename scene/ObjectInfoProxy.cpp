/*
 * Copies a template's authored fields into the component; an absent key leaves its member
 * unchanged.
 */
#include "scene/ObjectInfoProxy.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

void ObjectInfoProxy::ReadFields(const nlohmann::json& fields) {
    const int type = fields.value("objectType", static_cast<int>(objectType));
    // Tested before the cast, because a number such as 4 would match no enumerator.
    if (type < 0 || type > 3)
        engine::Log::Error("ObjectInfoProxy objectType {0} is no kind of object: it stands as Static", type);
    else
        objectType = static_cast<ObjectType>(type);
    // An offset that is not an array of three is ignored whole.
    if (const auto it = fields.find("offset"); it != fields.end() && it->is_array() && it->size() == 3)
        offset = {it->at(0).get<float>(), it->at(1).get<float>(), it->at(2).get<float>()};
    level = fields.value("level", level);
    isHuman = fields.value("isHuman", isHuman);
    isAnimal = fields.value("isAnimal", isAnimal);
    isDog = fields.value("isDog", isDog);
}
