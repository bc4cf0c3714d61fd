/*
 * Logs failed lookups for the window helpers, naming the owner and the path.
 */
#include "ui/windows/WindowKit.h"

#include "engine/core/Log.h"

namespace windowkit {

// A null root is logged like a missing path, so callers check only the result.
engine::Node* Child(const engine::Node* root, std::string_view path, std::string_view owner) {
    engine::Node* node = root ? root->Find(path) : nullptr;
    if (!node) engine::Log::Error("{0}: child \"{1}\" is missing from its template", owner, path);
    return node;
}

void ReportMissingComponent(std::string_view owner, std::string_view path, std::string_view type) {
    engine::Log::Error("{0}: child \"{1}\" has no {2}", owner, path, type);
}

}  // namespace windowkit
