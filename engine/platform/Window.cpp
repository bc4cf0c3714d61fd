/*
 * Opens the GLFW window and runs its loop: measure the time, size the frame, let the step draw
 * into target_, copy that into the window, poll the events. UpdateFrame keeps frame_ and
 * pixelsPerPoint_ up to date; Present places the picture by frame_, and the mouse callbacks use
 * both to turn cursor positions into frame pixels. target_ is made by the first UpdateFrame that
 * finds a window with a size, so Present and ReadFrame must not run before that.
 */
#include "engine/platform/Window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <GLES3/gl3.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <X11/Xlib.h>
// Set only where Xlib is included; elsewhere KeepScreenAwake does nothing.
#define GAME_X11_SCREEN_SAVER 1
#endif

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/FrameTarget.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/ui/PointerInput.h"

namespace engine {

namespace {

constexpr double kMaxFrameSeconds = 0.1;  // a stall (a dragged window, a breakpoint) is not played out
constexpr double kAwakeSeconds = 30;      // how often the screen saver's idle clock is put back

// A game is watched more than it is touched: while it plays, the screen must not blank. On X11 the
// screen saver's idle clock is put back through a connection of our own (none on other systems).
void KeepScreenAwake() {
#if defined(GAME_X11_SCREEN_SAVER)
    // Opened once, on the first call. A failed open is remembered as null too and not tried again.
    static Display* const display = XOpenDisplay(nullptr);  // closed by the process's exit
    if (!display) return;
    XResetScreenSaver(display);
    // Xlib only queues the request, and nothing else uses this connection, so it has to be flushed
    // out.
    XFlush(display);
#endif
}

void OnGlfwError(int code, const char* text) { Log::Error("window: GLFW error {0:#x}: {1}", code, text); }

GLFWwindow* CreateContextWindow(const char* title, int width, int height, int creationApi) {
    // Hints persist between calls; starting from the defaults makes each attempt depend only on
    // what is set here.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, creationApi);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    return glfwCreateWindow(width, height, title, nullptr, nullptr);
}

}  // namespace

// Fits the width first and falls back to the height when that is too tall. A 1000 x 1000
// framebuffer with aspect 0.5 would need a height of 2000, so the height becomes 1000, the width
// 500, and the rect starts at x 250, y 0. A framebuffer of no size gives an empty rect, which
// UpdateFrame tests for; the aspect must be above zero.
FrameRect Letterbox(int framebufferWidth, int framebufferHeight, float aspect) {
    if (framebufferWidth <= 0 || framebufferHeight <= 0) return {};
    int width = framebufferWidth, height = static_cast<int>(std::lround(framebufferWidth / aspect));
    if (height > framebufferHeight) {
        height = framebufferHeight;
        width = static_cast<int>(std::lround(framebufferHeight * aspect));
    }
    return {(framebufferWidth - width) / 2, (framebufferHeight - height) / 2, width, height};
}

std::unique_ptr<Window> Window::Open(const char* title, int width, int height) {
    // Set before glfwInit, which GLFW allows, so that a failing start is logged with its reason.
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) {
        Log::Error("window: no display to open a window on");
        return nullptr;
    }
    GLFWwindow* window = CreateContextWindow(title, width, height, GLFW_NATIVE_CONTEXT_API);
    // A second attempt through EGL, for systems whose native API makes no GLES context. The first
    // failure is logged by OnGlfwError even when this one succeeds.
    if (!window) window = CreateContextWindow(title, width, height, GLFW_EGL_CONTEXT_API);
    if (!window) {
        Log::Error("window: no GLES 3.0 context");
        glfwTerminate();
        return nullptr;
    }
    glfwMakeContextCurrent(window);
    // The interval belongs to the current context, so it follows glfwMakeContextCurrent. With 1,
    // each swap waits for the display's refresh, which paces Run.
    glfwSwapInterval(1);
    Log::Info("window: {0} on {1}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // The shape comes from the size asked for, not the one the system granted, and stays fixed
    // from here on.
    std::unique_ptr<Window> result(new Window(window, static_cast<float>(width) / static_cast<float>(height)));
    // The callbacks read this pointer without a check, so it is set before they are installed.
    glfwSetWindowUserPointer(window, result.get());
    glfwSetMouseButtonCallback(window, OnMouseButton);
    glfwSetCursorPosCallback(window, OnCursor);
    return result;
}

Window::~Window() {
    target_.reset();  // while its context lives
    glfwDestroyWindow(window_);
    // Shuts GLFW down for the whole process, so two Windows cannot live side by side.
    glfwTerminate();
}

void Window::UpdateFrame(GlesRenderer& renderer) {
    int fbWidth = 0, fbHeight = 0, winWidth = 0, winHeight = 0;
    glfwGetFramebufferSize(window_, &fbWidth, &fbHeight);
    glfwGetWindowSize(window_, &winWidth, &winHeight);
    // A framebuffer 750 wide on a window 375 wide gives 2. The callbacks need this because GLFW
    // reports the cursor in window coordinates.
    pixelsPerPoint_ = winWidth > 0 ? static_cast<float>(fbWidth) / static_cast<float>(winWidth) : 1.0f;
    const FrameRect frame = Letterbox(fbWidth, fbHeight, aspect_);
    // A window of no size leaves the last frame_, Screen size and target_ as they were. If there
    // has been no frame yet, target_ stays null and Run waits.
    if (frame.width <= 0) return;
    frame_ = frame;
    Screen::width = frame.width;
    Screen::height = frame.height;
    if (!target_) target_ = std::make_unique<FrameTarget>();
    target_->Fit(frame.width, frame.height);
    renderer.SetTargetSize(frame.width, frame.height);
    // The target holds the frame alone, so drawing starts at 0, 0; the letterbox offset is applied
    // only in Present.
    renderer.SetViewport(0, 0, frame.width, frame.height);
}

// The frame into the window at its letterboxed place, black around it.
void Window::Present() const {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test clips both the clear and the blit; one left on by the frame's drawing would
    // cut them short.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_->Framebuffer());
    // Source and destination have the same size, so this copies pixel for pixel and filters
    // nothing.
    glBlitFramebuffer(0, 0, frame_.width, frame_.height, frame_.x, frame_.y, frame_.x + frame_.width,
                      frame_.y + frame_.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// The pointer in frame pixels from the frame's top left, as the UI input expects.
static Vec2 ToFrame(GLFWwindow* glfw, float pixelsPerPoint, const FrameRect& frame) {
    double x = 0, y = 0;
    glfwGetCursorPos(glfw, &x, &y);
    int fbWidth = 0, fbHeight = 0;
    glfwGetFramebufferSize(glfw, &fbWidth, &fbHeight);
    // The cursor's y runs down from the top while frame.y runs up from the bottom, so the bar
    // above the frame is what remains of the height. With a framebuffer 1000 high, frame.y 100 and
    // a frame 800 high, that bar is 100; a cursor at y 150 with 2 pixels per point is at 300,
    // hence 200 in the frame. Positions over the bars come out negative or past the frame's size
    // and are not clamped.
    return {static_cast<float>(x) * pixelsPerPoint - static_cast<float>(frame.x),
            static_cast<float>(y) * pixelsPerPoint - static_cast<float>(fbHeight - frame.y - frame.height)};
}

void Window::OnCursor(GLFWwindow* glfw, double /*x*/, double /*y*/) {
    if (glfwGetMouseButton(glfw, GLFW_MOUSE_BUTTON_LEFT) != GLFW_PRESS) return;  // only drags matter
    const auto* self = static_cast<Window*>(glfwGetWindowUserPointer(glfw));
    PointerInput::Push({PointerPhase::Move, ToFrame(glfw, self->pixelsPerPoint_, self->frame_)});
}

void Window::OnMouseButton(GLFWwindow* glfw, int button, int action, int /*mods*/) {
    if (button != GLFW_MOUSE_BUTTON_LEFT || (action != GLFW_PRESS && action != GLFW_RELEASE)) return;
    const auto* self = static_cast<Window*>(glfwGetWindowUserPointer(glfw));
    PointerInput::Push({action == GLFW_PRESS ? PointerPhase::Press : PointerPhase::Release,
                        ToFrame(glfw, self->pixelsPerPoint_, self->frame_)});
}

// Needs target_, so call it from the step or after a frame has been drawn. Present only reads the
// target, so the picture is still there afterwards.
void Window::ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    width = target_->Width();
    height = target_->Height();
    target_->ReadPixels(rgba);
}

long long Window::Run(const std::function<void(float)>& step, GlesRenderer& renderer,
                      const std::function<bool()>& stopRequested) {
    long long frames = 0;
    // Starting one full period back makes the first frame reset the screen saver at once.
    double last = glfwGetTime(), awake = -kAwakeSeconds;
    bool shown = true;
    // Calls the listener on changes only. As shown starts true, a window that opens normally
    // reports nothing.
    const auto seen = [&](bool now) {
        if (now == shown) return;
        shown = now;
        if (onVisibility_) onVisibility_(now);
    };
    while (!glfwWindowShouldClose(window_) && !stopRequested()) {
        if (glfwGetWindowAttrib(window_, GLFW_ICONIFIED)) {
            seen(false);
            // Sleeps until an event or the timeout, so stopRequested is still asked about four
            // times a second.
            glfwWaitEventsTimeout(0.25);  // the game clock stands still while minimised
            last = glfwGetTime();
            continue;
        }
        seen(true);
        const double now = glfwGetTime();
        // The time above the cap is dropped, not carried over, as last moves on to now: a stall of
        // 2 s steps the game by 0.1 s.
        const double elapsed = std::min(now - last, kMaxFrameSeconds);
        last = now;
        if (now - awake >= kAwakeSeconds) {
            KeepScreenAwake();
            awake = now;
        }
        UpdateFrame(renderer);
        if (!target_) {  // no frame yet: a window of no size
            glfwWaitEventsTimeout(0.05);
            last = glfwGetTime();
            continue;
        }
        // Present leaves the window's framebuffer bound for drawing, so the target is bound again
        // before each step.
        target_->Bind();
        step(static_cast<float>(elapsed));
        ++frames;
        Present();
        glfwSwapBuffers(window_);
        // Polled after the swap, so the pointer events pushed here are waiting for the next step.
        glfwPollEvents();
    }
    return frames;
}

}  // namespace engine
