/*
 * Draws off screen into a framebuffer with colour and depth renderbuffers, and reads the result
 * back as RGBA bytes. Fit creates or resizes the storage and has to come before Bind and
 * ReadPixels; each call that reaches GL needs the context current.
 */
#include "engine/platform/FrameTarget.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

FrameTarget::~FrameTarget() {
    // The three names are generated together in Fit, so this one test covers them all.
    if (!framebuffer_) return;
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
}

bool FrameTarget::Fit(int width, int height) {
    // This early return leaves the GL binding as it was, so call Bind before drawing.
    if (framebuffer_ && width == width_ && height == height_) return true;
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &colour_);
        glGenRenderbuffers(1, &depth_);
    }
    width_ = width;
    height_ = height;
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    // New storage replaces the old under the same name, so a resize keeps the objects but loses
    // their pixels.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::Error("the {0}x{1} framebuffer is incomplete", width, height);
    return false;
}

void FrameTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

void FrameTarget::ReadPixels(std::vector<std::uint8_t>& rgba) const {
    const size_t row = static_cast<size_t>(width_) * 4;
    rgba.resize(row * static_cast<size_t>(height_));
    // The framebuffer stays bound afterwards.
    Bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Swaps rows in place from both ends; with height 5, rows 0-4 and 1-3 trade places and row 2
    // stays.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)  // GL rows are bottom first
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(top * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>(bottom * row));
}

}  // namespace engine
