/*
 * Gathers a frame into a list kept between frames, then lets the backend's Submit draw it. The
 * null backend only walks that list and adds up calls and triangles.
 */
#include "engine/render/Renderer.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Scene.h"

namespace engine {

void Renderer::DrawFrame(const Scene& scene) {
    CollectFrame(scene, width_, height_, list_);
    // Zeroed here because Submit adds to the counts.
    stats_ = {};
    Submit(list_, stats_);
}

void NullRenderer::Submit(const RenderList& list, FrameStats& stats) {
    for (const auto* draws : {&list.opaque, &list.blended})
        for (size_t i = 0; i < draws->size(); ++i) {
            // Compares neighbours only, so meshes A, A, B, A count as three calls.
            if (i == 0 || !SameBatch((*draws)[i - 1], (*draws)[i])) ++stats.drawCalls;
            stats.triangles += (*draws)[i].mesh->TriangleCount();
        }
    if (!list.shadows.empty()) {
        ++stats.drawCalls;
        stats.triangles += 2 * static_cast<int>(list.shadows.size());
    }
    if (!list.particles.empty()) ++stats.drawCalls;
    for (const ParticleSystem* system : list.particles) stats.triangles += 2 * static_cast<int>(system->Particles().size());
    stats.drawCalls += static_cast<int>(list.ui.commands.size());
    stats.triangles += 2 * list.ui.QuadCount();
}

}  // namespace engine
