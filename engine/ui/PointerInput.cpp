/*
 * Queues pointer events and turns them into button clicks. Push fills a fixed array; ProcessQueue
 * delivers its entries in order, each hit-testing the layers and climbing from the graphic found
 * to a Button. A press stores that Button as the capture, which a move or release then compares
 * with what lies under the pointer. Queue and capture live in one shared state, so a Button must
 * be forgotten before it is destroyed.
 */
#include "engine/ui/PointerInput.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiSpace.h"

namespace engine {

namespace {

struct State {
    std::array<PointerEvent, PointerInput::kCapacity> queue{};
    int count = 0;
    Button* captured = nullptr;
    bool warned = false;  // once per frame that overflowed
};

State& The() {
    static State state;
    return state;
}

void Deliver(const PointerEvent& event) {
    State& s = The();
    switch (event.phase) {
        case PointerPhase::Press:
            // A press on no button stores null, which also replaces an earlier capture.
            s.captured = PointerInput::ButtonOf(PointerInput::HitTest(event.position));
            return;
        case PointerPhase::Release: {
            Button* pressed = s.captured;
            // Cleared before the handlers run, so Click and Refuse already see no capture, and
            // each way out below leaves none.
            s.captured = nullptr;
            if (!pressed || PointerInput::ButtonOf(PointerInput::HitTest(event.position)) != pressed) return;
            // The button may have been disabled or hidden since the press; then it neither clicks
            // nor refuses.
            if (!pressed->Enabled() || !pressed->GetNode()->ActiveInHierarchy()) return;
            if (pressed->Interactable())
                pressed->Click();
            else
                pressed->Refuse();
            return;
        }
        case PointerPhase::Move:
            // A press that moves off its button lets go of it: sliding back on does not click.
            if (s.captured && PointerInput::ButtonOf(PointerInput::HitTest(event.position)) != s.captured)
                s.captured = nullptr;
            return;
    }
}

}  // namespace

void PointerInput::Push(PointerEvent event) {
    State& s = The();
    if (s.count == kCapacity) {
        if (!s.warned) Log::Warning("Pointer queue full: {0} events in one frame; later ones dropped", kCapacity);
        s.warned = true;
        return;
    }
    s.queue[static_cast<size_t>(s.count++)] = event;
}

void PointerInput::Tap(Vec2 pixels) {
    Push({PointerPhase::Press, pixels});
    Push({PointerPhase::Release, pixels});
}

void PointerInput::ProcessQueue() {
    State& s = The();
    // A click may queue nothing, but be safe: deliver what was there when the step began.
    const int count = s.count;
    // The count stands until the loop ends, so an event pushed by a handler lands behind this
    // batch and overwrites nothing still to be delivered.
    for (int i = 0; i < count; ++i) Deliver(s.queue[static_cast<size_t>(i)]);
    const int late = s.count - count;
    // Moves late events to the front for the next call: with 3 delivered and 2 added meanwhile,
    // entries 3 and 4 become 0 and 1, and the count becomes 2.
    for (int i = 0; i < late; ++i) s.queue[static_cast<size_t>(i)] = s.queue[static_cast<size_t>(count + i)];
    s.count = late;
    s.warned = false;
}

std::span<const PointerEvent> PointerInput::Queued() {
    return {The().queue.data(), static_cast<size_t>(The().count)};
}

void PointerInput::DiscardQueued() { The().count = 0; }

Graphic* PointerInput::HitTest(Vec2 pixels) {
    const Vec2 world = UiSpace::ScreenToWorld(pixels);
    Graphic* best = nullptr;
    int bestOrder = 0;
    for (GraphicRaycaster* raycaster : GraphicRaycaster::All()) {
        if (!raycaster->Enabled() || !raycaster->GetNode()->ActiveInHierarchy()) continue;
        const Canvas* canvas = raycaster->GetCanvas();
        const int order = canvas ? canvas->SortingOrder() : 0;
        // The order is compared only once something was hit, so a layer with a negative order can
        // still win when it is the first hit.
        if (best && order <= bestOrder) continue;  // equal layers: the first raycaster keeps it
        if (Graphic* hit = raycaster->Raycast(world)) {
            best = hit;
            bestOrder = order;
        }
    }
    return best;
}

Button* PointerInput::ButtonOf(const Graphic* graphic) {
    for (const Node* node = graphic ? graphic->GetNode() : nullptr; node; node = node->Parent())
        if (Button* button = node->GetComponent<Button>()) return button;
    return nullptr;
}

Button* PointerInput::Captured() { return The().captured; }

void PointerInput::Forget(const Button* button) {
    // Another button's capture is left alone.
    if (The().captured == button) The().captured = nullptr;
}

void PointerInput::Clear() {
    The().count = 0;
    The().captured = nullptr;
}

}  // namespace engine
