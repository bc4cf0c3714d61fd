// Layers: the fixed physics layers by name and number, so templates, game code and the physics step
// agree on them. Tags are plain strings on the node ("Resource", "Untagged", "Center").
#pragma once

#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int Default = 0;
    static constexpr int UI = 5;
    static constexpr int Resource = 8;  // catchable objects: what the hole's reach reacts to
    static constexpr int NoCol = 9;     // falling into the hole: never collides with the ground

    // The layer of a name; an unknown name is logged once per call and gives Default.
    static int NameToLayer(std::string_view name);
    // The name of a layer; "" for a number that has no name.
    static std::string_view LayerToName(int layer);
};

}  // namespace engine
