// Screen: the size of the drawing surface in pixels. The platform sets it when the window (or the
// offscreen target) is made and when it changes; headless runs keep the portrait reference size.
#pragma once

namespace engine {

struct Screen {
    static inline int width = 750;    // pixels
    static inline int height = 1334;  // pixels
};

}  // namespace engine
