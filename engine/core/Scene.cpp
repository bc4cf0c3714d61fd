/*
 * Owns the root nodes, updates the components that want a step and frees what was queued for
 * destruction. Changes to the tree or to step counts raise walkChanges_, and UpdateComponents
 * collects its flat list again only when that counter has moved. The list holds raw pointers, so
 * destruction within a scene is queued and FlushDestroyed has to run outside the update loop.
 */
#include "engine/core/Scene.h"

#include "engine/core/Log.h"

namespace engine {

Scene::Scene() = default;

Scene::~Scene() {
    // Roots go first to last, so OnDestroy runs in scene order.
    for (auto& root : roots_) root->MarkDestroyed();
    // Freed only after every root has been marked, so an OnDestroy can still reach the nodes of
    // other roots.
    roots_.clear();
    if (active_ == this) active_ = nullptr;
}

Node* Scene::CreateNode(std::string name) { return AddRoot(std::make_unique<Node>(std::move(name))); }

Node* Scene::AddRoot(std::unique_ptr<Node> node) {
    if (!node || node->parent_) {
        Log::Error("A root must be a node of its own: {0} is refused", node ? node->Name() : "a null node");
        return nullptr;
    }
    Node* raw = node.get();
    roots_.push_back(std::move(node));
    // A root has no ancestors to count in, so no node is passed and only the scene's change
    // counter moves, and that only if the subtree has steps.
    Node::AddSteps(nullptr, this, raw->Reactivate(true));  // the walk's order has a new root
    raw->InvalidateWorld();
    raw->EnterScene(this);
    return raw;
}

Node* Scene::Root(int index) const {
    if (index < 0 || index >= RootCount()) return nullptr;
    return roots_[static_cast<size_t>(index)].get();
}

Node* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // The first root of that name decides: if the rest of the path is not below it, a later root
    // of the same name is not tried.
    for (const auto& root : roots_)
        if (root->Name() == first)
            return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
    return nullptr;
}

std::unique_ptr<Node> Scene::ReleaseRoot(Node* node) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
        if (it->get() == node) {
            std::unique_ptr<Node> owned = std::move(*it);
            roots_.erase(it);
            return owned;
        }
    return nullptr;
}

void Scene::Destroy(Node* node) {
    if (!node || node->pendingDestroy_) return;
    if (!node->scene_) {
        Log::Error("Destroy of node {0} that is not in a scene: its owner must release it", node->Name());
        return;
    }
    node->scene_->Queue(node);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    Node* node = component->GetNode();
    if (node && node->scene_) {
        node->scene_->Queue(component);
    } else {
        // No flush will come for a component outside a scene, so it is marked at once. It stays in
        // its node's list, where lookups by type pass over it, and gets no OnDestroy.
        component->destroyed_ = true;
        if (node) {
            node->Recount(*component);
            node->NoteSubtreeChange();
        }
    }
}

void Scene::Queue(Node* node) {
    node->pendingDestroy_ = true;
    if (node->steps_ > 0) ++walkChanges_;  // the walk leaves its subtree out
    doomedNodes_.push_back(node);
}

void Scene::Queue(Component* component) { doomedComponents_.push_back(component); }

// Makes room ahead of time, so that collecting the walk need not allocate: a count reaching 9 with
// room for 8 reserves 18.
void Scene::NoteComponentCreated() {
    // Reserving mid-walk is safe: the walk reads walk_ by index.
    if (walk_.capacity() < ++componentsCreated_) walk_.reserve(componentsCreated_ * 2);
}

void Scene::CollectWalk(const Node* node) {
    if (node->steps_ == 0 || node->pendingDestroy_) return;
    for (const auto& c : node->components_)
        if (c->walked_) walk_.push_back(c.get());
    for (const auto& child : node->children_) CollectWalk(child.get());
}

void Scene::UpdateComponents() {
    if (walkCollectedAt_ != walkChanges_) {
        walk_.clear();
        for (const auto& root : roots_) CollectWalk(root.get());
        // Recorded before the updates run, so that a change made by one of them is seen as new and
        // the list is collected again on the next call.
        walkCollectedAt_ = walkChanges_;
        ++walkCollections_;
    }
    // Index loop over a snapshot: updates may add or queue nodes, never free them (see FlushDestroyed).
    for (size_t i = 0; i < walk_.size(); ++i) {
        Component* c = walk_[i];
        // Tested again for each entry, because an earlier component's update may have disabled,
        // hidden or doomed this one since the list was collected.
        if (c->destroyed_ || !c->enabled_ || c->node_->pendingDestroy_ || !c->node_->ActiveInHierarchy()) continue;
        if (!c->started_) {
            c->started_ = true;
            c->OnStart();
            if (c->destroyed_ || !c->enabled_) continue;
        }
        if (c->stepping_) c->OnUpdate();
        if (!c->stepping_) c->node_->Recount(*c);  // started and stepless: off the walk
    }
}

void Scene::FlushDestroyed() {
    std::vector<Node*> nodes;
    std::vector<Component*> components;
    // Loops because an OnDestroy may queue more. The swap moves each batch into local vectors, so
    // such additions never touch the ones being iterated.
    while (!doomedNodes_.empty() || !doomedComponents_.empty()) {
        nodes.swap(doomedNodes_);
        components.swap(doomedComponents_);
        for (Component* c : components) {
            Node* owner = c->node_;
            bool ownerDoomed = false;
            for (const Node* n = owner; n; n = n->parent_) ownerDoomed |= n->pendingDestroy_;
            if (ownerDoomed || c->destroyed_) continue;  // goes with its node
            c->destroyed_ = true;
            owner->Recount(*c);
            if (c->created_) c->OnDestroy();
            auto& list = owner->components_;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == c) { list.erase(it); break; }
            owner->NoteSubtreeChange();
        }
        // Only the topmost doomed nodes are released; their subtrees go with them. Decide which
        // those are before anything is freed.
        std::erase_if(nodes, [](const Node* n) {
            for (const Node* p = n->parent_; p; p = p->parent_)
                if (p->pendingDestroy_) return true;
            return false;
        });
        for (Node* n : nodes) {
            n->NoteSubtreeChange();
            // Runs while the node is still attached, so OnDestroy sees its parent and scene.
            // Detach then takes the steps off the ancestors, and the node is freed as owned leaves
            // scope.
            n->MarkDestroyed();
            std::unique_ptr<Node> owned = n->Detach();
        }
        nodes.clear();
        components.clear();
    }
}

}  // namespace engine
