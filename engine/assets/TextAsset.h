// TextAsset: the contents of one text resource (a table, a manifest), as handed to loader callbacks.
// Plain value; whoever receives it by pointer may read it only for the duration of the call.
#pragma once

#include <string>

namespace engine {

struct TextAsset {
    std::string name;  // the resource path it was read from, e.g. "refdata/world"
    std::string text;  // the whole file, bytes as stored
};

}  // namespace engine
