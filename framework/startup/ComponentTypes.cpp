#include "framework/startup/ComponentTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "refdata/LangProxy.h"

void RegisterComponentTypes() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<engine::Text>("Text");
    registry.Register<LangProxy>("LangProxy");
}
