// Every key the game stores, in one place: fixed names and the builders of per-world keys.
// Ids are written as plain decimal integers; an upgrade line is keyed by its type's name, never its
// number. Types and defaults of each key are the owners' business (CurrencyMgr, FloorInfo, ...).
#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

struct SaveKeys {
    static constexpr std::string_view GOLD = "Gold";                      // double as text, "0"
    static constexpr std::string_view DIAMOND = "Diamond";                // whole number as text, "0"
    static constexpr std::string_view CURRENTWORLDID = "CurrentWorldID";  // int, 1
    static constexpr std::string_view CURLEVEL = "CurLevel";              // int, 0
    static constexpr std::string_view PLAYER_AD_COUNT = "PLAYER_AD_COUNT";
    static constexpr std::string_view PLAYER_INTERSTITIAL_AD_COUNT = "PLAYER_INTERSTITIAL_AD_COUNT";
    static constexpr std::string_view AD_IS_FIRST_OPEN = "AD_IS_FIRST_OPEN";
    static constexpr std::string_view AD_CONSENT = "VEXA_AD_CONSENT";  // int: 1 granted, 0 non-personalised

    static constexpr std::string_view LEVEL = "Level";
    static constexpr std::string_view UNLOCK = "Unlock";
    static constexpr std::string_view CURWORLDLEVEL = "CurWorldLevel";

    // "World_{0}_Floor{1}_{2}": tentacle slot, tag Level or Unlock (World_1_Floor3_Level).
    static std::string Floor(int worldId, int floorId, std::string_view tag) {
        return fmt::format("World_{0}_Floor{1}_{2}", worldId, floorId, tag);
    }
    // "World_{0}_{1}_{2}": upgrade line by type name, tag Level (World_1_Expand_Level).
    static std::string Upgrade(int worldId, std::string_view typeName, std::string_view tag) {
        return fmt::format("World_{0}_{1}_{2}", worldId, typeName, tag);
    }
    // "World_{0}_{1}": map panel (tag Unlock) and tentacle presentation (tag CurWorldLevel).
    static std::string World(int worldId, std::string_view tag) {
        return fmt::format("World_{0}_{1}", worldId, tag);
    }
};
