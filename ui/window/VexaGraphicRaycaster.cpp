/*
 * Keeps a running best while the layer's node is walked under the pointer, then hands out the
 * winner both as the return value and in m_RaycastResults, which stays empty on a miss.
 */
#include "ui/window/VexaGraphicRaycaster.h"

#include "engine/ui/Canvas.h"

void VexaGraphicRaycaster::OnCreate() {
    engine::GraphicRaycaster::OnCreate();
    canvas = GetCanvas();
    m_RaycastResults.reserve(1);
}

engine::Graphic* VexaGraphicRaycaster::Raycast(engine::Vec2 worldPoint) {
    engine::Graphic* deepest = nullptr;
    // Below zero, so a graphic at depth 0 can win.
    int deepestDepth = -1;
    engine::UiHitTest::ForEach(*GetNode(), worldPoint, [&](engine::Graphic& graphic, int depth) {
        if (depth > deepestDepth) {  // strictly deeper: on a tie the first met stays
            deepest = &graphic;
            deepestDepth = depth;
        }
    });
    m_RaycastResults.clear();
    if (deepest) m_RaycastResults.push_back(deepest);
    return deepest;
}
