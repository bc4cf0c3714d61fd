// A framebuffer of our own to draw frames into: RGBA8 colour and a 24-bit depth buffer, in the
// current GL context. Offscreen pictures and the window both draw into one, so a picture of a frame
// is the same pixels whichever of them drew it (a window's own format rounds blended edges otherwise).
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();  // needs its context still current
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Makes the buffers on first use and sizes them; false (logged) when the framebuffer is incomplete.
    bool Fit(int width, int height);
    void Bind() const;
    unsigned Framebuffer() const { return framebuffer_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Its pixels, RGBA8, rows top first.
    void ReadPixels(std::vector<std::uint8_t>& rgba) const;

private:
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
