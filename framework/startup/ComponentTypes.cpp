#include "framework/startup/ComponentTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "refdata/LangProxy.h"

void RegisterComponentTypes() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<engine::Text>("Text");
    registry.Register<LangProxy>("LangProxy");
    registry.Register<engine::MeshRenderer>("MeshRenderer");
    registry.Register<engine::BlobShadow>("BlobShadow");
    registry.Register<engine::Camera>("Camera");
    registry.Register<engine::DirectionalLight>("DirectionalLight");
}
