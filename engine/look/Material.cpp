/*
 * Turns a resource path into a shared Material. Load looks in a process-wide cache first and runs
 * Parse on a miss. What Parse returns is stored even when it is the grey fallback, so a bad file
 * is read and logged once until ClearCache.
 */
#include "engine/look/Material.h"

#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/ColorText.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// std::less<> lets find() take a string_view without building a std::string.
std::map<std::string, std::unique_ptr<Material>, std::less<>>& Cache() {
    static std::map<std::string, std::unique_ptr<Material>, std::less<>> cache;
    return cache;
}

Material Missing() {
    Material m;
    m.color = Material::MissingColor();
    return m;
}

Material Parse(std::string_view path) {
    const auto text = Resources::ReadText(path, ResourceKind::Template);
    if (!text) {
        Log::Warning("material {0} is missing: drawn grey", path);
        return Missing();
    }
    // The false turns parse errors into a discarded value instead of an exception; is_object()
    // then rejects it along with arrays and bare values.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        Log::Warning("material {0} is not a JSON object: drawn grey", path);
        return Missing();
    }
    Material m;
    m.color = ReadColor(json, "color", m.color, path);
    const auto flag = [&](const char* key, bool fallback) {
        const auto it = json.find(key);
        if (it == json.end()) return fallback;
        if (it->is_boolean()) return it->get<bool>();
        Log::Warning("material {0}: \"{1}\" is not true or false", path, key);
        return fallback;
    };
    m.unlit = flag("unlit", false);
    m.transparent = flag("transparent", false);
    if (const auto it = json.find("shading"); it != json.end()) {
        if (*it == "smooth") m.smooth = true;
        else if (*it != "flat") Log::Warning("material {0}: \"shading\" is \"flat\" or \"smooth\", not {1}", path, it->dump());
    }
    // A texture that is not a string is left empty, with no log line.
    if (const auto it = json.find("texture"); it != json.end() && it->is_string()) m.texture = it->get<std::string>();
    return m;
}

}  // namespace

const Material& Material::Load(std::string_view resourcePath) {
    auto& cache = Cache();
    if (const auto it = cache.find(resourcePath); it != cache.end()) return *it->second;
    auto material = std::make_unique<Material>(Parse(resourcePath));
    return *cache.emplace(std::string(resourcePath), std::move(material)).first->second;
}

// Destroys the materials, so references from earlier Load calls end here, including the pointer a
// MeshRenderer took from Load.
void Material::ClearCache() { Cache().clear(); }

}  // namespace engine
