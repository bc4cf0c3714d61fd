// UiQuery: finds UI nodes by path and tells where they are on screen, for the test harness, the
// autoplayer and --report. A path starts with a window's node name ("Win_MainWindow/Root/WorldBG/btnMap"),
// or with a layer ("NormalPanel/Win_MainWindow/..."); it is looked up under the UI root's layers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/ui/Rect.h"

namespace engine {
class Node;
}  // namespace engine

class UiQuery {
public:
    static engine::Node* Find(std::string_view path);
    // The node's rect on screen in pixels: x, y the top-left corner (y down), the bounds of its rect's
    // four corners. nullopt when the node has no RectTransform or is not shown. Uses the current layout.
    static std::optional<engine::Rect> ScreenRect(const engine::Node& node);
    // Path of the node from its window's root ("Win_X/Root/btn"), or from the UI root's layer.
    static std::string PathOf(const engine::Node& node);
    // The open windows in opening order, each with its shown buttons: path, screen rect [x, y, w, h]
    // in pixels and whether it is interactable.
    static nlohmann::json ReportOpenWindows();
};
