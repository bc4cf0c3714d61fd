// UiSpace: the conversions between screen pixels (top-left origin, y down) and UI world units (the
// screen 10 units tall, centred on the origin, y up) and the reference canvas (750 points wide).
#pragma once

#include "engine/core/Screen.h"
#include "engine/math/Math.h"

namespace engine {

struct UiSpace {
    // Height of the reference canvas in points: 750 x screen height / screen width.
    static float ReferenceHeight() {
        return Screen::width > 0 ? 750.0f * static_cast<float>(Screen::height) / static_cast<float>(Screen::width)
                                 : 1334.0f;
    }
    static float PixelsPerUnit() { return static_cast<float>(Screen::height) / 10.0f; }

    static Vec2 ScreenToWorld(Vec2 pixels) {
        const float ppu = PixelsPerUnit();
        return {(pixels.x - Screen::width * 0.5f) / ppu, (Screen::height * 0.5f - pixels.y) / ppu};
    }
    static Vec2 WorldToScreen(Vec3 world) {
        const float ppu = PixelsPerUnit();
        return {Screen::width * 0.5f + world.x * ppu, Screen::height * 0.5f - world.y * ppu};
    }
};

}  // namespace engine
