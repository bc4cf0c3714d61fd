/*
 * Translates layer names to numbers and back by scanning one table, so a new layer needs a row
 * there before either lookup can find it.
 */
#include "engine/physics/Layers.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr std::array<std::pair<std::string_view, int>, 4> kLayers{{
    {"Default", Layers::Default},
    {"UI", Layers::UI},
    {"Resource", Layers::Resource},
    {"NoCol", Layers::NoCol},
}};
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    for (const auto& [layerName, layer] : kLayers)
        if (layerName == name) return layer;
    // The caller can't tell this fallback from a genuine "Default", since both return 0.
    Log::Warning("Layers: unknown layer \"{0}\"; using Default", name);
    return Default;
}

std::string_view Layers::LayerToName(int layer) {
    for (const auto& [layerName, number] : kLayers)
        if (number == layer) return layerName;
    return {};
}

}  // namespace engine
