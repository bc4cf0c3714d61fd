/*
 * Edits the scene graph's tree and keeps in step what is derived from it. Step counts, subtree
 * versions and stale digest marks travel up through parent_, while activity, the scene pointer and
 * the dirty mark of the world placement travel down through children_. Attaching a subtree links
 * it first, then settles step counts and the dirty mark, and creates components last. World
 * placements and digests are worked out only when read, so the setters merely mark them stale.
 */
#include "engine/core/Node.h"


#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Bits.h"

namespace engine {

Node::Node(std::string name) : name_(std::move(name)) {}

namespace {
// Never destroyed: nodes owned by statics may die after any static list would have.
std::vector<Node::DestroyListener>& DestroyListeners() {
    static auto* listeners = new std::vector<Node::DestroyListener>();
    return *listeners;
}
}  // namespace

void Node::AddDestroyListener(DestroyListener listener) { DestroyListeners().push_back(listener); }

Node::~Node() {
    // Components hear OnDestroy while the node's own children and components still exist. The
    // children are freed only after this body, each through its own destructor, so their listeners
    // are called after this node's.
    MarkDestroyed();
    for (const DestroyListener listener : DestroyListeners()) listener(this);
}

void Node::SetName(std::string name) {
    name_ = std::move(name);
    NoteSubtreeChange();
}

void Node::NoteSubtreeChange() {
    const std::uint64_t stamp = ++subtreeChanges_;  // never seen before, even on a node at a reused address
    for (Node* n = this; n; n = n->parent_) {
        n->subtreeVersion_ = stamp;
        n->shownDigestKept_ = false;
        n->belowDigestKept_ = false;
    }
}

// A stale node's ancestors have nothing kept (or one of them is hidden, and its digest reads nothing
// below it): a node changed again, as most are every frame, costs one test. The climb stops at the
// first ancestor with nothing kept for the same reason.
void Node::NoteShownChange() {
    if (!shownDigestKept_) return;
    // This node's belowDigestKept_ stays as it is, since its children did not change; the
    // ancestors lose both marks because their below digest includes this node.
    shownDigestKept_ = false;
    for (Node* n = parent_; n && (n->shownDigestKept_ || n->belowDigestKept_); n = n->parent_) {
        n->shownDigestKept_ = false;
        n->belowDigestKept_ = false;
    }
}

Node* Node::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    // Takes one name per pass: for "a/b" the first pass finds a and leaves b, the second finds b
    // and leaves nothing. The first child of a name wins and there is no going back to a later
    // sibling of that name. An empty path yields nullptr, not this node.
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (const auto& child : current->children_)
            if (child->name_ == part) { next = child.get(); break; }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(current == this ? nullptr : current);
}

Node* Node::CreateChild(std::string name) { return AddChild(std::make_unique<Node>(std::move(name))); }

Node* Node::AddChild(std::unique_ptr<Node> child) {
    if (!child || child->parent_) {
        Log::Error("AddChild to {0} takes a detached node: {1} is refused", name_, child ? child->name_ : "a null node");
        return nullptr;
    }
    Node* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    NoteSubtreeChange();
    // Reactivate settles the child's activity under this node and returns its subtree's step
    // count, which is added from this node up. This must precede EnterScene: components created
    // there are counted by Recount, which climbs through parent_, and adding the subtree's sum
    // afterwards would count them twice.
    AddSteps(this, scene_, raw->Reactivate(activeInHierarchy_));
    raw->InvalidateWorld();
    raw->EnterScene(scene_);
    return raw;
}

// Only cuts the link: the released node's step counts, activity and scene pointer are still the
// old ones on return, and Detach puts them right.
std::unique_ptr<Node> Node::ReleaseChild(Node* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == child) {
            std::unique_ptr<Node> owned = std::move(*it);
            children_.erase(it);
            owned->parent_ = nullptr;
            NoteSubtreeChange();
            return owned;
        }
    return nullptr;
}

