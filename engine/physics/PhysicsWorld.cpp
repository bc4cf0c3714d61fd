#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerListener.h"

namespace engine {

namespace {

bool Takes(const Component& c, const Scene& scene) {
    const Node* node = c.GetNode();
    return c.Enabled() && node->GetScene() == &scene && node->ActiveInHierarchy();
}

enum class TriggerEvent { Enter, Stay, Exit };

void Notify(Collider& trigger, TriggerEvent event, Collider& other) {
    const auto& components = trigger.GetNode()->Components();
    for (size_t i = 0; i < components.size(); ++i) {  // a listener may add components
        Component* c = components[i].get();
        TriggerListener* listener = trigger.ListenerAt(i);
        if (!listener || !c->Enabled()) continue;
        switch (event) {
            case TriggerEvent::Enter: listener->OnTriggerEnter(other); break;
            case TriggerEvent::Stay: listener->OnTriggerStay(other); break;
            case TriggerEvent::Exit: listener->OnTriggerExit(other); break;
        }
    }
}

// What a trigger reports: the solid boxes of other nodes.
bool Reportable(const Collider& c) { return !c.IsTrigger() && c.IsBox(); }

}  // namespace

PhysicsWorld& PhysicsWorld::Instance() {
    static PhysicsWorld* world = new PhysicsWorld();  // never destroyed: late scenes still unregister
    return *world;
}

// Room for a full world up front, so the first busy moments of a run allocate nothing either.
PhysicsWorld::PhysicsWorld() {
    bodies_.reserve(256);
    colliders_.reserve(256);
    moving_.reserve(256);
}

int PhysicsWorld::Simulate(Scene& scene, float deltaTime) {
    if (deltaTime > 0) accumulator_ += deltaTime;
    int steps = 0;
    // The tolerance keeps float sums of frame times (three frames of 1/150 s) from losing a step.
    while (accumulator_ >= kFixedDeltaTime - 1e-5f) {
        if (steps == kMaxStepsPerFrame) {
            accumulator_ = 0;
            break;
        }
        accumulator_ -= kFixedDeltaTime;
        Step(scene);
        ++steps;
    }
    if (accumulator_ < 0) accumulator_ = 0;
    return steps;
}

void PhysicsWorld::Step(Scene& scene) {
    stepping_ = true;
    MoveBodies(scene);
    UpdateTriggers(scene);
    stepping_ = false;
    if (needsCompact_) Compact();
}

// Every body moves from where it was before the step, even one below another moving body (an object's
// parts fall with it): targets first, then the moves, twice, so that a part placed before the body it
// hangs from ends up where it belongs.
void PhysicsWorld::MoveBodies(Scene& scene) {
    moving_.clear();
    for (Rigidbody* body : bodies_)
        if (body && Takes(*body, scene) && body->Integrate(kFixedDeltaTime, gravity_)) moving_.push_back(body);
    for (int pass = 0; pass < (moving_.size() > 1 ? 2 : 1); ++pass)
        for (Rigidbody* body : moving_) body->MoveToTarget();
}

void PhysicsWorld::UpdateTriggers(Scene& scene) {
    for (size_t i = 0; i < colliders_.size(); ++i) {  // a listener may create colliders
        Collider* c = colliders_[i];
        if (!c || !c->IsTrigger() || c->GetNode()->GetScene() != &scene) continue;
        if (Takes(*c, scene)) UpdateTrigger(*c, scene);
        else c->contacts_.clear();  // an asleep trigger hears nothing, and starts afresh when woken
    }
}

void PhysicsWorld::UpdateTrigger(Collider& trigger, Scene& scene) {
    auto& contacts = trigger.contacts_;
    if (contacts.capacity() == 0) contacts.reserve(64);  // a reach full of objects, without growing
    for (auto& contact : contacts) contact.seen = false;
    const Bounds box = trigger.WorldBounds();
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* other = colliders_[i];
        if (!other || other->GetNode() == trigger.GetNode() || !Reportable(*other) || !Takes(*other, scene))
            continue;
        if (!box.Intersects(other->WorldBounds())) continue;
        const auto it = std::find_if(contacts.begin(), contacts.end(),
                                     [other](const Collider::Contact& k) { return k.other == other; });
        if (it != contacts.end()) {
            it->seen = true;
            Notify(trigger, TriggerEvent::Stay, *other);
        } else {
            contacts.push_back({other, true});
            Notify(trigger, TriggerEvent::Enter, *other);
        }
    }
    for (size_t k = 0; k < contacts.size();) {
        if (contacts[k].seen && contacts[k].other) {
            ++k;
            continue;
        }
        Collider* gone = contacts[k].other;
        contacts.erase(contacts.begin() + static_cast<std::ptrdiff_t>(k));
        if (gone) Notify(trigger, TriggerEvent::Exit, *gone);
    }
}

void PhysicsWorld::Add(Rigidbody* body) { bodies_.push_back(body); }
void PhysicsWorld::Add(Collider* collider) { colliders_.push_back(collider); }

void PhysicsWorld::Remove(Rigidbody* body) {
    std::replace(bodies_.begin(), bodies_.end(), body, static_cast<Rigidbody*>(nullptr));
    needsCompact_ = true;
    if (!stepping_) Compact();
}

void PhysicsWorld::Remove(Collider* collider) {
    std::replace(colliders_.begin(), colliders_.end(), collider, static_cast<Collider*>(nullptr));
    for (Collider* trigger : colliders_)
        if (trigger)
            for (auto& contact : trigger->contacts_)
                if (contact.other == collider) contact.other = nullptr;  // leaves without a call
    needsCompact_ = true;
    if (!stepping_) Compact();
}

void PhysicsWorld::Compact() {
    std::erase(bodies_, nullptr);
    std::erase(colliders_, nullptr);
    for (Collider* trigger : colliders_)
        std::erase_if(trigger->contacts_, [](const Collider::Contact& k) { return k.other == nullptr; });
    needsCompact_ = false;
}

}  // namespace engine
