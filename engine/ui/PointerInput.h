// PointerInput: the queue of pointer events from the platform (screen pixels, top-left origin) and
// their delivery, step 1 of the frame. A press hit-tests the UI layers (highest sortingOrder first)
// and captures the Button of the graphic hit (the nearest Button on its node or an ancestor); the
// release clicks that Button when it hits it again and the Button is interactable (one that is not
// refuses the tap: Button::Refuse). The queue holds a fixed number of events; more in one frame are
// dropped with a warning. Main thread only.
#pragma once

#include <cstdint>
#include <span>

#include "engine/math/Math.h"

namespace engine {

class Button;
class Graphic;

enum class PointerPhase : std::uint8_t { Press, Release, Move };

struct PointerEvent {
    PointerPhase phase;
    Vec2 position;  // pixels, from the screen's top-left corner
};

class PointerInput {
public:
    static constexpr int kCapacity = 32;

    static void Push(PointerEvent event);
    // A press and a release at one point: the tap of a scripted player, a tool or a test.
    static void Tap(Vec2 pixels);
    // Step 1 of the frame: delivers the queued events in order and empties the queue.
    static void ProcessQueue();
    // The events waiting for the next frame's step 1, in order (what a recording of the session keeps).
    static std::span<const PointerEvent> Queued();
    // Drops the waiting events, keeping the capture: a replay feeds its own events in their place.
    static void DiscardQueued();

    // The graphic reported under a screen point, over every layer; nullptr when none.
    static Graphic* HitTest(Vec2 pixels);
    // The Button a hit on `graphic` belongs to: the nearest on its node or an ancestor.
    static Button* ButtonOf(const Graphic* graphic);

    static Button* Captured();        // the Button pressed and not yet released
    static void Forget(const Button* button);  // a Button going away drops its capture
    static void Clear();              // empties the queue and the capture
};

}  // namespace engine
