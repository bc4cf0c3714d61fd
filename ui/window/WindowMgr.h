// The window manager: finds a window by its class name, creates it once from "ui/Win_<name>", keeps
// it for the process, opens and closes it, and closes whole groups. A plain singleton.
// Until the window framework lands, no window asset can be created: every request is reported as
// the missing window it is, and nothing is ever open.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/singleton/Singleton.h"

class BaseWindow;

class WindowMgr : public Singleton<WindowMgr> {
public:
    std::map<std::string, BaseWindow*, std::less<>> allList;  // every window requested; none when its asset is missing
    std::vector<std::string> openList;                         // open windows, in opening order

    void Init() {}
    void Clear();

    template <class T>
    void OpenWindow() { OpenWindow(T::kWindowName); }
    template <class T>
    void CloseWindow() { CloseWindow(T::kWindowName); }

    void OpenWindow(std::string_view winName);
    void CloseWindow(std::string_view winName);
    void CloseGroupWindow(int group);
    BaseWindow* GetWindow(std::string_view name);
    BaseWindow* InstantiateWin(std::string_view winName);

private:
    friend class Singleton<WindowMgr>;
    WindowMgr() = default;
};
