// ObjectInfoProxy: what kind of catchable object an object template is, authored on its root:
// "objectType" (0 Static, 1 Plane, 2 Move, 3 Traffic), "offset" [x, y, z], "level", "isHuman",
// "isAnimal", "isDog".
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "scene/SceneTypes.h"

class ObjectInfoProxy : public engine::ComponentOf<ObjectInfoProxy> {
public:
    static constexpr const char* kTypeName = "ObjectInfoProxy";

    ObjectType objectType = ObjectType::Static;
    engine::Vec3 offset{};
    int level = 1;
    bool isHuman = false;
    bool isAnimal = false;
    bool isDog = false;

    void ReadFields(const nlohmann::json& fields) override;
};

// TargetProxy: marks a grab marker of an object (a visual hidden until a tentacle holds that point).
class TargetProxy : public engine::ComponentOf<TargetProxy> {
public:
    static constexpr const char* kTypeName = "TargetProxy";
};