std::unique_ptr<Node> Node::Detach() {
    Node* const parent = parent_;
    Scene* const scene = scene_;
    std::unique_ptr<Node> owned;
    if (parent) owned = parent->ReleaseChild(this);
    else if (scene) owned = scene->ReleaseRoot(this);
    if (!owned) {  // its owner holds it outside any graph: only that owner can let it go
        Log::Error("Detach of node {0}, which nobody in a scene graph owns, is refused", name_);
        return nullptr;
    }
    // steps_ must be read before Reactivate, which counts again as if under an active parent. A
    // subtree hidden by its old parent has 0 steps to give back, yet may come out of the next line
    // with 2 of its own.
    AddSteps(parent, scene, -steps_);
    Reactivate(true);
    SetSceneRecursive(nullptr);
    owned->InvalidateWorld();
    return owned;
}

void Node::SetParent(Node* newParent, bool keepWorld) {
    // Under the same parent nothing moves, sibling order included. A root given nullptr does go
    // on: it is detached and appended again as the last root of its scene.
    if (newParent && newParent == parent_) return;
    if (newParent == this || (newParent && newParent->IsDescendantOf(this))) {
        Log::Error("SetParent of {0} under itself or its own subtree is refused", name_);
        return;
    }
    Scene* scene = scene_;
    if (!newParent && !scene) {
        Log::Error("SetParent(nullptr) of {0} is refused: it belongs to no scene to be a root of", name_);
        return;
    }
    // Read while the old ancestors still apply; after Detach these would be the values of a node
    // without a parent.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    std::unique_ptr<Node> owned = Detach();
    if (!owned) return;
    if (newParent) newParent->AddChild(std::move(owned));
    else scene->AddRoot(std::move(owned));
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3::One();
        SetLocalScale({worldScale.x / parentScale.x, worldScale.y / parentScale.y, worldScale.z / parentScale.z});
    }
}

int Node::SiblingIndex() const {
    if (parent_) {
        for (int i = 0; i < parent_->ChildCount(); ++i)
            if (parent_->children_[static_cast<size_t>(i)].get() == this) return i;
    } else if (scene_) {
        for (int i = 0; i < scene_->RootCount(); ++i)
            if (scene_->Root(i) == this) return i;
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const int from = SiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == from) return;
    std::unique_ptr<Node> owned = std::move(list[static_cast<size_t>(from)]);
    // index is the place after the move, so erasing first needs no correction: in A B C D, moving
    // B to 2 leaves A C D and then gives A C B D.
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(owned));
    if (parent_) parent_->NoteSubtreeChange();
    if (steps_ > 0 && scene_) ++scene_->walkChanges_;  // the walk's scene order moved
}

