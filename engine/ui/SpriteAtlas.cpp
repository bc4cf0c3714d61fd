/*
 * Resolves sprite names to entries of atlases that are parsed from JSON text on first request.
 * Find looks the pack up in one static map, runs LoadPack when it is absent, and returns a pointer
 * into the stored entry. Since std::map does not move its elements, loading further packs leaves
 * earlier pointers valid.
 */
#include <map>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {

using Pack = std::map<std::string, Sprite, std::less<>>;

std::map<std::string, std::optional<Pack>, std::less<>>& Packs() {
    static std::map<std::string, std::optional<Pack>, std::less<>> packs;
    return packs;
}

bool ReadNumbers(const nlohmann::json& entry, const char* key, float (&out)[4]) {
    const auto it = entry.find(key);
    // An absent "border" succeeds and leaves the caller's zeros in place; an absent "rect" fails
    // the entry.
    if (it == entry.end()) return key[0] == 'b';  // the border is optional
    if (!it->is_array() || it->size() != 4) return false;
    for (int i = 0; i < 4; ++i) {
        if (!(*it)[i].is_number()) return false;
        out[i] = (*it)[i].get<float>();
    }
    return true;
}

std::optional<Pack> LoadPack(std::string_view pack) {
    const std::string path = "Atlas/" + std::string(pack);
    const std::optional<std::string> text = Resources::ReadText(path, ResourceKind::Template);
    if (!text) {
        Log::Error("Sprite atlas {0}: {0}.json is missing", path);
        return std::nullopt;
    }
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends in the error below.
    const nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    const auto sprites = parsed.is_object() ? parsed.find("sprites") : parsed.end();
    if (sprites == parsed.end() || !sprites->is_object()) {
        Log::Error("Sprite atlas {0}: not a JSON object with \"sprites\"", path);
        return std::nullopt;
    }
    Pack out;
    for (const auto& [name, entry] : sprites->items()) {
        float rect[4] = {}, border[4] = {};
        if (!entry.is_object() || !ReadNumbers(entry, "rect", rect) || !ReadNumbers(entry, "border", border)) {
            Log::Error("Sprite atlas {0}: sprite \"{1}\" needs \"rect\" [x, y, w, h] (and an optional \"border\"); skipped",
                       path, name);
            // One bad entry costs only itself; the rest of the pack still loads.
            continue;
        }
        out.emplace(name, Sprite{std::string(pack), name, path, {rect[0], rect[1], rect[2], rect[3]},
                                 {border[0], border[1], border[2], border[3]}});
    }
    return out;
}

}  // namespace

const Sprite* SpriteAtlas::Find(std::string_view pack, std::string_view name) {
    auto& packs = Packs();
    auto it = packs.find(pack);
    // A failed load is stored as an empty optional, so later requests neither read the file nor
    // log again.
    if (it == packs.end()) it = packs.emplace(std::string(pack), LoadPack(pack)).first;
    if (!it->second) return nullptr;
    const auto sprite = it->second->find(name);
    return sprite == it->second->end() ? nullptr : &sprite->second;
}

const Sprite* SpriteAtlas::Find(std::string_view packAndName) {
    // Splits at the first slash: "UI/icons/coin" means pack "UI" and sprite "icons/coin".
    const size_t slash = packAndName.find('/');
    if (slash == std::string_view::npos) return nullptr;
    return Find(packAndName.substr(0, slash), packAndName.substr(slash + 1));
}

// Failed loads are forgotten too, so a pack that was missing is tried again on its next request.
void SpriteAtlas::ClearCache() { Packs().clear(); }

}  // namespace engine
