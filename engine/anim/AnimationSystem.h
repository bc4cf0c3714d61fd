// AnimationSystem: frame step 6. After the tweens have moved the scene, it advances every live
// Animator, then the bone chains, their tube skins (drawn frames only) and the particle systems.
#pragma once

#include <vector>

namespace engine {

class Animator;
class BoneChain;
class Node;
class ParticleSystem;
class Scene;
class TubeSkin;

class AnimationSystem {
public:
    static AnimationSystem& Instance();

    // Poses everything of `scene` that is enabled and shown, by `deltaTime` seconds of game time;
    // `drawn` says whether this frame is rendered (the tube skins wait otherwise).
    void Pose(Scene& scene, float deltaTime, bool drawn = true);

    // Components register themselves when created and leave when destroyed.
    void Add(Animator* c) { animators_.push_back(c); }
    void Add(BoneChain* c) { chains_.push_back(c); }
    void Add(TubeSkin* c) { skins_.push_back(c); }
    void Add(ParticleSystem* c) { particles_.push_back(c); }
    void Remove(Animator* c);
    void Remove(BoneChain* c);
    void Remove(TubeSkin* c);
    void Remove(ParticleSystem* c);

private:
    AnimationSystem();
    void ForgetAim(const Node* dying);

    std::vector<Animator*> animators_;  // removal leaves a null, compacted after the step
    std::vector<BoneChain*> chains_;
    std::vector<TubeSkin*> skins_;
    std::vector<ParticleSystem*> particles_;
    bool posing_ = false;
};

}  // namespace engine
