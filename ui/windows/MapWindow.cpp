/*
 * Pairs world table rows with the panel's child entries by index. InitCtrl builds both lists once,
 * OnOpen fills the entries and OnClose clears them again.
 */
#include "ui/windows/MapWindow.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "refdata/RefWorld.h"
#include "ui/window/WindowMgr.h"
#include "ui/windows/WindowKit.h"

void MapWindow::InitCtrl() {
    btnClose = windowkit::Control<engine::Button>(GetNode(), "Root/outline/btnClose", kWindowName);
    worldPanel = windowkit::Child(GetNode(), "Root/outline/BG/WorldPanel", kWindowName);
    // Stores pointers to the rows inside cacheMap, not copies, so those rows must stay in place as
    // long as this window uses them.
    for (const auto& [id, row] : RefWorld::cacheMap) refWorldList.push_back(&row);
    // Without the panel worldList stays empty and OnOpen fills nothing, but the close button has
    // already been looked up.
    if (!worldPanel) return;
    for (int i = 0; i < worldPanel->ChildCount(); ++i)
        worldList.push_back(std::make_unique<WorldPanel>(worldPanel->Child(i)));
    if (worldList.size() < refWorldList.size())
        engine::Log::Error("MapWindow: {0} worlds but only {1} entries; the last worlds are not shown",
                           refWorldList.size(), worldList.size());
}

void MapWindow::OnOpen() {
    // The shorter list sets the limit: 5 worlds with 4 entries fill 4, and the fifth world is left
    // out.
    const std::size_t shown = std::min(refWorldList.size(), worldList.size());
    for (std::size_t i = 0; i < shown; ++i) worldList[i]->SetData(refWorldList[i]);
}

void MapWindow::OnClose() {
    for (auto& entry : worldList) entry->ClearData();
    BaseWindowWrapper<MapWindow>::OnClose();
}

void MapWindow::InitMsg() { windowkit::AddClick<&MapWindow::OnCloseClick>(btnClose, this); }

void MapWindow::ClearMsg() { windowkit::RemoveClick<&MapWindow::OnCloseClick>(btnClose, this); }

void MapWindow::OnCloseClick() { WindowMgr::Instance().CloseWindow<MapWindow>(); }