bool Node::IsDescendantOf(const Node* ancestor) const {
    for (const Node* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

void Node::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    NoteSubtreeChange();
    // Reactivate overwrites steps_, and the ancestors need only the difference: hiding a subtree
    // with 5 steps passes -5 to the parent and upwards.
    const int before = steps_;
    AddSteps(parent_, scene_, Reactivate(!parent_ || parent_->activeInHierarchy_) - before);
    if (active && scene_) CreateComponents();
}

int Node::Reactivate(bool parentActive) {
    const bool active = parentActive && active_;
    if (active == activeInHierarchy_) return steps_;  // then nothing below changes either
    activeInHierarchy_ = active;
    int steps = 0;
    for (const auto& c : components_) {
        c->walked_ = active && c->WantsStep();
        steps += c->walked_;
    }
    for (const auto& child : children_) steps += child->Reactivate(active);
    steps_ = steps;
    return steps;
}

void Node::Recount(Component& component) {
    // walked_ remembers how the component was last counted, so a repeated call changes nothing and
    // a component never weighs more than 1 in the counts.
    const bool walked = activeInHierarchy_ && component.WantsStep();
    if (walked == component.walked_) return;
    component.walked_ = walked;
    AddSteps(this, scene_, walked ? 1 : -1);
}

void Node::AddSteps(Node* from, Scene* scene, int delta) {
    if (delta == 0) return;
    for (Node* n = from; n; n = n->parent_) n->steps_ += delta;
    if (scene) ++scene->walkChanges_;
}

void Component::SetEnabled(bool enabled) {
    if (node_ && enabled != enabled_) node_->NoteShownChange();
    enabled_ = enabled;
    if (node_) node_->Recount(*this);
}

void Component::SetStepping(bool stepping) {
    stepping_ = stepping;
    if (node_) node_->Recount(*this);
}

// Bit for bit (SameBits), so that a value written again keeps the cached world placement of the
// subtree (the animators and bone chains write every frame what mostly has not moved), and -0 after
// 0 is a change.
void Node::SetLocalPosition(Vec3 p) {
    // A pending pose is written first; left pending, it would later overwrite the value set here.
    // Realize clears its mark on the node before writing, so it can use this setter without
    // recursing.
    RealizePose();
    if (SameBits(p, localPosition_)) return;
    localPosition_ = p;
    InvalidateWorld();
    NoteShownChange();
}

void Node::SetLocalRotation(Quat q) {
    RealizePose();
    if (SameBits(q, localRotation_)) return;
    localRotation_ = q;
    InvalidateWorld();
    NoteShownChange();
}

void Node::SetLocalScale(Vec3 s) {
    RealizePose();
    if (SameBits(s, localScale_)) return;
    localScale_ = s;
    InvalidateWorld();
    NoteShownChange();
}

const Mat4& Node::LocalToWorld() const {
    RealizePose();
    if (worldDirty_) {
        const Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
        // The parent's call is also needed for its side effect: it refreshes the worldRotation_
        // and lossyScale_ read below. A clean node has only clean ancestors, so its own dirty mark
        // is enough to decide.
        localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
        worldRotation_ = parent_ ? parent_->worldRotation_ * localRotation_ : localRotation_;
        lossyScale_ = parent_ ? Vec3::Scale(parent_->lossyScale_, localScale_) : localScale_;
        worldDirty_ = false;
    }
    return localToWorld_;
}

void Node::SetPosition(Vec3 world) {
    if (!parent_) { SetLocalPosition(world); return; }
    const Mat4& parentToWorld = parent_->LocalToWorld();  // brings its rotation and scale up to date too
    const Vec3 s = parent_->lossyScale_;
    // Undoes the parent's translation, then its rotation, then its scale: with an unrotated parent
    // at x = 10 scaled by 2, world x = 14 becomes 4 and then local x = 2.
    const Vec3 local = parent_->worldRotation_.Inverse() * (world - parentToWorld.Translation());
    SetLocalPosition({local.x / s.x, local.y / s.y, local.z / s.z});
}

Quat Node::Rotation() const {
    LocalToWorld();
    return worldRotation_;
}

void Node::SetRotation(Quat world) {
    SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * world : world);
}

void Node::DeferPose(PendingPose* pose) {
    if (pose && pendingPose_ && pendingPose_ != pose) pendingPose_->Realize();  // one pending at a time
    pendingPose_ = pose;
    if (!pose) return;
    // Marked dirty though no local value has changed yet, so that reading a descendant climbs to
    // this node, where LocalToWorld realizes the pose.
    InvalidateWorld();
    NoteShownChange();
}

Vec3 Node::LossyScale() const {
    LocalToWorld();
    return lossyScale_;
}

Component* Node::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->node_ = this;
    components_.push_back(std::move(component));
    NoteSubtreeChange();
    if (scene_ && ActiveInHierarchy() && !raw->created_) {
        // Set before OnCreate, so that a CreateComponents run started from inside it does not
        // create the component a second time.
        raw->created_ = true;
        scene_->NoteComponentCreated();
        raw->OnCreate();
        Recount(*raw);
    }
    return raw;
}

