// The map: one entry per world, matched to the world table by position; the player travels to a
// bought world or buys a locked one for gold and travels there at once (through the loading state).
#pragma once

#include <memory>
#include <vector>

#include "ui/window/BaseWindowWrapper.h"
#include "ui/windows/WorldPanel.h"

namespace engine {
class Button;
class Node;
}  // namespace engine
class RefWorld;

class MapWindow : public BaseWindowWrapper<MapWindow> {
public:
    static constexpr const char* kWindowName = "MapWindow";

    engine::Button* btnClose = nullptr;          // "Root/outline/btnClose"
    engine::Node* worldPanel = nullptr;          // "Root/outline/BG/WorldPanel": one child per world
    std::vector<const RefWorld*> refWorldList;   // table order
    std::vector<std::unique_ptr<WorldPanel>> worldList;  // one per child of worldPanel

    MapWindow() = default;
    MapWindow(const MapWindow& other) : BaseWindowWrapper<MapWindow>(other) {}  // built by InitCtrl

    void OnCloseClick();

protected:
    void InitCtrl() override;
    void OnOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;
};
