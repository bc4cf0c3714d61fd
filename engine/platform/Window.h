// Window: the desktop window (GLFW, a GLES 3.0 context, vsync). Portrait: the frame keeps the shape it
// opened with, so a resized window scales the whole frame and letterboxes it, drawn at the
// framebuffer's resolution (sharp on high-density screens). The mouse is the pointer.
#pragma once

#include <functional>
#include <memory>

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

private:
    explicit Window(GLFWwindow* window, float aspect) : window_(window), aspect_(aspect) {}
    void UpdateFrame(GlesRenderer& renderer);
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnCursor(GLFWwindow* window, double x, double y);

    GLFWwindow* window_;
    float aspect_;
    FrameRect frame_;
    float pixelsPerPoint_ = 1;  // framebuffer pixels per window coordinate
};

}  // namespace engine
