// GlesRenderer: the GLES 3.0 backend (GLSL ES 3.00, so a browser build runs the same shaders). It
// draws into whatever framebuffer is bound when a frame is submitted (the window's or an offscreen
// target's), in the rectangle set by SetViewport. Needs a current context from its construction on.
// Every GPU resource is a copy of something the CPU side keeps (shader sources, meshes, the font's
// atlas, the sprite atlases' files), so a lost context costs nothing but the time to rebuild.
#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

class GlesRenderer final : public Renderer {
public:
    GlesRenderer();
    ~GlesRenderer() override;

    // False when the shaders did not build (logged): every frame then only clears.
    bool Ready() const;
    // The frame's rectangle inside a framebuffer of fbWidth x fbHeight; the rest is cleared black.
    void SetViewport(int x, int y, int fbWidth, int fbHeight);

    // The context is gone and every GL name with it: they are forgotten (never deleted), and frames
    // draw nothing until RestoreContext.
    void LoseContext();
    // Builds every GPU resource again in the current context, which is the restored one or a new one.
    void RestoreContext();
    bool ContextLost() const { return lost_; }

protected:
    void Submit(const RenderList& list, FrameStats& stats) override;

private:
    struct State;
    std::unique_ptr<State> state_;
    bool lost_ = false;
};

}  // namespace engine
