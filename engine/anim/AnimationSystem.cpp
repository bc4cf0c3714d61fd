/*
 * Steps the animation components of one scene in a fixed order: animators first, then bone chains,
 * tube skins and particle systems. The components sit in plain pointer lists that the system does
 * not own. The posing flag decides how a removal is done, so that event handlers may create or
 * destroy components in mid-step.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/BoneChain.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TubeSkin.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

template <class T>
void AdvanceAll(std::vector<T*>& list, Scene& scene, float deltaTime) {
    for (size_t i = 0; i < list.size(); ++i)  // an event handler may create components
        if (T* c = list[i]; c && c->Enabled() && c->GetNode()->GetScene() == &scene) c->Advance(deltaTime);
}

// During a pose the slot is only nulled, because erasing would shift later entries under
// AdvanceAll's index and one would miss its step.
template <class T>
void Drop(std::vector<T*>& list, T* c, bool posing) {
    if (posing) std::replace(list.begin(), list.end(), c, static_cast<T*>(nullptr));
    else std::erase(list, c);
}

}  // namespace

AnimationSystem& AnimationSystem::Instance() {
    // Never destroyed: nodes of scenes that outlive main() still unregister from it.
    static AnimationSystem* system = [] {
        Node::AddDestroyListener([](const Node* dying) { Instance().ForgetAim(dying); });
        return new AnimationSystem();
    }();
    return *system;
}

// Room for a full world up front: components made while posing (an event handler's) do not allocate.
AnimationSystem::AnimationSystem() {
    animators_.reserve(256);
    chains_.reserve(64);
    skins_.reserve(256);
    particles_.reserve(256);
}

void AnimationSystem::Pose(Scene& scene, float deltaTime, bool drawn) {
    posing_ = true;
    AdvanceAll(animators_, scene, deltaTime);
    AdvanceAll(chains_, scene, deltaTime);
    if (drawn) AdvanceAll(skins_, scene, deltaTime);
    AdvanceAll(particles_, scene, deltaTime);
    posing_ = false;
    // Slots nulled during the step can go now that no loop is walking the lists.
    std::erase(animators_, nullptr);
    std::erase(chains_, nullptr);
    std::erase(skins_, nullptr);
    std::erase(particles_, nullptr);
}

void AnimationSystem::Remove(Animator* c) { Drop(animators_, c, posing_); }
void AnimationSystem::Remove(BoneChain* c) { Drop(chains_, c, posing_); }
void AnimationSystem::Remove(TubeSkin* c) { Drop(skins_, c, posing_); }
void AnimationSystem::Remove(ParticleSystem* c) { Drop(particles_, c, posing_); }

void AnimationSystem::ForgetAim(const Node* dying) {
    // A null slot can turn up here when a node dies during a pose.
    for (BoneChain* chain : chains_)
        if (chain && chain->Aim() == dying) chain->SetAim(nullptr);
}

}  // namespace engine
