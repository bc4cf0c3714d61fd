// GlesRenderer: the GLES 3.0 backend (GLSL ES 3.00, so a browser build runs the same shaders). It
// draws into whatever framebuffer is bound when a frame is submitted (the window's or an offscreen
// target's), in the rectangle set by SetViewport. Needs a current context from its construction on.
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

protected:
    void Submit(const RenderList& list, FrameStats& stats) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
