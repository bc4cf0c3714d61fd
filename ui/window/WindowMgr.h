// The window manager: finds a window by its class name, creates it once from "ui/Win_<name>" and keeps
// it for the process, opens and closes it, closes whole groups, and lends the dimming masks. A plain
// singleton. A name whose asset is missing (or has no window component) is remembered as missing:
// later requests fail at once, with "open window fail window is null <name>" from open and close.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/singleton/Singleton.h"

namespace engine {
class Node;
}  // namespace engine

class BaseWindow;
class MaskItemView;

class WindowMgr : public Singleton<WindowMgr> {
public:
    std::map<std::string, BaseWindow*, std::less<>> allList;  // every window requested; none when missing
    // Open windows, in opening order; each name is the key of its allList entry (valid until Clear).
    std::vector<std::string_view> openList;
    std::vector<std::unique_ptr<MaskItemView>> maskItemViewList;  // the masks, free and in use

    void Init() {}
    // Forgets the windows (their nodes stay in the scene); the mask pool is kept.
    void Clear();

    template <class T>
    void OpenWindow() { OpenWindow(T::kWindowName); }
    template <class T>
    void CloseWindow() { CloseWindow(T::kWindowName); }

    // By name, for the state machine, which cannot name the window classes.
    void OpenWindow(std::string_view winName);
    void CloseWindow(std::string_view winName);
    void CloseGroupWindow(int group);
    BaseWindow* GetWindow(std::string_view name);
    BaseWindow* InstantiateWin(std::string_view winName);
    void WinSetParent(BaseWindow* window);
    MaskItemView* GetMaskView(engine::Node* winTR);

    bool IsOpen(std::string_view winName) const;

private:
    friend class Singleton<WindowMgr>;
    WindowMgr();
    ~WindowMgr();

    std::vector<std::string_view> groupWalk_;  // reused copy of openList for CloseGroupWindow
};
