// Node: one element of the scene graph, with a name, an ordered list of owned children, a local
// transform, an active flag, a tag, a layer and owned components. A root node is owned by its Scene;
// a detached node (a template prototype, for one) by whoever holds its unique_ptr.
// Destroy() is deferred: the node stays valid until the scene flushes at the end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Scene;

// A pose written on demand: a node with one pending has it written before anything reads or writes
// its local values, or reads its world placement or a descendant's. Realize() clears it on every node
// it was pending on before it writes them.
class PendingPose {
public:
    virtual void Realize() = 0;

protected:
    PendingPose() = default;
    PendingPose(const PendingPose&) = default;
    PendingPose& operator=(const PendingPose&) = default;
    ~PendingPose() = default;
};

class Node {
public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- identity
    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // --- hierarchy
    Node* Parent() const { return parent_; }
    Scene* GetScene() const { return scene_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // Room for `count` children, so that parenting them later allocates nothing.
    void ReserveChildren(std::size_t count) { children_.reserve(count); }
    Node* Child(int index) const;                 // nullptr when out of range
    Node* Find(std::string_view path) const;      // "a/b/c" below this node; nullptr when absent
    Node* CreateChild(std::string name);
    Node* AddChild(std::unique_ptr<Node> child);  // takes ownership, appends; returns the child
    // Moves this node under newParent (nullptr: a root of its scene). Keeps the world transform
    // when keepWorld is set, else the local one.
    void SetParent(Node* newParent, bool keepWorld = false);
    // Takes the node out of its parent or scene and hands its ownership to the caller (nullptr, with
    // an error line, for a node that nobody in a scene graph owns). It then belongs to no scene.
    std::unique_ptr<Node> Detach();
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsDescendantOf(const Node* ancestor) const;
    // Changes whenever a node below this one (or this one) is added, removed, renamed, reordered,
    // shown or hidden, or gains or loses a component: what is cached about the subtree (nodes found
    // by path, components found by type) is still good while it stays the same.
    std::uint64_t SubtreeVersion() const { return subtreeVersion_; }

    // --- activity
    bool ActiveSelf() const { return active_; }
    // Kept per node: changed with its own flag and with its parent's activity, never climbed.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // --- transform (local values are stored; world values are derived and cached)
    Vec3 LocalPosition() const { RealizePose(); return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { RealizePose(); return localRotation_; }
    void SetLocalRotation(Quat q);
    Vec3 LocalEulerAngles() const { return LocalRotation().EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vec3 LocalScale() const { RealizePose(); return localScale_; }
    void SetLocalScale(Vec3 s);

    const Mat4& LocalToWorld() const;
    Vec3 Position() const { return LocalToWorld().Translation(); }
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 LossyScale() const;
    // Leaves the node's pose to `pose` (nullptr: none pending; another one pending is written first);
    // the world placement below it is stale until then.
    void DeferPose(PendingPose* pose);
    bool HasPendingPose(const PendingPose* pose) const { return pendingPose_ == pose; }

    // --- what the subtree shows, as one number: for every active node its child count, its
    // components' enabled flags and its local place, rotation and scale, in steps of 1/4096 (a metre,
    // a pixel, a quaternion's component), so a float's last bit matters only where it crosses a step.
    // Kept on each node and worked out again only where something it reads has changed since.
    std::uint64_t ShownDigest() const;

    // --- components
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    Component* AttachComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeHidden = false) const {
        if (!includeHidden && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeHidden)) return t;
        return nullptr;
    }
    // Appends to out, depth first, this node included. Reuse `out` to avoid allocating.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeHidden = false) const {
        if (!includeHidden && !ActiveInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeHidden);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Deep copy: name, flags, transform, components (Clone) and children. The copy is detached and
    // none of its components has been created yet.
    std::unique_ptr<Node> Clone() const;

    // Registries that hold raw Node pointers (the tweens) hear of every node in its destructor, after
    // its components' OnDestroy. A listener must only compare the pointer.
    using DestroyListener = void (*)(const Node* dying);
    static void AddDestroyListener(DestroyListener listener);

private:
    friend class Scene;
    friend class Component;
    std::unique_ptr<Node> CloneUnder(bool parentActive) const;
    // The update walk: steps_ counts the components of this subtree that are on it (active in the
    // hierarchy and wanting a step). Every change of a count is told to the node's scene, so it knows
    // when its list in scene order must be collected again; a node outside a scene tells no one.
    int Reactivate(bool parentActive);  // the subtree's activity under such a parent; returns steps_
    void Recount(Component& component);
    static void AddSteps(Node* from, Scene* scene, int delta);  // to `from` and its ancestors
    void InvalidateWorld();
    void RealizePose() const {
        if (pendingPose_) pendingPose_->Realize();
    }
    void NoteSubtreeChange();  // a new version for this node and its ancestors; their digests are stale
    void NoteShownChange();    // this node's kept digest is stale, and its ancestors' with theirs below
    std::uint64_t BelowDigest() const;  // the children's digests folded in order
    static inline std::uint64_t subtreeChanges_ = 0;
    void EnterScene(Scene* scene);
    void SetSceneRecursive(Scene* scene);
    void CreateComponents();  // runs OnCreate of components not yet created, depth first
    void MarkDestroyed();
    std::unique_ptr<Node> ReleaseChild(Node* child);

    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    // Beside the flags the digest reads, so that a kept one costs a line of memory.
    mutable bool shownDigestKept_ = false;
    mutable bool belowDigestKept_ = false;  // a moving node's children need not be read again
    int steps_ = 0;
    mutable std::uint64_t shownDigest_ = 0;
    mutable std::uint64_t belowDigest_ = 0;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint64_t subtreeVersion_ = 0;

    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_ = Vec3::One();
    // The world placement, recomputed together on first use after a change here or above.
    mutable Mat4 localToWorld_;
    mutable Quat worldRotation_{};
    mutable Vec3 lossyScale_ = Vec3::One();
    mutable bool worldDirty_ = true;
    PendingPose* pendingPose_ = nullptr;
};

}  // namespace engine
