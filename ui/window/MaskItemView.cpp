/*
 * Moves a pooled mask into a window's layer just behind that window, and marks it as used or free.
 */
#include "ui/window/MaskItemView.h"

#include "engine/core/Node.h"

void MaskItemView::SetData(engine::Node* winTR) {
    ItemGO->SetLayer(winTR->Layer());
    ItemGO->SetName("Mask");
    if (engine::Node* layer = winTR->Parent()) ItemGO->SetParent(layer, /*keepWorld=*/false);
    const int index = winTR->SiblingIndex();
    ItemGO->SetSiblingIndex(index);
    // Needed when the mask already sat lower in this layer: moving it from 0 to 2 shifts the
    // window from 2 to 1, in front of which the mask would lie.
    winTR->SetSiblingIndex(index + 1);
    State = UIMaskState::Use;
    ItemGO->SetActive(true);
}

void MaskItemView::ClearData() {
    State = UIMaskState::None;
    ItemGO->SetActive(false);
}
