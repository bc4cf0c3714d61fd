// Renderer: draws the scene graph in step 7 of the frame. The front end gathers a RenderList; a
// backend draws it (GLES 3.0) or only counts it (the null backend, for tests and headless checks).
#pragma once

#include "engine/render/RenderList.h"

namespace engine {

class Scene;

class Renderer {
public:
    virtual ~Renderer() = default;

    // Gathers and draws one frame of the scene at the current target size.
    void DrawFrame(const Scene& scene);
    void SetTargetSize(int width, int height) { width_ = width; height_ = height; }
    const FrameStats& Stats() const { return stats_; }  // of the last frame drawn
    const RenderList& LastList() const { return list_; }

protected:
    virtual void Submit(const RenderList& list, FrameStats& stats) = 0;

private:
    int width_ = 750, height_ = 1334;
    RenderList list_;
    FrameStats stats_;
};

// Draws nothing; counts what a GPU backend would draw: one call per batch of meshes, one per shadow
// batch, one per particle batch and one per UI command.
class NullRenderer final : public Renderer {
protected:
    void Submit(const RenderList& list, FrameStats& stats) override;
};

}  // namespace engine
