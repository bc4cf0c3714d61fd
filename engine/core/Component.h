// A behaviour attached to a Node. The node owns its components; a component never outlives it.
// Lifecycle: OnCreate once when its node first becomes active inside a scene, OnStart once before its
// first OnUpdate, OnUpdate every frame while it is enabled and its node is active, OnDestroy once when
// the node (or the component) is destroyed at the end of a frame. Only components that step are on the
// scene's update walk after their OnStart: a type that overrides OnUpdate steps from the start (so
// does one that calls the base from its override), any other does not; `SetStepping` changes it.
#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Node;

class Component {
public:
    virtual ~Component() = default;

    Node* GetNode() const { return node_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Whether the scene calls OnUpdate every frame (OnStart comes either way).
    bool Stepping() const { return stepping_; }
    void SetStepping(bool stepping);

    // Deep copy for template instantiation: a copy of the fields, not yet attached to a node.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Reads authoring fields from a node template; unknown fields are ignored.
    virtual void ReadFields(const nlohmann::json& /*fields*/) {}

protected:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_), stepping_(other.stepping_) {}
    Component& operator=(const Component&) = delete;

    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class Scene;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool stepping_ = false;
    bool walked_ = false;  // counted in its node's steps_: on the update walk

    // Created, not destroyed, enabled and with a step to run (or its OnStart still to come).
    bool WantsStep() const { return created_ && !destroyed_ && enabled_ && (stepping_ || !started_); }
};

// Whether T, or a base of it below Component, declares OnUpdate. Named from a class derived from T,
// so a protected override can be named too.
template <class T>
constexpr bool OverridesOnUpdate() {
    static_assert(!std::is_final_v<T>, "a component type is read through a class derived from it: not final");
    struct Probe : T {
        static constexpr bool Check() { return !std::is_same_v<decltype(&Probe::OnUpdate), void (Component::*)()>; }
    };
    return Probe::Check();
}

// Gives a component class its Clone() from its copy constructor, and its stepping from its type.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    ComponentOf() { this->SetStepping(OverridesOnUpdate<Derived>()); }

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
