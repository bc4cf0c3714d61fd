/*
 * Keeps one list of live objects per component type, filled by the create hook and emptied by the
 * destroy hook, and finds the canvas a node belongs to by climbing its parents. The scaler's
 * rectangle and scale both come from UiSpace's reference height, so they agree with each other.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/FieldRead.h"
#include "engine/core/Node.h"
#include "engine/ui/UiSpace.h"

namespace engine {

namespace {

template <class T>
std::vector<T*>& Registry() {
    static std::vector<T*> live;
    return live;
}

template <class T>
void Unregister(T* item) {
    auto& live = Registry<T>();
    // The rest keep their order, so the list stays in creation order.
    live.erase(std::remove(live.begin(), live.end(), item), live.end());
}

}  // namespace

std::span<Canvas* const> Canvas::All() { return Registry<Canvas>(); }
Canvas* Canvas::Of(const Node* node) {
    for (; node; node = node->Parent())
        if (Canvas* canvas = node->GetComponent<Canvas>()) return canvas;
    return nullptr;
}

void Canvas::OnCreate() { Registry<Canvas>().push_back(this); }
void Canvas::OnDestroy() { Unregister(this); }
void Canvas::ReadFields(const nlohmann::json& fields) { sortingOrder_ = FieldValue(fields, "sortingOrder", sortingOrder_); }

Rect CanvasScaler::CanvasRect() {
    const float height = UiSpace::ReferenceHeight();
    return {-kReferenceWidth * 0.5f, -height * 0.5f, kReferenceWidth, height};
}

void CanvasScaler::FitScreen() {
    // A reference height of 1000 points gives 10 / 1000 = 0.01 units per point.
    const float scale = kScreenUnits / UiSpace::ReferenceHeight();
    if (GetNode()->LocalScale() != Vec3{scale, scale, scale}) GetNode()->SetLocalScale({scale, scale, scale});
}

std::span<CanvasScaler* const> CanvasScaler::All() { return Registry<CanvasScaler>(); }
void CanvasScaler::OnCreate() { Registry<CanvasScaler>().push_back(this); }
void CanvasScaler::OnDestroy() { Unregister(this); }

}  // namespace engine
