// PhysicsWorld: the physics step of the frame. It runs fixed 0.02 s steps of game time out of the
// accumulated frame time; each step moves the bodies, then reports the triggers' enter/stay/exit.
#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Scene;

class PhysicsWorld {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    // A long frame (a stall, a debugger) runs at most this many steps; the rest of its time is dropped
    // rather than making the next frames longer still.
    static constexpr int kMaxStepsPerFrame = 10;

    static PhysicsWorld& Instance();

    // Step 2 of the frame: adds `deltaTime` (game time) and runs the whole fixed steps it makes up.
    // Returns the number of steps run.
    int Simulate(Scene& scene, float deltaTime);
    // One fixed step for the bodies and triggers of `scene`.
    void Step(Scene& scene);
    // Forgets the accumulated time (a test's fresh start).
    void ResetClock() { accumulator_ = 0; }

    // Components register themselves when created and leave when destroyed.
    void Add(Rigidbody* body);
    void Remove(Rigidbody* body);
    void Add(Collider* collider);
    void Remove(Collider* collider);

private:
    PhysicsWorld();
    void MoveBodies(Scene& scene);
    void UpdateTriggers(Scene& scene);
    void UpdateTrigger(Collider& trigger, Scene& scene);
    void Compact();

    Vec3 gravity_{0, -9.81f, 0};
    float accumulator_ = 0;
    bool stepping_ = false;
    bool needsCompact_ = false;
    std::vector<Rigidbody*> bodies_;      // removal leaves a null, compacted after the step
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> moving_;      // this step's moving bodies
};

}  // namespace engine
