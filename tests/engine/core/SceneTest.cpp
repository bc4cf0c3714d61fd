/*
 * Checks the scene graph from outside: lookup, lifecycle callbacks, world placement, inherited
 * activity, the update walk, refused moves, destroy listeners and the kept digest. Small
 * components write their callbacks into a journal owned by the test, and whole journals are
 * compared, so a call too many or out of order fails as surely as a missing one. Values kept
 * between reads are compared with a rebuilt line of ancestors or a clone, and are read before each
 * change too, or nothing stale could show. Destruction takes two steps: Destroy dooms a node,
 * FlushDestroyed removes it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Writes "label.stage" for each callback. The journal is held by plain pointer, so the tests
// declare it ahead of the scene: locals go in reverse order, and the journal outlives the probes.
struct Probe : ComponentOf<Probe> {
    Probe(std::vector<std::string>& j, std::string l) : journal(&j), label(std::move(l)) {}
    std::vector<std::string>* journal;
    std::string label;
    void OnCreate() override { journal->push_back(label + ".create"); }
    void OnStart() override { journal->push_back(label + ".start"); }
    void OnUpdate() override { journal->push_back(label + ".update"); }
    void OnDestroy() override { journal->push_back(label + ".destroy"); }
};

// The node keeps the component; the returned pointer is only for reaching it later, as when a test
// disables one probe.
Probe* AddProbe(Node* node, std::vector<std::string>& journal, std::string label) {
    return node->AddComponent<Probe>(journal, std::move(label));
}

}  // namespace

TEST(Scene, FindsByPathAndKeepsSiblingOrder) {
    Scene scene;
    Node* root = scene.CreateNode("Root");
    Node* bg = root->CreateChild("BG");
    Node* close = bg->CreateChild("btnClose");
    bg->CreateChild("btnYes");
    EXPECT_EQ(root->Find("BG/btnClose"), close);
    // A path given to the scene starts with the root's own name, while one given to a node starts
    // at its children.
    EXPECT_EQ(scene.Find("Root/BG/btnYes"), bg->Child(1));
    EXPECT_EQ(root->Find("BG/missing"), nullptr);
    // btnClose goes from 0 to 1, which pushes btnYes down to 0.
    close->SetSiblingIndex(1);
    EXPECT_EQ(bg->Child(1), close);
    EXPECT_EQ(close->SiblingIndex(), 1);
}

TEST(Scene, LifecycleRunsInSceneOrderAndDestructionIsDeferred) {
    std::vector<std::string> journal;
    Scene scene;
    Node* a = scene.CreateNode("a");
    Node* b = a->CreateChild("b");
    AddProbe(a, journal, "a");
    AddProbe(b, journal, "b");
    scene.UpdateComponents();
    // Both creates come first, but starts are not a pass of their own: a has started and updated
    // before b starts, so an OnUpdate cannot count on later nodes having started.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "b.create", "a.start", "a.update", "b.start", "b.update"}));

    journal.clear();
    Scene::Destroy(a);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    scene.UpdateComponents();
    EXPECT_TRUE(journal.empty()) << "a doomed node is not updated";
    scene.FlushDestroyed();
    // Destroying a takes b with it, the parent's callback ahead of the child's.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.destroy", "b.destroy"}));
    EXPECT_EQ(scene.RootCount(), 0);
}

TEST(Scene, InactiveNodesAreCreatedWhenActivated) {
    std::vector<std::string> journal;
    Scene scene;
    // Built outside the scene and switched off before the probe is attached, so neither attaching
    // it nor joining the scene may create it.
    auto detached = std::make_unique<Node>("n");
    detached->SetActive(false);
    AddProbe(detached.get(), journal, "n");
    Node* n = scene.AddRoot(std::move(detached));
    EXPECT_TRUE(journal.empty());
    n->SetActive(true);
    // Activation alone creates the component, with no UpdateComponents in between; the start is
    // left to the walk, so it is absent here.
    EXPECT_EQ(journal, (std::vector<std::string>{"n.create"}));
}

TEST(Scene, WorldTransformFollowsParent) {
    Scene scene;
    Node* parent = scene.CreateNode("p");
    Node* child = parent->CreateChild("c");
    child->SetLocalPosition({1, 0, 0});
    parent->SetLocalPosition({0, 2, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    // The quarter turn about y takes the child's (1, 0, 0) to (0, 0, -1), and the parent's (0, 2,
    // 0) is added: (0, 2, -1).
    const Vec3 p = child->Position();
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, -1, 1e-5);
    // With true the world placement is kept, so the local position must be rewritten as the child
    // becomes a root; keeping the old local (1, 0, 0) would give z = 0.
    child->SetParent(nullptr, true);
    EXPECT_NEAR(child->Position().z, -1, 1e-5);
}

namespace {

// The world placement of `node` computed afresh: a detached copy of its line of ancestors, never read before.
Mat4 FreshWorld(const Node* node) {
    std::vector<const Node*> line;
    // Inserting at the front leaves the root first and the node itself last, the order in which
    // the copies are built.
    for (const Node* n = node; n; n = n->Parent()) line.insert(line.begin(), n);
    auto top = std::make_unique<Node>();
    Node* copy = top.get();
    for (size_t i = 0; i < line.size(); ++i) {
        // The first entry is top itself, so only the later ones need a child.
        if (i > 0) copy = copy->CreateChild("copy");
        copy->SetLocalPosition(line[i]->LocalPosition());
        copy->SetLocalRotation(line[i]->LocalRotation());
        copy->SetLocalScale(line[i]->LocalScale());
    }
    // Returned by value: top owns every copy and frees them all on return.
    return copy->LocalToWorld();
}

}  // namespace

TEST(Scene, ACachedWorldPlacementFollowsEveryChangeAbove) {
    Scene scene;
    Node* top = scene.CreateNode("top");
    Node* other = scene.CreateNode("other");
    other->SetLocalPosition({5, 0, 0});
    Node* parent = top->CreateChild("parent");
    Node* child = parent->CreateChild("child");
    child->SetLocalPosition({1, 0, 0});
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in turn on the same nodes, each starting from what the earlier ones left.
    // Setting an equal scale is here because a setter that skips equal values must still leave the
    // right matrix.
    const Case cases[] = {
        {"the top moved", [&] { top->SetLocalPosition({0, 2, 0}); }},
        {"the parent turned", [&] { parent->SetLocalEulerAngles({0, 90, 0}); }},
        {"the parent scaled", [&] { parent->SetLocalScale({2, 2, 2}); }},
        {"the parent placed in world space", [&] { parent->SetPosition({3, 3, 3}); }},
        {"the same value again", [&] { parent->SetLocalScale({2, 2, 2}); }},
        {"moved under another", [&] { parent->SetParent(other); }},
        {"the child's own move", [&] { child->SetLocalPosition({0, 0, 1}); }},
    };
    for (const Case& c : cases) {
        (void)child->LocalToWorld();  // cached before the change
        c.change();
        const Mat4 fresh = FreshWorld(child);
        // Compared byte for byte, with no tolerance: both sides come from the same local values,
        // so even a small leftover of the old placement shows.
        EXPECT_EQ(std::memcmp(&child->LocalToWorld(), &fresh, sizeof(Mat4)), 0) << c.what;
    }
}

TEST(Scene, ActivityInTheHierarchyFollowsEveryChangeAbove) {
    Scene scene;
    Node* parent = scene.CreateNode("parent");
    Node* child = parent->CreateChild("child");
    Node* grandchild = child->CreateChild("grandchild");
    Node* other = scene.CreateNode("other");
    parent->SetActive(false);
    // The inactive node is two levels up and the flags in between are on, so the answer has to
    // reach past the direct parent.
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
    EXPECT_TRUE(other->ActiveInHierarchy());

    child->SetParent(other);
    EXPECT_TRUE(grandchild->ActiveInHierarchy()) << "moved from under an inactive node";
    other->SetActive(false);
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
    grandchild->SetParent(nullptr);
    EXPECT_TRUE(grandchild->ActiveInHierarchy()) << "a root answers for itself";

    Node* hidden = other->CreateChild("hidden");
    hidden->SetActive(false);
    hidden->SetActive(true);
    EXPECT_FALSE(hidden->ActiveInHierarchy()) << "its own flag on, under an inactive parent";
    // Detach hands the node over to the caller, who owns it from here on.
    const std::unique_ptr<Node> detached = hidden->Detach();
    EXPECT_TRUE(detached->ActiveInHierarchy()) << "out of the inactive parent, it answers for itself";

    const std::unique_ptr<Node> copy = other->Clone();
    // With hidden detached, Child(0) is the copy of child. Its own flag is on; only the copied
    // root's flag is off.
    EXPECT_FALSE(copy->Child(0)->ActiveInHierarchy()) << "a copy of an inactive node is inactive below too";
    copy->SetActive(true);
    EXPECT_TRUE(copy->Child(0)->ActiveInHierarchy());
}

namespace {

// Has no OnUpdate, so the walk needs it for its OnStart alone.
struct StartOnly : ComponentOf<StartOnly> {
    explicit StartOnly(std::vector<std::string>& j) : journal(&j) {}
    std::vector<std::string>* journal;
    void OnStart() override { journal->push_back("quiet.start"); }
};

}  // namespace

// The walk keeps its list between frames: it must follow every change of activity, order and enabling.
TEST(Scene, UpdateWalkFollowsActivityOrderAndEnabling) {
    std::vector<std::string> journal;
    Scene scene;
    Node* a = scene.CreateNode("a");
    Node* b = a->CreateChild("b");
    Node* c = scene.CreateNode("c");
    AddProbe(a, journal, "a");
    Probe* probeB = AddProbe(b, journal, "b");
    AddProbe(c, journal, "c");
    b->AddComponent<StartOnly>(journal);
    // Runs one frame and returns what the walk called. Clearing first drops lines logged while the
    // test was changing the graph, and creates are left out so that only the steps are compared.
    const auto frame = [&] {
        journal.clear();
        scene.UpdateComponents();
        std::vector<std::string> updates;
        for (const std::string& line : journal)
            if (!line.ends_with(".create")) updates.push_back(line);
        return updates;
    };
    using Lines = std::vector<std::string>;
    // Depth first: a's whole subtree comes before the next root. Components on one node go in the
    // order they were attached, so quiet.start follows b.update.
    EXPECT_EQ(frame(), (Lines{"a.start", "a.update", "b.start", "b.update", "quiet.start", "c.start", "c.update"}));
    EXPECT_EQ(frame(), (Lines{"a.update", "b.update", "c.update"})) << "a component without a step starts once";

    a->SetActive(false);
    EXPECT_EQ(frame(), (Lines{"c.update"}));
    a->SetActive(true);
    // Coming back from inactive resumes the updates without a second start.
    EXPECT_EQ(frame(), (Lines{"a.update", "b.update", "c.update"}));
    c->SetSiblingIndex(0);
    EXPECT_EQ(frame(), (Lines{"c.update", "a.update", "b.update"}));
    probeB->SetEnabled(false);
    EXPECT_EQ(frame(), (Lines{"c.update", "a.update"}));
    probeB->SetEnabled(true);
    // Enabling and moving fall between the same two frames, so one walk has to take in both: b is
    // back, and now after c.
    b->SetParent(c);
    EXPECT_EQ(frame(), (Lines{"c.update", "b.update", "a.update"}));
    Node* d = a->CreateChild("d");
    AddProbe(d, journal, "d");
    EXPECT_EQ(frame(), (Lines{"c.update", "b.update", "a.update", "d.start", "d.update"}));
    Scene::Destroy(c);
    // b is gone too, being under c since the move, and that before FlushDestroyed has run.
    EXPECT_EQ(frame(), (Lines{"a.update", "d.update"}));
    scene.FlushDestroyed();
    EXPECT_EQ(frame(), (Lines{"a.update", "d.update"}));
}

namespace {

struct CallsBase : ComponentOf<CallsBase> {
    int updates = 0;
    void OnUpdate() override {
        // The base is called on purpose: reaching it must not take the component out of the walk,
        // or updates would stop growing.
        ComponentOf::OnUpdate();
        ++updates;
    }
};

// Overrides nothing, so it reports that it does not step even before the first walk.
struct Quiet : ComponentOf<Quiet> {};

}  // namespace

// Stepping is the type's: an override that calls the base steps on, a type without one is walked only
// for its OnStart, and a component may leave and rejoin the walk.
TEST(Scene, SteppingFollowsTheTypeAndTheComponentsOwnWord) {
    Scene scene;
    Node* node = scene.CreateNode("node");
    auto* callsBase = node->AddComponent<CallsBase>();
    auto* quiet = node->AddComponent<Quiet>();
    EXPECT_TRUE(callsBase->Stepping());
    EXPECT_FALSE(quiet->Stepping());
    for (int i = 0; i < 3; ++i) scene.UpdateComponents();
    EXPECT_EQ(callsBase->updates, 3);

    callsBase->SetStepping(false);
    scene.UpdateComponents();
    EXPECT_EQ(callsBase->updates, 3);
    callsBase->SetStepping(true);
    scene.UpdateComponents();
    EXPECT_EQ(callsBase->updates, 4);
    // The temporary clone lives to the end of the full expression, long enough for the component
    // to be asked.
    EXPECT_TRUE(node->Clone()->GetComponent<CallsBase>()->Stepping()) << "a copy steps as its original";
}

// The walk's list is the scene's own: what changes outside it (a node taken out and edited, another
// scene) never makes it collect again; a change inside it does.
TEST(Scene, UpdateWalkIsCollectedAgainOnlyForItsOwnChanges) {
    std::vector<std::string> journal;
    Scene scene;
    AddProbe(scene.CreateNode("stays"), journal, "stays");
    Node* leaving = scene.CreateNode("leaving");
    AddProbe(leaving, journal, "leaving");
    scene.UpdateComponents();
    const std::unique_ptr<Node> held = leaving->Detach();
    // Detaching is a change inside the scene, so this walk absorbs it before the count is taken as
    // the baseline.
    scene.UpdateComponents();
    const std::uint64_t collected = scene.WalkCollections();

    held->SetActive(false);
    held->SetActive(true);
    AddProbe(held->CreateChild("below"), journal, "below");
    Scene other;
    AddProbe(other.CreateNode("elsewhere"), journal, "elsewhere");
    other.UpdateComponents();
    scene.UpdateComponents();
    EXPECT_EQ(scene.WalkCollections(), collected);

    AddProbe(scene.CreateNode("joins"), journal, "joins");
    scene.UpdateComponents();
    // Creating the node and attaching its probe are two changes, but they cost one collection,
    // made at the next update.
    EXPECT_EQ(scene.WalkCollections(), collected + 1);
}

// A broken rule of the graph is refused with a line in every build, and the graph stays whole.
TEST(Scene, MovesThatWouldBreakTheGraphAreRefused) {
    Scene scene;
    Node* parent = scene.CreateNode("parent");
    Node* child = parent->CreateChild("child");
    auto loose = std::make_unique<Node>("loose");
    // Three refusals follow: detaching a node that hangs nowhere, putting a parent under its own
    // child, which would close a loop, and making a root of a node that has no scene.
    LogCapture log;

    EXPECT_EQ(loose->Detach(), nullptr);
    parent->SetParent(child);
    loose->SetParent(nullptr);
    EXPECT_EQ(log.Count("is refused"), 3);
    EXPECT_EQ(child->Parent(), parent);
    EXPECT_EQ(parent->Parent(), nullptr);
    EXPECT_EQ(scene.Root(0), parent);
    EXPECT_EQ(loose->GetScene(), nullptr);
}

namespace {
int destroyHeard[5] = {};
// Each index makes a separate function with its own counter, so a listener dropped or called twice
// shows in its own slot.
template <int I>
void HearDestroy(const Node*) { ++destroyHeard[I]; }
}  // namespace

TEST(Scene, EveryDestroyListenerHearsEveryNode) {
    Node::AddDestroyListener(&HearDestroy<0>);
    Node::AddDestroyListener(&HearDestroy<1>);
    Node::AddDestroyListener(&HearDestroy<2>);
    Node::AddDestroyListener(&HearDestroy<3>);
    Node::AddDestroyListener(&HearDestroy<4>);
    { Node gone("gone"); }
    for (const int heard : destroyHeard) EXPECT_EQ(heard, 1);
}

namespace {
struct Plain : ComponentOf<Plain> {};

// A pose written when something first looks: it moves its node there.
class MoveOnDemand final : public PendingPose {
public:
    MoveOnDemand(Node* node, Vec3 to) : node_(node), to_(to) {}
    void Realize() override {
        // The node is released from this pose before it is moved, so the write lands on a node
        // with nothing pending.
        node_->DeferPose(nullptr);
        node_->SetLocalPosition(to_);
    }

private:
    Node* node_;
    Vec3 to_;
};
}  // namespace

// The digest kept on each node is what a fresh read of the same subtree (a clone's, which has kept
// nothing) gives after every kind of change, and it moves exactly when something shown moved.
TEST(Scene, AKeptDigestFollowsEveryChangeItShows) {
    Scene scene;
    Node* top = scene.CreateNode("top");
    Node* mover = top->CreateChild("mover");
    Node* part = mover->CreateChild("part");
    Plain* look = part->AddComponent<Plain>();
    Node* other = top->CreateChild("other");
    Node* hidden = top->CreateChild("hidden");
    Node* inside = hidden->CreateChild("inside");
    hidden->SetActive(false);
    part->SetLocalPosition({0.5f, 0, 0});
    // mover gets only the address of this pose, so it stays in scope through all the cases.
    MoveOnDemand pose(mover, {4, 0, 0});
    struct Case {
        const char* what;
        // Whether the digest must move; false means it must stay the same.
        bool shows;
        std::function<void()> change;
    };
    // The order matters. The step of 1e-6 at 0.75 is about 17 float steps, so the stored value
    // does change while the digest must not. Reordering is a real move only because "new" was
    // added beside part, and destroying inside shows only because hidden was switched on just
    // before.
    const Case cases[] = {
        {"a leaf moved", true, [&] { part->SetLocalPosition({0.75f, 0, 0}); }},
        {"a move finer than a step", false, [&] { part->SetLocalPosition({0.75f + 1e-6f, 0, 0}); }},
        {"the same value again", false, [&] { part->SetLocalPosition({0.75f + 1e-6f, 0, 0}); }},
        {"a node turned", true, [&] { mover->SetLocalEulerAngles({0, 30, 0}); }},
        {"the top scaled", true, [&] { top->SetLocalScale({2, 2, 2}); }},
        {"a component disabled", true, [&] { look->SetEnabled(false); }},
        {"a component attached", true, [&] { other->AddComponent<Plain>(); }},
        {"a pose left for later", true, [&] { mover->DeferPose(&pose); }},
        {"a node hidden", true, [&] { other->SetActive(false); }},
        {"a child added", true, [&] { mover->CreateChild("new"); }},
        {"children reordered", true, [&] { part->SetSiblingIndex(1); }},
        {"a node moved, then one below it", true, [&] {
             // Both nodes change with no read in between, so the mark left by the first must not
             // swallow the second.
             mover->SetLocalPosition({1, 0, 0});
             part->SetLocalPosition({0.25f, 0, 0});
         }},
        {"moved under another", true, [&] { part->SetParent(other); }},
        {"moved inside a hidden node", false, [&] { inside->SetLocalPosition({9, 9, 9}); }},
        {"the hidden node shown", true, [&] { hidden->SetActive(true); }},
        {"a node destroyed", true, [&] {
             Scene::Destroy(inside);
             // Destroy only dooms the node; the flush takes it out before the digest is read
             // again.
             scene.FlushDestroyed();
         }},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = top->ShownDigest();  // kept from here
        c.change();
        const std::uint64_t after = top->ShownDigest();
        // Two checks, since each misses something: a stale digest fails the first, while one that
        // ignores a shown change passes it on both sides and fails the second.
        EXPECT_EQ(after, top->Clone()->ShownDigest()) << c.what;
        EXPECT_EQ(after != before, c.shows) << c.what;
    }
}
