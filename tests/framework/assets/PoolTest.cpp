/*
 * Covers two pools that build nodes from JSON templates and take them back for reuse.
 * InstantiateMgr keeps lists of spares by "folder_name" and parks them, inactive, under one pool
 * node; its GetObject makes plain copies outside the pool. ObjectPool keeps recycled nodes under
 * the clone's name and also keeps the templates it has read. Both are singletons that hold
 * pointers to nodes, so the fixture resets them once the new scene is active.
 */
#include <vector>

#include "engine/core/Log.h"
#include "framework/assets/InstantiateMgr.h"
#include "framework/assets/ObjectPool.h"
#include "tests/framework/assets/AssetFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Node;
using engine::Vec3;

namespace {

// Adds three templates to the asset fixture. Their odd starting values, such as an inactive City
// turned by 45 degrees, make it visible which fields a pool overrides and which it takes from the
// template.
class PoolTest : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        Write("Prefab/Particle/HurtFX.json", R"({ "position": [0, 5, 0], "children": [ { "name": "Spark" } ] })");
        Write("Prefab/World/City.json", R"({ "active": false, "rotation": [0, 45, 0] })");
        Write("Prefab/Particle/coinCount.json", R"({ "position": [1, 1, 1], "rotation": [0, 30, 0] })");
        // Has to come after the base SetUp, because the pool node is created in the active scene.
        InstantiateMgr::Instance().Init();
        ObjectPool::Instance().Clear();
        // With no pool node set, recycled nodes go to the scene root.
        ObjectPool::Instance().poolTrans = nullptr;
    }

    // The spare list of the HurtFX copies. at() throws when the key is absent, so call it only
    // after a first successful request has created the list.
    static std::vector<Node*>& HurtList() { return InstantiateMgr::Instance().ObjectPoolDic.at("Particle_HurtFX"); }
    static Node* Pool() { return InstantiateMgr::Instance().poolTF; }
};

}  // namespace

// A request that finds zero or one spare first appends a new copy, then hands out the front of the
// list. Request 1 makes a and returns it, leaving the list empty. With a returned, request 2 makes
// b, so [a, b] gives a and leaves [b]. Request 3 makes c, gives b and leaves [c].
TEST_F(PoolTest, RequestThatFindsAtMostOneSpareAddsOneCopyFirst) {
    InstantiateMgr& mgr = InstantiateMgr::Instance();
    ASSERT_NE(Pool(), nullptr);
    EXPECT_EQ(Pool()->Name(), "ObjectPool");

    Node* a = mgr.GetFromObjectPool("Particle", "HurtFX");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "Particle_HurtFX");
    EXPECT_EQ(a->Parent(), Pool());
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_NE(a->Find("Spark"), nullptr);
    // The only copy made was the one handed out, so the list exists but is empty.
    EXPECT_TRUE(HurtList().empty());

    mgr.RecoveryObject(a);
    Node* older = mgr.GetFromObjectPool("Particle", "HurtFX");
    EXPECT_EQ(older, a);
    ASSERT_EQ(HurtList().size(), 1u);
    Node* b = HurtList()[0];
    EXPECT_NE(b, a);
    EXPECT_EQ(mgr.GetFromObjectPool("Particle", "HurtFX"), b);
    ASSERT_EQ(HurtList().size(), 1u);
    EXPECT_EQ(Pool()->ChildCount(), 3) << "one copy per request that found at most one spare";

    // With two or more spares nothing new is made and the oldest goes first.
    Node* c = HurtList()[0];
    mgr.RecoveryObject(a);
    mgr.RecoveryObject(b);
    // The list is now [c, a, b]: recovered nodes join at the back, so c has waited longest.
    EXPECT_EQ(mgr.GetFromObjectPool("Particle", "HurtFX"), c);
    EXPECT_EQ(HurtList(), (std::vector<Node*>{a, b}));
    EXPECT_EQ(Pool()->ChildCount(), 3) << "handed-out copies stay under the pool until their caller moves them";
}

// Recovery undoes what the caller did to a pooled node: it goes back under the pool node and is
// switched off. A node that came from GetObject is not pooled and keeps its state, parent and
// scene.
TEST_F(PoolTest, RecoveryParksPooledNodesOnceAndLeavesOthersAlone) {
    InstantiateMgr& mgr = InstantiateMgr::Instance();
    Node* fx = mgr.GetFromObjectPool("Particle", "HurtFX");
    Node* holder = scene_.CreateNode("Holder");
    fx->SetParent(holder);
    fx->SetActive(true);

    mgr.RecoveryObject(fx);
    // The second call finds the node already in the list and must not add it again.
    mgr.RecoveryObject(fx);
    EXPECT_EQ(HurtList(), std::vector<Node*>{fx}) << "a node recovered twice could be handed out twice";
    EXPECT_EQ(fx->Parent(), Pool());
    EXPECT_FALSE(fx->ActiveSelf());

    Node* world = mgr.GetObject("World", "City");
    ASSERT_NE(world, nullptr);
    mgr.RecoveryObject(world);
    EXPECT_TRUE(world->ActiveSelf());
    EXPECT_EQ(world->Parent(), nullptr);
    EXPECT_EQ(world->GetScene(), &scene_);
    EXPECT_EQ(world->Name(), "City");
}

