/*
 * Ties each component class to its kTypeName in the shared registry, through which templates name
 * their components; a new scene component needs its line here too.
 */
#include "scene/SceneComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "scene/FXProxy.h"
#include "scene/FxEarnProxy.h"
#include "scene/HoleCreate.h"
#include "scene/ObjectInfoProxy.h"
#include "scene/RotateProxy.h"
#include "scene/TentacleProxy.h"
#include "scene/TriggerProxy.h"

void RegisterSceneComponentTypes() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<ObjectInfoProxy>(ObjectInfoProxy::kTypeName);
    // TargetProxy has neither fields nor behaviour, but templates can only carry the mark if its
    // name is registered.
    registry.Register<TargetProxy>(TargetProxy::kTypeName);
    registry.Register<TriggerProxy>(TriggerProxy::kTypeName);
    registry.Register<RotateProxy>(RotateProxy::kTypeName);
    registry.Register<TentacleProxy>(TentacleProxy::kTypeName);
    registry.Register<FXProxy>(FXProxy::kTypeName);
    registry.Register<FxEarnProxy>(FxEarnProxy::kTypeName);
    registry.Register<HoleCreate>(HoleCreate::kTypeName);
}