std::unique_ptr<Node> Node::Clone() const { return CloneUnder(true); }

std::unique_ptr<Node> Node::CloneUnder(bool parentActive) const {
    RealizePose();
    auto copy = std::make_unique<Node>(name_);
    copy->tag_ = tag_;
    copy->layer_ = layer_;
    copy->active_ = active_;
    // Activity is worked out on the way down, with the topmost copy taken as under an active
    // parent: a node hidden only by its ancestors gives an active copy.
    copy->activeInHierarchy_ = parentActive && active_;
    copy->localPosition_ = localPosition_;
    copy->localRotation_ = localRotation_;
    copy->localScale_ = localScale_;
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        std::unique_ptr<Component> cc = c->Clone();
        cc->node_ = copy.get();
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& child : children_) {
        std::unique_ptr<Node> cc = child->CloneUnder(copy->activeInHierarchy_);
        cc->parent_ = copy.get();
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

namespace {
std::uint64_t Pair(std::uint64_t high, std::uint64_t low) { return high << 32 | low; }

constexpr std::uint64_t kHiddenDigest = 0x2545f4914f6cdd1dull;
}  // namespace

std::uint64_t Node::ShownDigest() const {
    if (shownDigestKept_) return shownDigest_;
    std::uint64_t digest = kHiddenDigest;
    if (active_) {
        RealizePose();
        // The leading 1 makes the number of components matter too: none gives 1, one disabled
        // gives binary 10, an enabled and then a disabled one give 110.
        std::uint64_t enabled = 1;
        for (const auto& component : components_) enabled = enabled << 1 | component->enabled_;
        const Vec3 p = localPosition_, s = localScale_;
        const Quat q = localRotation_;
        digest = MixIn(digest, Pair(children_.size(), enabled & 0xffffffffu));
        digest = MixIn(digest, Pair(InSteps(p.x), InSteps(p.y)));
        digest = MixIn(digest, Pair(InSteps(p.z), InSteps(q.x)));
        digest = MixIn(digest, Pair(InSteps(q.y), InSteps(q.z)));
        digest = MixIn(digest, Pair(InSteps(q.w), InSteps(s.x)));
        digest = MixIn(digest, Pair(InSteps(s.y), InSteps(s.z)));
        digest = MixIn(digest, BelowDigest());
    }
    shownDigest_ = digest;
    shownDigestKept_ = true;
    return digest;
}

std::uint64_t Node::BelowDigest() const {
    if (belowDigestKept_) return belowDigest_;
    std::uint64_t digest = kHiddenDigest;
    for (const auto& child : children_) digest = MixIn(digest, child->ShownDigest());
    belowDigest_ = digest;
    belowDigestKept_ = true;
    return digest;
}

void Node::InvalidateWorld() {
    if (worldDirty_) return;  // a dirty node's descendants are dirty already
    worldDirty_ = true;
    for (auto& child : children_) child->InvalidateWorld();
}

void Node::EnterScene(Scene* scene) {
    // The whole subtree gets its scene before the first OnCreate runs, so that call finds the
    // nodes below already in the scene.
    SetSceneRecursive(scene);
    if (scene) CreateComponents();
}

void Node::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

void Node::CreateComponents() {
    if (!ActiveInHierarchy() || !scene_) return;
    // By index, because OnCreate may attach components or children and so move the vector's
    // storage; what it appends is reached as well.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->created_ || c->destroyed_) continue;
        c->created_ = true;
        scene_->NoteComponentCreated();
        c->OnCreate();
        Recount(*c);
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->CreateComponents();
}

void Node::MarkDestroyed() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        // Set before OnDestroy, so that a second pass, such as the one from the destructor, skips
        // the component. Nothing is freed here: the subtree stays readable while its components
        // hear OnDestroy.
        c->destroyed_ = true;
        Recount(*c);
        if (c->created_) c->OnDestroy();
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->MarkDestroyed();
}

}  // namespace engine
