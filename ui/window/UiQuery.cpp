/*
 * Lets tools address the live UI by path. Find turns a path into a node, PathOf does the reverse,
 * and ScreenRect tells where a node lies on the screen. ReportOpenWindows combines the last two
 * into a JSON list of open windows and their buttons, whose paths can be given back to Find.
 */
#include "ui/window/UiQuery.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSpace.h"
#include "ui/window/BaseWindow.h"
#include "ui/window/UIRootTwoD.h"
#include "ui/window/WindowMgr.h"

using engine::Node;

engine::Node* UiQuery::Find(std::string_view path) {
    const UIRootTwoD* root = UIRootTwoD::Instance();
    if (!root) return nullptr;
    // Searching from the root first lets a path start with a layer's name. Otherwise the layers
    // are tried from normal to system, and the first match wins.
    if (Node* direct = root->GetNode()->Find(path)) return direct;
    for (Node* layer : {root->normalCanvas, root->modalCanvas, root->tipCanvas, root->systemCanvas})
        if (Node* found = layer ? layer->Find(path) : nullptr) return found;
    return nullptr;
}

std::optional<engine::Rect> UiQuery::ScreenRect(const Node& node) {
    const auto* rect = node.GetComponent<engine::RectTransform>();
    if (!rect || !node.ActiveInHierarchy()) return std::nullopt;
    const engine::Rect local = rect->LocalRect();
    const engine::Mat4& toWorld = node.LocalToWorld();
    // The limits start inverted, so the first corner replaces all four.
    float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;
    for (const engine::Vec2 corner : {engine::Vec2{local.x, local.y}, engine::Vec2{local.XMax(), local.y},
                                      engine::Vec2{local.x, local.YMax()}, engine::Vec2{local.XMax(), local.YMax()}}) {
        // All four corners are converted, because a rotation or a flipped axis can change which
        // one is leftmost or topmost. Corners spanning (10, 40) to (110, 90) give x 10, y 40,
        // width 100, height 50.
        const engine::Vec2 px = engine::UiSpace::WorldToScreen(toWorld.MultiplyPoint({corner.x, corner.y, 0}));
        left = std::min(left, px.x);
        right = std::max(right, px.x);
        top = std::min(top, px.y);
        bottom = std::max(bottom, px.y);
    }
    return engine::Rect{left, top, right - left, bottom - top};
}

std::string UiQuery::PathOf(const Node& node) {
    const UIRootTwoD* root = UIRootTwoD::Instance();
    const auto isLayer = [root](const Node* n) {
        return root && (n == root->GetNode() || n == root->normalCanvas || n == root->modalCanvas ||
                        n == root->tipCanvas || n == root->systemCanvas);
    };
    std::string path = node.Name();
    // Stops below the layer, so a button comes out as "Win_MainWindow/Root/WorldBG/btnMap", the
    // form that Find accepts. Without a UI root the path runs up to the topmost node.
    for (const Node* n = node.Parent(); n && !isLayer(n); n = n->Parent()) path = n->Name() + "/" + path;
    return path;
}

nlohmann::json UiQuery::ReportOpenWindows() {
    nlohmann::json windows = nlohmann::json::array();
    std::vector<engine::Button*> buttons;
    for (const std::string_view name : WindowMgr::Instance().openList) {
        BaseWindow* window = WindowMgr::Instance().GetWindow(name);
        if (!window) continue;
        nlohmann::json entry{{"name", name}, {"buttons", nlohmann::json::array()}};
        buttons.clear();
        window->GetNode()->GetComponentsInChildren(buttons);
        for (const engine::Button* button : buttons) {
            const std::optional<engine::Rect> rect = ScreenRect(*button->GetNode());
            // Leaves out buttons that are hidden or have no RectTransform. Buttons that cannot be
            // pressed stay in with their flag, and so do those covered by another window, since
            // overlap is not tested.
            if (!rect) continue;
            entry["buttons"].push_back({{"path", PathOf(*button->GetNode())},
                                        {"rect", {rect->x, rect->y, rect->width, rect->height}},
                                        {"interactable", button->Interactable()}});
        }
        windows.push_back(std::move(entry));
    }
    return windows;
}
