// Resources: maps a resource path ("refdata/world", "Prefab/Tentacle/Tentacle") to a file below the data
// root and reads it. The app sets the root once at start-up (tests point it at a temp folder); every
// file access of the game goes through here. Main thread only.
//
// The extension comes from the kind of load, so the game's paths stay extension-free:
//   Text -> .txt   Template -> .json   Image -> .png   Audio -> .wav   Font -> .ttf
// A path that would escape the root (absolute, "..", a backslash, empty) is rejected with an error line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/TextAsset.h"

namespace engine {

enum class ResourceKind { Text, Template, Image, Audio, Font };

class Resources {
public:
    // Changing the root drops every cached template (they were read from the old root).
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();  // "data" (relative to the working folder) until set

    static const char* Extension(ResourceKind kind);
    // The file a resource path names; nullopt (and an error line) when the path is rejected.
    static std::optional<std::filesystem::path> FileOf(std::string_view resourcePath, ResourceKind kind);
    static bool Exists(std::string_view resourcePath, ResourceKind kind);

    // The whole file; nullopt when it is missing or unreadable. A missing file is not logged here:
    // each caller reports it in its own words.
    static std::optional<std::string> ReadText(std::string_view resourcePath, ResourceKind kind = ResourceKind::Text);
    static std::optional<TextAsset> LoadText(std::string_view resourcePath);
};

}  // namespace engine