// The position comes from the argument, the rotation is reset from the template's 45 degrees to 0,
// and the copy is active although the template is not. It becomes the last root of the scene.
TEST_F(PoolTest, GetObjectPlacesAnActiveUnrotatedCopy) {
    Node* world = InstantiateMgr::Instance().GetObject("World", "City", Vec3{0, 0, 120});
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->LocalPosition(), (Vec3{0, 0, 120}));
    EXPECT_NEAR(world->LocalEulerAngles().y, 0.f, 1e-4f);
    EXPECT_TRUE(world->ActiveSelf());
    EXPECT_EQ(scene_.Root(scene_.RootCount() - 1), world);
    // Nothing is reused on this path: each call gives a separate node.
    EXPECT_NE(InstantiateMgr::Instance().GetObject("World", "City"), world);
}

// A failed load returns null and leaves no trace in either pool, so no empty list or null template
// stays behind under the missing name.
TEST_F(PoolTest, MissingTemplateGivesNothingAndSaysWhichFile) {
    InstantiateMgr& mgr = InstantiateMgr::Instance();
    LogCapture log;
    EXPECT_EQ(mgr.GetObject("World", "Nope"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Failed Load_UIPrefab from Prefab/World/Nope"));
    EXPECT_EQ(mgr.GetFromObjectPool("Particle", "Nope"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Failed Load_UIPrefab from Prefab/Particle/Nope"));
    EXPECT_EQ(ObjectPool::Instance().Get("Particle", "Nope", true), nullptr);
    // One line from each pool: both load through the same asset manager and log the same text.
    EXPECT_EQ(log.Count("Failed Load_UIPrefab from Prefab/Particle/Nope"), 2);
    EXPECT_FALSE(mgr.ObjectPoolDic.contains("Particle_Nope"));
    EXPECT_TRUE(ObjectPool::Instance().GODic.empty());
}

// Follows one node through get, recycle and get again. The first get keeps the template's position
// (1, 1, 1); the second, with true as its last argument, puts the recycled node at the origin with
// no rotation.
TEST_F(PoolTest, ObjectPoolHandsBackRecycledNodesRenamedReparentedAndActive) {
    ObjectPool& pool = ObjectPool::Instance();
    Node* top = scene_.CreateNode("TopBar");
    Node* hole = scene_.CreateNode("Hole");

    Node* text = pool.Get("Particle", "coinCount", top, false);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Name(), "coinCount(Clone)");
    EXPECT_EQ(text->Parent(), top);
    EXPECT_EQ(text->LocalPosition(), (Vec3{1, 1, 1}));

    pool.Recycle(text, true);
    pool.Recycle(text, true);
    // The list is keyed by the clone's name and holds the node once after two recycles.
    EXPECT_EQ(pool.poolDic.at("coinCount(Clone)"), std::vector<Node*>{text});
    EXPECT_EQ(text->Parent(), nullptr) << "no pool node: the scene root";
    EXPECT_FALSE(text->ActiveSelf());

    text->SetName("renamed while pooled");
    EXPECT_EQ(pool.Get("Particle", "coinCount", hole, true), text);
    // The name is the key for the next recycle, so it is set again when the node is handed out.
    // Otherwise the renamed node would land in a list nobody asks for.
    EXPECT_EQ(text->Name(), "coinCount(Clone)");
    EXPECT_EQ(text->Parent(), hole);
    EXPECT_TRUE(text->ActiveSelf());
    EXPECT_EQ(text->LocalPosition(), Vec3::Zero());
    EXPECT_NEAR(text->LocalEulerAngles().y, 0.f, 1e-4f);

    // The template is read once: later copies come from the kept one even if the file goes away.
    std::filesystem::remove(root_ / "Prefab/Particle/coinCount.json");
    engine::Resources::SetRoot(root_.Path());
    // The only recycled node is in use, so the pool has to make a new copy.
    Node* second = pool.Get("Particle", "coinCount", hole, false);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, text);
    // Resetting the recycled copy to the origin did not touch the kept template.
    EXPECT_EQ(second->LocalPosition(), (Vec3{1, 1, 1}));
}
