// Canvas: one drawing layer of the UI (the root's "NormalPanel", "ModalPanel", ...). Layers draw after
// the 3-D scene in increasing sortingOrder, each subtree depth first (a later child on top); the hit
// test tries them the other way round. CanvasScaler: on the UI root node, it fits the reference canvas
// (750 points wide) to the screen and scales the root so that world positions are UI world units.
// Both keep a registry of the live ones, for the layout pass, the hit test and the renderer.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Node;

class Canvas : public ComponentOf<Canvas> {
public:
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Created (live) canvases, in creation order; valid until a canvas is created or destroyed.
    static std::span<Canvas* const> All();
    // The canvas the node is drawn in (on it or its nearest ancestor); nullptr outside the UI.
    static Canvas* Of(const Node* node);

    void ReadFields(const nlohmann::json& fields) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    int sortingOrder_ = 0;
};

class CanvasScaler : public ComponentOf<CanvasScaler> {
public:
    static constexpr float kReferenceWidth = 750;  // points; the height follows the screen's shape
    static constexpr float kScreenUnits = 10;      // UI world units from the bottom of the screen to its top

    // The reference canvas: 750 points wide, centred on the root's origin.
    static Rect CanvasRect();
    // Sets the root's uniform scale (points to world units) for the current screen.
    void FitScreen();

    static std::span<CanvasScaler* const> All();

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace engine
