// A behaviour attached to a Node. The node owns its components; a component never outlives it.
// Lifecycle: OnCreate once when its node first becomes active inside a scene, OnStart once before its
// first OnUpdate, OnUpdate every frame while it is enabled and its node is active, OnDestroy once when
// the node (or the component) is destroyed at the end of a frame. Only components with a step of their
// own stay on the scene's update walk: the default OnUpdate takes its component off at its first call.
#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Node;

class Component {
public:
    virtual ~Component() = default;

    Node* GetNode() const { return node_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // Deep copy for template instantiation: a copy of the fields, not yet attached to a node.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Reads authoring fields from a node template; unknown fields are ignored.
    virtual void ReadFields(const nlohmann::json& /*fields*/) {}

protected:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

    virtual void OnCreate() {}
    virtual void OnStart() {}
    // Overrides never call it: it tells the scene that this component has no per-frame step.
    virtual void OnUpdate() { stepless_ = true; }
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class Scene;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool stepless_ = false;  // its OnUpdate is the default one
    bool walked_ = false;    // counted in its node's steps_: on the update walk

    // Created, not destroyed, enabled and with a step to run (or its OnStart still to come).
    bool WantsStep() const { return created_ && !destroyed_ && enabled_ && !stepless_; }
};

// Gives a component class its Clone() from its copy constructor.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
