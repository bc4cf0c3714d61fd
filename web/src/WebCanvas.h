// WebCanvas: the page's canvas as the game's screen. A WebGL 2 context for the GLES 3 renderer, the
// drawing buffer at the device's pixel ratio (at most 2), mouse and touch into PointerInput (one finger at a
// time; a cancelled touch clicks nothing), and the page's visibility.
#pragma once

#include <memory>

namespace engine {
class GlesRenderer;
}

class WebCanvas {
public:
    // nullptr (and a log line) when the browser has no WebGL 2.
    static std::unique_ptr<WebCanvas> Open(const char* selector);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Sizes the drawing buffer to the canvas' CSS box times the pixel ratio (when that changed) and
    // hands the size to Screen and the renderer.
    void Fit(engine::GlesRenderer& renderer);
    float PixelScale() const { return scale_; }  // drawing-buffer pixels per CSS pixel

private:
    explicit WebCanvas(const char* selector, int context) : selector_(selector), context_(context) {}
    void ListenForInput();

    const char* selector_;
    int context_;
    int width_ = 0, height_ = 0;  // drawing buffer
    float scale_ = 1;
    double left_ = 0, top_ = 0;   // the canvas' top left in the page's viewport, CSS pixels
    int touch_ = -1;              // identifier of the finger that pressed; -1 when none is down
    bool mouseDown_ = false;

    friend struct CanvasEvents;
};
