#include "ui/window/WindowMgr.h"

#include "engine/core/Log.h"

void WindowMgr::Clear() {
    allList.clear();
    openList.clear();
}

void WindowMgr::OpenWindow(std::string_view winName) {
    if (!GetWindow(winName)) engine::Log::Error("open window fail window is null {0}", winName);
}

void WindowMgr::CloseWindow(std::string_view winName) {
    if (!GetWindow(winName)) engine::Log::Error("open window fail window is null {0}", winName);
}

void WindowMgr::CloseGroupWindow(int) {}  // nothing can be open yet

BaseWindow* WindowMgr::GetWindow(std::string_view name) {
    const auto found = allList.find(name);
    if (found != allList.end()) return found->second;
    BaseWindow* window = InstantiateWin(name);
    allList.emplace(std::string(name), window);
    return window;
}

BaseWindow* WindowMgr::InstantiateWin(std::string_view winName) {
    engine::Log::Error("无法获得窗口{0}资源！", winName);
    return nullptr;
}
