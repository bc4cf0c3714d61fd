// The frame: one StepFrame() advances the whole game by one frame, in a fixed order that the game
// and its tests rely on. Owned by the program (or the test harness); the native loop calls it in a
// while loop, a browser from its animation frame, the headless loop with a fixed step.
#pragma once

namespace engine {

class Renderer;
class Scene;

class FrameDriver {
public:
    explicit FrameDriver(Scene& scene) : scene_(scene) {}

    // One frame of `unscaledSeconds` of wall time: first the clock (Time::BeginFrame), then in this order:
    //   1. input: queued pointer events, hit-tested against the UI layers (PointerInput);
    //   2. physics: fixed steps of 0.02 s of game time out of the accumulated time; bodies move,
    //      then triggers report enter/stay/exit (PhysicsWorld);
    //   3. component updates, in scene order (the start-up component's node comes first);
    //   4. routines resume;
    //   5. tweens advance;
    //   6. animators, bone chains, tube skins (drawn frames only) and particles pose their nodes
    //      (AnimationSystem);
    //   then the UI layout pass (UiLayout), so the drawn frame and the next frame's taps agree;
    //   7. render (nothing in headless mode): the 3-D scene, then the UI canvases in sortingOrder;
    // then nodes destroyed during the frame are freed and the store commits: a killed process loses
    // at most this frame.
    void StepFrame(float unscaledSeconds);

    // The renderer of step 7 (nullptr: none, as headless); the caller keeps it alive while set.
    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }

private:
    Scene& scene_;
    Renderer* renderer_ = nullptr;
};

}  // namespace engine
