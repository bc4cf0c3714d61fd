// VexaGraphicRaycaster: the hit tester of one UI layer (on the layer's node, beside its Canvas). Of all
// qualifying graphics under the pointer it reports one: the greatest drawing depth, and on equal depth
// the one met first in the layer's list. No physics blocking. Allocates nothing per test.
#pragma once

#include <vector>

#include "engine/ui/GraphicRaycaster.h"

class VexaGraphicRaycaster : public engine::ComponentOf<VexaGraphicRaycaster, engine::GraphicRaycaster> {
public:
    VexaGraphicRaycaster() = default;
    VexaGraphicRaycaster(const VexaGraphicRaycaster& other) : ComponentOf(other) {}

    engine::Canvas* canvas = nullptr;                // the layer it serves, taken at creation
    std::vector<engine::Graphic*> m_RaycastResults;  // the reported graphic of the last test (0 or 1)

    engine::Graphic* Raycast(engine::Vec2 worldPoint) override;

protected:
    void OnCreate() override;
};
