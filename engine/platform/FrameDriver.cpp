/*
 * Runs one frame as a straight sequence of calls on the engine's shared systems and the driver's
 * scene. The clock goes first because physics, tweens and posing are handed the deltas it sets.
 */
#include "engine/platform/FrameDriver.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/store/Store.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/UiLayout.h"

namespace engine {

void FrameDriver::StepFrame(float unscaledSeconds) {
    Time::BeginFrame(unscaledSeconds);
    PointerInput::ProcessQueue();
    PhysicsWorld::Instance().Simulate(scene_, Time::deltaTime);
    scene_.UpdateComponents();
    RoutineScheduler::Instance().ResumeAll();
    TweenManager::Instance().Advance(Time::deltaTime, Time::unscaledDeltaTime);
    // The last argument is false without a renderer, so the pose step knows nothing will be drawn.
    AnimationSystem::Instance().Pose(scene_, Time::deltaTime, renderer_ != nullptr);
    UiLayout::ResolveAll();  // before drawing: what is drawn is what the next frame's taps hit
    if (renderer_) renderer_->DrawFrame(scene_);
    // Comes after the last step that is handed the scene, so no step above loses a node halfway
    // through.
    scene_.FlushDestroyed();
    Store::EndFrame();
}

}  // namespace engine
