/*
 * Creates windows on first request and tracks which are open. Opening goes through GetWindow,
 * which on a miss has InstantiateWin clone the asset, hand the node to the UI root and put it
 * under its layer; the result, null included, is cached in allList. openList holds views of
 * allList's keys, so an entry must not be erased while its window is open. Masks come from a
 * separate pool that grows on demand.
 */
#include "ui/window/WindowMgr.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/UiLayout.h"
#include "framework/assets/LocalAssetMgr.h"
#include "ui/window/BaseWindow.h"
#include "ui/window/MaskItemView.h"
#include "ui/window/UIRootTwoD.h"

using engine::Log;
using engine::Node;

WindowMgr::WindowMgr() = default;
WindowMgr::~WindowMgr() = default;

void WindowMgr::Clear() {
    allList.clear();
    openList.clear();
}

void WindowMgr::OpenWindow(std::string_view winName) {
    BaseWindow* window = GetWindow(winName);
    if (!window) {
        Log::Error("open window fail window is null {0}", winName);
        return;
    }
    if (window->hasOpen) return;
    // Done before this window enters openList, so the group sweep cannot close the window being
    // opened.
    if (const int group = window->windowInfo()->group; group != 0) CloseGroupWindow(group);
    // Stores a view of the map's own key, because the caller's string may not outlive the call;
    // map keys do not move when others are added.
    openList.push_back(allList.find(winName)->first);
    Node* node = window->GetNode();
    if (Node* layer = node->Parent()) node->SetSiblingIndex(layer->ChildCount() - 1);
    window->DoOpen();
}

void WindowMgr::CloseWindow(std::string_view winName) {
    BaseWindow* window = GetWindow(winName);
    if (!window) {
        Log::Error("open window fail window is null {0}", winName);
        return;
    }
    if (!window->hasOpen) return;
    // The name goes first, so IsOpen already answers false while DoClose runs.
    if (const auto it = std::find(openList.begin(), openList.end(), winName); it != openList.end())
        openList.erase(it);
    window->DoClose(true);
}

// Group 0 would match the open windows that belong to no group; OpenWindow never passes it.
void WindowMgr::CloseGroupWindow(int group) {
    // A copy: closing takes names out of openList while we walk.
    groupWalk_.assign(openList.begin(), openList.end());
    for (const std::string_view name : groupWalk_) {
        const auto it = allList.find(name);
        BaseWindow* window = it == allList.end() ? nullptr : it->second;
        if (window && window->windowInfo()->group == group) window->CloseWindow();
    }
}

BaseWindow* WindowMgr::GetWindow(std::string_view name) {
    if (const auto found = allList.find(name); found != allList.end()) return found->second;
    BaseWindow* window = InstantiateWin(name);
    allList.emplace(std::string(name), window);
    return window;
}

BaseWindow* WindowMgr::InstantiateWin(std::string_view winName) {
    const std::string name(winName);
    const Node* prototype = LocalAssetMgr::Instance().Load_UI(name);
    if (!prototype) {
        Log::Error("无法获得窗口{0}资源！", name);
        return nullptr;
    }
    std::unique_ptr<Node> node = prototype->Clone();
    BaseWindow* window = node->GetComponent<BaseWindow>();
    if (window) window->SetUp();
    node->SetName("Win_" + name);
    node->SetActive(false);
    if (!window) {
        Log::Error("预制上没有挂对应的脚本:{0}", name);
        return nullptr;
    }
    // Ownership passes to the UI root here; until this point an early return destroys the clone.
    UIRootTwoD::Adopt(std::move(node));
    WinSetParent(window);
    engine::UiLayout::ResolveNew(*window->GetNode());  // its first opening starts where it is drawn
    return window;
}

void WindowMgr::WinSetParent(BaseWindow* window) {
    const UIRootTwoD* root = UIRootTwoD::Instance();
    // Without a UI root the window is left under its present parent.
    if (!window || !root) return;
    Node* layer = nullptr;
    switch (window->windowInfo()->windowType) {
        case WindowType::Normal: layer = root->normalCanvas; break;
        case WindowType::Modal: layer = root->modalCanvas; break;
        case WindowType::Tips: layer = root->tipCanvas; break;
        case WindowType::System: layer = root->systemCanvas; break;
    }
    if (layer) window->GetNode()->SetParent(layer, /*keepWorld=*/false);
}

// Lends the first mask whose State is None and builds one only when none is free: with two in use,
// the third request adds a third. Returns null when the prefab cannot be loaded or its node is not
// adopted. The pool holds pointers, so masks already lent keep their address when the vector
// grows.
MaskItemView* WindowMgr::GetMaskView(Node* winTR) {
    MaskItemView* mask = nullptr;
    for (const auto& item : maskItemViewList)
        if (item->State == UIMaskState::None) {
            mask = item.get();
            break;
        }
    if (!mask) {
        const Node* prototype = LocalAssetMgr::Instance().Load_UIPrefab("WindowMask");
        Node* node = prototype ? UIRootTwoD::Adopt(prototype->Clone()) : nullptr;
        if (!node) return nullptr;
        maskItemViewList.push_back(std::make_unique<MaskItemView>(node));
        mask = maskItemViewList.back().get();
    }
    mask->SetData(winTR);
    return mask;
}

bool WindowMgr::IsOpen(std::string_view winName) const {
    return std::find(openList.begin(), openList.end(), winName) != openList.end();
}
