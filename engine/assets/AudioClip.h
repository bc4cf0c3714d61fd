// AudioClip: a sound resource resolved to its file; the audio service decodes and plays it.
// Plain value, returned by the asset loaders.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

struct AudioClip {
    std::string name;            // resource path, e.g. "Sound/click"
    std::filesystem::path file;  // the file below the data root
};

}  // namespace engine
