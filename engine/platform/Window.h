// Window: the desktop window (GLFW, a GLES 3.0 context, vsync). Portrait: the frame keeps the shape it
// opened with, so a resized window scales the whole frame and letterboxes it, drawn at the
// framebuffer's resolution (sharp on high-density screens). The mouse is the pointer. The frame is
// drawn into a framebuffer of its own (RGBA8, as offscreen) and copied into the window: the window's
// own format rounds blended edges differently, and a picture of a window frame must equal the
// offscreen picture of the same frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/FrameTarget.h"

struct GLFWwindow;

namespace engine {

class GlesRenderer;

struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;  // framebuffer pixels, from the bottom left (GL)
};

// The largest rect of the frame's shape (width / height = aspect) centred in the framebuffer.
FrameRect Letterbox(int framebufferWidth, int framebufferHeight, float aspect);

class Window {
public:
    static constexpr int kDefaultWidth = 375, kDefaultHeight = 667;  // window points

    // nullptr (and a log line) when there is no display or no GLES 3.0 context.
    static std::unique_ptr<Window> Open(const char* title, int width = kDefaultWidth, int height = kDefaultHeight);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Steps the game once per presented frame with the measured frame time (capped at 0.1 s), not
    // while minimised, until the window closes or `stopRequested` says so. Returns the frames stepped.
    long long Run(const std::function<void(float seconds)>& step, GlesRenderer& renderer,
                  const std::function<bool()>& stopRequested);
    // The frame just drawn (before it is presented), RGBA8, rows top first, at its size in pixels.
    void ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    // Told when the window is minimised (false) and back (true), between frames.
    void OnVisibility(std::function<void(bool shown)> listener) { onVisibility_ = std::move(listener); }

private:
    explicit Window(GLFWwindow* window, float aspect) : window_(window), aspect_(aspect) {}
    void UpdateFrame(GlesRenderer& renderer);
    void Present() const;
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnCursor(GLFWwindow* window, double x, double y);

    GLFWwindow* window_;
    float aspect_;
    FrameRect frame_;
    float pixelsPerPoint_ = 1;  // framebuffer pixels per window coordinate
    std::function<void(bool)> onVisibility_;
    std::unique_ptr<FrameTarget> target_;  // what the frame is drawn into
};

}  // namespace engine
