/*
 * Creates the WebGL context, keeps the canvas sized to its layout box and turns browser input into
 * pointer events. Open makes the context current before it registers the listeners. Fit then
 * measures the canvas and stores its scale and origin, which the input handlers use to convert
 * positions. Mouse and touch share one pointer: while one of them holds it, a press from the other
 * is ignored.
 */
#include "WebCanvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/ui/PointerInput.h"

namespace {

// The pointers are byte addresses, so shifting by 3 gives the index into the heap viewed as 8-byte
// doubles.
EM_JS(void, th_canvas_origin, (const char* selector, double* left, double* top), {
    const box = document.querySelector(UTF8ToString(selector)).getBoundingClientRect();
    HEAPF64[left >> 3] = box.left;
    HEAPF64[top >> 3] = box.top;
});

}  // namespace

using engine::PointerEvent;
using engine::PointerInput;
using engine::PointerPhase;

static constexpr double kMaxPixelRatio = 2.0;

// Far outside any screen: a release there clicks nothing, which is how a cancelled touch ends.
static constexpr engine::Vec2 kNowhere{-1e6f, -1e6f};

struct CanvasEvents {
    // From the page's viewport to drawing-buffer pixels from the canvas' top left.
    static engine::Vec2 Pixels(const WebCanvas& canvas, long clientX, long clientY) {
        // With the canvas 10 CSS pixels from the left and a scale of 2, clientX 110 becomes (110 -
        // 10) * 2 = 200. Both values come from the last Fit.
        return {static_cast<float>(static_cast<double>(clientX) - canvas.left_) * canvas.scale_,
                static_cast<float>(static_cast<double>(clientY) - canvas.top_) * canvas.scale_};
    }

    static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto& canvas = *static_cast<WebCanvas*>(user);
        const engine::Vec2 at = Pixels(canvas, e->clientX, e->clientY);
        switch (type) {
            case EMSCRIPTEN_EVENT_MOUSEDOWN:
                // Only the left button presses, and not while a finger is down, so the game never
                // sees two presses at once.
                if (e->button != 0 || canvas.touch_ >= 0) return EM_FALSE;
                canvas.mouseDown_ = true;
                PointerInput::Push({PointerPhase::Press, at});
                return EM_TRUE;
            case EMSCRIPTEN_EVENT_MOUSEUP:
                // The listener is on the window, so releases of presses that began outside the
                // canvas arrive here too and are dropped.
                if (e->button != 0 || !canvas.mouseDown_) return EM_FALSE;
                canvas.mouseDown_ = false;
                PointerInput::Push({PointerPhase::Release, at});
                return EM_TRUE;
            case EMSCRIPTEN_EVENT_MOUSEMOVE:
                if (!canvas.mouseDown_) return EM_FALSE;  // only drags matter
                PointerInput::Push({PointerPhase::Move, at});
                return EM_TRUE;
            default:
                return EM_FALSE;
        }
    }

    // The first finger down is the pointer until it lifts; other fingers are ignored meanwhile.
    static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto& canvas = *static_cast<WebCanvas*>(user);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            // The event also lists fingers that did not change, and handling those would push
            // repeated events.
            if (!t.isChanged) continue;
            const engine::Vec2 at = Pixels(canvas, t.clientX, t.clientY);
            // Only a new touch can claim the pointer. A second finger still resting on the screen
            // when the first lifts does not take over; it has to be lifted and put down again.
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART && canvas.touch_ < 0 && !canvas.mouseDown_) {
                canvas.touch_ = static_cast<int>(t.identifier);
                PointerInput::Push({PointerPhase::Press, at});
            } else if (t.identifier != canvas.touch_) {
                continue;
            } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                PointerInput::Push({PointerPhase::Move, at});
            } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                // Freed on cancel as well as on end, otherwise no later touch or mouse press would
                // be accepted.
                canvas.touch_ = -1;
                PointerInput::Push({PointerPhase::Release, type == EMSCRIPTEN_EVENT_TOUCHEND ? at : kNowhere});
            }
        }
        return EM_TRUE;  // no scrolling, no zoom, no emulated mouse events after it
    }
};

std::unique_ptr<WebCanvas> WebCanvas::Open(const char* selector) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;  // fill is what a phone's GPU (or a software one) runs short of
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_LOW_POWER;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector, &attributes);
    if (context <= 0) {
        engine::Log::Error("This browser has no WebGL 2 (error {0}); the game cannot be drawn", static_cast<int>(context));
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    // The constructor is private, so make_unique cannot be used. The listeners get the object's
    // raw address, which stays the same when the unique_ptr is moved.
    std::unique_ptr<WebCanvas> canvas(new WebCanvas(selector, static_cast<int>(context)));
    canvas->ListenForInput();
    return canvas;
}

WebCanvas::~WebCanvas() {
    // This removes every callback registered through Emscripten's HTML5 API, including those set
    // outside this class. It runs first so that no input handler is left with a pointer to the
    // destroyed object.
    emscripten_html5_remove_all_event_listeners();
    emscripten_webgl_destroy_context(context_);
}

void WebCanvas::ListenForInput() {
    emscripten_set_mousedown_callback(selector_, this, EM_TRUE, CanvasEvents::Mouse);
    // Up and move on the window: a drag that leaves the canvas still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, CanvasEvents::Mouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, CanvasEvents::Mouse);
    emscripten_set_touchstart_callback(selector_, this, EM_TRUE, CanvasEvents::Touch);
    emscripten_set_touchmove_callback(selector_, this, EM_TRUE, CanvasEvents::Touch);
    emscripten_set_touchend_callback(selector_, this, EM_TRUE, CanvasEvents::Touch);
    emscripten_set_touchcancel_callback(selector_, this, EM_TRUE, CanvasEvents::Touch);
}

void WebCanvas::Fit(engine::GlesRenderer& renderer) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(selector_, &cssWidth, &cssHeight);
    // Past two pixels per CSS pixel a phone's screen looks no sharper, and the fill cost grows with the square.
    const double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
    // A 390 by 844 box on a screen with ratio 3 is capped at 2 and gets a 780 by 1688 buffer.
    const int width = static_cast<int>(std::lround(cssWidth * ratio));
    const int height = static_cast<int>(std::lround(cssHeight * ratio));
    if (width <= 0 || height <= 0) return;  // not laid out yet: keep the last size
    // Setting a canvas' size clears and reallocates its buffer even if the numbers are the same,
    // so it is done only on a real change.
    if (width != width_ || height != height_) {
        emscripten_set_canvas_element_size(selector_, width, height);
        width_ = width;
        height_ = height;
        engine::Log::Info("canvas {0}x{1} pixels ({2:.2f} per CSS pixel)", width, height, ratio);
    }
    // Taken from the rounded width, not from ratio, so pointer positions match the actual buffer.
    // The check above rules out a zero cssWidth.
    scale_ = static_cast<float>(static_cast<double>(width) / cssWidth);
    // Read again on every call, since scrolling or a new layout can move the canvas without
    // resizing it.
    th_canvas_origin(selector_, &left_, &top_);
    engine::Screen::width = width;
    engine::Screen::height = height;
    renderer.SetTargetSize(width, height);
    renderer.SetViewport(0, 0, width, height);
    // Framebuffer 0 is the canvas itself, so drawing that follows goes to the page unless another
    // target is bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
