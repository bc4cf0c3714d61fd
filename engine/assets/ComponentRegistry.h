// ComponentRegistry: the one table from a component type name (as written in node templates) to a
// factory. The game registers its components explicitly at start-up, before the first template loads;
// registration is not done from static initialisers, which a static library may silently drop.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static ComponentRegistry& Instance();

    // Registering a name again replaces its factory (a test may register its own stand-in).
    template <class T>
    void Register(std::string name) {
        Add(std::move(name), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    void Add(std::string name, Factory factory);

    bool Has(std::string_view name) const;
    // A new component with default fields; nullptr for an unknown name.
    std::unique_ptr<Component> Create(std::string_view name) const;

private:
    ComponentRegistry() = default;

    struct Hash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    std::unordered_map<std::string, Factory, Hash, std::equal_to<>> factories_;
};

}  // namespace engine
