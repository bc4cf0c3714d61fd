// MaskItemView: one dimming mask of the window manager's pool, placed directly behind a window while
// it is open and left hidden under its last layer when freed.
#pragma once

#include "ui/window/WindowInfo.h"

namespace engine {
class Node;
}  // namespace engine

class MaskItemView {
public:
    explicit MaskItemView(engine::Node* itemGO) : ItemGO(itemGO) {}

    engine::Node* const ItemGO;
    UIMaskState State = UIMaskState::None;

    // Under the window's layer, directly behind the window; in use and shown.
    void SetData(engine::Node* winTR);
    // Free and hidden.
    void ClearData();
};
