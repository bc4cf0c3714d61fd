// Scene: the roots of the live scene graph, the per-frame walk of component updates, and the
// deferred destruction queue flushed at the end of every frame. One scene is active at a time
// (the frame driver owns it); Scene::Active() is how singletons and searches find it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Active() { return active_; }
    static void SetActive(Scene* scene) { active_ = scene; }

    Node* CreateNode(std::string name);              // a new root, appended
    Node* AddRoot(std::unique_ptr<Node> node);       // takes ownership, appends
    int RootCount() const { return static_cast<int>(roots_.size()); }
    Node* Root(int index) const;
    Node* Find(std::string_view path) const;         // "root/child/..."

    template <class T>
    T* FindComponent(bool includeHidden = false) const {
        for (const auto& r : roots_)
            if (auto* t = r->GetComponentInChildren<T>(includeHidden)) return t;
        return nullptr;
    }

    // Destruction is queued and happens in FlushDestroyed, so a component may destroy its own node.
    static void Destroy(Node* node);
    static void Destroy(Component* component);

    // How often the walk's list was collected: it is kept until a change in this scene.
    std::uint64_t WalkCollections() const { return walkCollections_; }

    // Step 3 of the frame: OnStart (first time) and OnUpdate of every enabled component on an
    // active node, in scene order (depth first, roots in order). Nodes and components added during
    // the walk are updated from the next frame on. The walk visits only what wants a step: the
    // stepping components (Component::Stepping), and the others until their OnStart. Its list is
    // kept from frame to frame and collected again, along the subtrees that hold such components,
    // only after one of this scene's has joined, left or moved.
    void UpdateComponents();
    // End of frame: destroys what was queued, children with their parents.
    void FlushDestroyed();

private:
    friend class Node;
    void CollectWalk(const Node* node);
    std::unique_ptr<Node> ReleaseRoot(Node* node);
    void Queue(Node* node);
    void Queue(Component* component);
    // The walk has room for every component ever created, so its length never grows it in a frame
    // that creates none.
    void NoteComponentCreated();

    static inline Scene* active_ = nullptr;
    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<Component*> walk_;  // in scene order, as of walkCollectedAt_
    std::uint64_t walkChanges_ = 0;  // changes in this scene that the walk's list may have to follow
    std::uint64_t walkCollectedAt_ = ~std::uint64_t{0};
    std::uint64_t walkCollections_ = 0;
    std::size_t componentsCreated_ = 0;
    std::vector<Node*> doomedNodes_;
    std::vector<Component*> doomedComponents_;
};

}  // namespace engine
