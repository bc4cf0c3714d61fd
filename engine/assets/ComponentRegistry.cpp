/*
 * Keeps component factories by name in a single table, built on the first call to Instance.
 */
#include "engine/assets/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(std::string name, Factory factory) {
    factories_.insert_or_assign(std::move(name), std::move(factory));
}

bool ComponentRegistry::Has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    // The transparent hash lets find take the string_view directly, without building a
    // std::string.
    const auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

}  // namespace engine
