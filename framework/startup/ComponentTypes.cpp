/*
 * Fills the component registry with the type names templates use: engine types first, then
 * LangProxy directly, then scene and ui types.
 */
#include "framework/startup/ComponentTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/platform/EngineComponents.h"
#include "refdata/LangProxy.h"
#include "scene/SceneComponents.h"
#include "ui/UiComponents.h"

void RegisterComponentTypes() {
    engine::RegisterEngineComponentTypes();
    engine::ComponentRegistry::Instance().Register<LangProxy>("LangProxy");
    RegisterSceneComponentTypes();
    RegisterUiComponentTypes();
}
