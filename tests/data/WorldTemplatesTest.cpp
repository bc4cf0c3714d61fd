// The world's templates as shipped in data/: every one the game names loads cleanly and offers the nodes
// and authored fields the world code looks up.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/BoneChain.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/FrameDriver.h"
#include "framework/startup/ComponentTypes.h"
#include "scene/FxEarnProxy.h"

namespace {

using nlohmann::json;

// Rows of a shipped table: line 1 a title, line 2 the field names.
std::vector<std::map<std::string, std::string>> ReadTable(const std::string& name) {
    // The title line is read and dropped, the next supplies the keys, and each later non-blank
    // line becomes a map from field name to cell text. Values stay strings, so callers convert
    // them.
    std::ifstream in(std::string(GAME_SOURCE_DATA_DIR) + "/refdata/" + name + ".txt");
    std::string line;
    std::getline(in, line);
    std::vector<std::string> header;
    std::getline(in, line);
    // The stream keeps its own copy of the header line, so line can be reused as the buffer for
    // each cell while the split goes on.
    for (std::stringstream cells(line); std::getline(cells, line, '\t');) header.push_back(line);
    std::vector<std::map<std::string, std::string>> rows;
    while (std::getline(in, line)) {
        // The carriage return goes first, so that a line holding nothing else counts as blank and
        // the last cell of a row has no stray character.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::map<std::string, std::string> row;
        std::stringstream cells(line);
        // row[field] creates the entry before the read, so a row with too few cells still has
        // every header field, the rest as empty strings. Cells beyond the header are ignored.
        for (const std::string& field : header) std::getline(cells, row[field], '\t');
        rows.push_back(row);
    }
    return rows;
}

// Several table rows may share a Prefab; the set makes each template appear once, in sorted order.
std::vector<std::string> WorldScenes() {
    std::set<std::string> looks;
    for (const auto& row : ReadTable("world")) looks.insert(row.at("Prefab"));
    std::vector<std::string> out;
    for (const auto& look : looks) out.push_back("Prefab/World/" + look);
    return out;
}

// (level, variant count) from the level table.
std::vector<std::pair<int, int>> ObjectLevels() {
    // Rows keep the order of the table, which the size comparison between levels relies on.
    // std::stoi throws on a cell that does not start with a number.
    std::vector<std::pair<int, int>> out;
    for (const auto& row : ReadTable("level")) out.emplace_back(std::stoi(row.at("Level")), std::stoi(row.at("ResourceNum")));
    return out;
}

// Variants are numbered from 1 up to and including the count: a row with level 2 and count 3 gives
// Prefab/Target/Level_2/1, /2 and /3.
std::vector<std::string> ObjectTemplates() {
    std::vector<std::string> out;
    for (const auto& [level, count] : ObjectLevels())
        for (int k = 1; k <= count; ++k) out.push_back("Prefab/Target/Level_" + std::to_string(level) + "/" + std::to_string(k));
    return out;
}

// Numbers start at 1 and include count, so a count of 4 gives the suffixes 1, 2, 3 and 4, without
// leading zeros.
std::vector<std::string> Numbered(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

// Joins the paths derived from the tables with fixed lists. A new table row is picked up by
// itself, but a new landscape, ship or effect has to be added here by hand to be covered by the
// tests that walk this list.
std::vector<std::string> AllNamedTemplates() {
    std::vector<std::string> all = WorldScenes();
    for (const auto& path : ObjectTemplates()) all.push_back(path);
    for (const auto& group : {Numbered("Prefab/Env/Env", 4), Numbered("Prefab/Build/Build_", 3),
                              Numbered("Prefab/Grass/grass", 13), Numbered("Prefab/Ice/ice", 13),
                              Numbered("Prefab/Sea/ship", 4)})
        all.insert(all.end(), group.begin(), group.end());
    for (const char* name : {"Hole/Hole", "Tentacle/Tentacle", "Particle/HurtFX", "Particle/SignFX", "Particle/BrokenFX",
                             "Particle/UnlockFX", "Particle/coinCount", "Particle/FxFly"})
        all.push_back(std::string("Prefab/") + name);
    return all;
}

// Gives null json when no text can be read, so callers can test for absence. Malformed text is
// different: json::parse throws, which fails the running test.
json ReadJson(const std::string& resourcePath) {
    const auto text = engine::Resources::ReadText(resourcePath, engine::ResourceKind::Template);
    return text ? json::parse(*text) : json();
}

// The node object at a "/" path below a template's root object; null json when absent.
json NodeAt(const json& root, const std::string& path) {
    const json* node = &root;
    std::stringstream parts(path);
    for (std::string name; std::getline(parts, name, '/');) {
        // The search does not stop at a match, so among siblings of the same name the last one is
        // used. One unmatched step ends the walk with null json.
        const json* next = nullptr;
        if (node->contains("children"))
            for (const json& child : (*node)["children"])
                if (child.value("name", "") == name) next = &child;
        if (!next) return json();
        node = next;
    }
    // Returns a copy of the whole subtree, and an empty path returns the root itself. Callers that
    // iterate over the result must keep it in a variable.
    return *node;
}

// Returns a copy of the first component of the given type, or null json if there is none. The node
// must be a json object: value() throws on null, so a path that NodeAt could not resolve ends the
// test with an exception.
json ComponentOf(const json& node, const std::string& type) {
    for (const json& c : node.value("components", json::array()))
        if (c.value("type", "") == type) return c;
    return json();
}

// Visits the parent before its children, depth first. The children are walked in a temporary copy,
// so a visitor must not keep the reference it receives beyond the call.
void ForEachNode(const json& node, const std::function<void(const json&)>& visit) {
    visit(node);
    for (const json& child : node.value("children", json::array())) ForEachNode(child, visit);
}

// Points the resource system at the source data before each test and gives the tests two helpers
// for loaded templates. Checks on the node hierarchy go through Load, while checks on authored
// component fields read the json directly.
class WorldTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        // The root has to be set and the component types registered before any template is loaded.
        // Clearing the cache makes each test load from the data again instead of meeting what an
        // earlier test left behind.
        engine::Resources::SetRoot(GAME_SOURCE_DATA_DIR);
        RegisterComponentTypes();
        engine::Templates::ClearCache();
    }

    // Throws instead of returning null, so callers can use the reference without a check; gtest
    // reports the exception as a failure of that test. The node belongs to the template store and
    // is not to be freed.
    static const engine::Node& Load(const std::string& path) {
        const engine::Node* node = engine::Templates::Load(path);
        if (!node) throw std::runtime_error("missing template " + path);
        return *node;
    }

    // Child paths are relative to the template's root. The expectation is not fatal, so one run
    // names every absent node.
    static void ExpectNodes(const std::string& path, const std::vector<std::string>& children) {
        const engine::Node& root = Load(path);
        for (const auto& child : children) EXPECT_NE(root.Find(child), nullptr) << path << ": no node \"" << child << "\"";
    }
};

TEST_F(WorldTemplates, EveryNamedTemplateLoadsWithoutFaults) {
    for (const std::string& path : AllNamedTemplates()) {
        // A fresh capture for each path, opened before the load, ties every logged line to the
        // template that caused it.
        engine::LogCapture log;
        EXPECT_NE(engine::Templates::Load(path), nullptr) << path << " is missing";
        for (const auto& line : log.Lines()) ADD_FAILURE() << path << ": " << line.text;
    }
}

TEST_F(WorldTemplates, EveryNamedTemplateRunsInASceneWithoutComplaint) {
    // Components resolve their paths (animation tracks, chains, skins) once they live in a scene.
    for (const std::string& path : AllNamedTemplates()) {
        engine::Scene scene;
        // The scene is made active before the template is instantiated, and the capture opens
        // before AddRoot, so complaints made while components come alive are counted along with
        // those from the frames.
        engine::Scene::SetActive(&scene);
        engine::LogCapture log;
        scene.AddRoot(engine::Templates::Instantiate(path));
        engine::FrameDriver driver(scene);
        // Sixty steps of 1/60 s make one simulated second.
        for (int frame = 0; frame < 60; ++frame) driver.StepFrame(1.0f / 60);
        for (const auto& line : log.Lines()) ADD_FAILURE() << path << ": " << line.text;
        // The active scene is a local of this loop pass, so the global pointer is cleared before
        // the scene is destroyed.
        engine::Scene::SetActive(nullptr);
    }
}

TEST_F(WorldTemplates, EveryMaterialNamedExists) {
    std::set<std::string> materials;
    for (const std::string& path : AllNamedTemplates())
        ForEachNode(ReadJson(path), [&](const json& node) {
            const json renderer = ComponentOf(node, "MeshRenderer");
            // contains() is false on null json, so nodes without a MeshRenderer, or with one that
            // names no material, are passed over.
            if (renderer.contains("material")) materials.insert(renderer["material"].get<std::string>());
        });
    // These two numbered families are checked whether or not a template names them.
    for (const auto& name : Numbered("Material/Color_", 5)) materials.insert(name);
    for (const auto& name : Numbered("Material/Tentacle_", 8)) materials.insert(name);
    for (const auto& material : materials) {
        const json m = ReadJson(material);
        // An unreadable material is null json, so is_object() fails first and the material's name
        // is printed.
        EXPECT_TRUE(m.is_object() && m.contains("color")) << material;
    }
}

TEST_F(WorldTemplates, WorldScenesOfferTheScrollingNodes) {
    for (const std::string& path : WorldScenes()) {
        ExpectNodes(path, {"Move/Plane", "Move/Plane/Plane", "Move/Plane/Object", "Move/Env", "Hole"});
        const engine::Node& root = Load(path);
        // A tile (centred on its node) recycles one length behind the root; just before that the far end of
        // the ground must still lie beyond what the camera sees of it (about 150 ahead when pulled back).
        const engine::Node* tiles = root.Find("Move/Plane/Plane");
        ASSERT_NE(tiles, nullptr);
        // With n tiles 49.9 long, n - 2 whole tiles and half of another remain ahead. Four tiles
        // give 99.8 + 24.95 = 124.75, which is too short; five give 149.7 + 24.95 = 174.65. So a
        // scene needs at least five.
        EXPECT_GE((tiles->ChildCount() - 2) * 49.9 + 49.9 / 2, 150.0) << path;
        EXPECT_EQ(root.Find("Move/Env")->ChildCount(), 4) << path;
        // Timed spawning only runs while the hole lies ahead of the root.
        EXPECT_GT(root.Find("Hole")->LocalPosition().z, 0.0f) << path;
        // Every tile carries its own renderer: world 1 recolours it.
        const json json = ReadJson(path);
        const auto tileNode = NodeAt(json, "Move/Plane/Plane");  // the loop below must not walk a temporary
        for (const auto& tile : tileNode["children"])
            EXPECT_FALSE(ComponentOf(tile, "MeshRenderer").is_null()) << path << " " << tile.value("name", "");
    }
}

TEST_F(WorldTemplates, HoleOffersItsLayout) {
    ExpectNodes("Prefab/Hole/Hole", {"BlackHole", "BlackHole/Hole", "Plane", "3DGround", "Tentacle", "coinCount", "FX",
                                     "Fx_Add", "Fx_Expand", "Fx_Merge", "Fx_Income"});
    const json hole = ReadJson("Prefab/Hole/Hole");
    const json reach = ComponentOf(hole, "BoxCollider");
    // The default of false makes a collider without the field fail just like one that sets it to
    // false.
    EXPECT_TRUE(reach.value("isTrigger", false));
    // Lanes reach x = +-3 and aircraft fly at 4: the reach must cover both.
    EXPECT_GE(reach["size"][0].get<double>() / 2, 4.57);
    // The top of the box is its centre plus half its height: a centre at 2 with a height of 5 just
    // reaches 4.5.
    EXPECT_GE(reach["center"][1].get<double>() + reach["size"][1].get<double>() / 2, 4.5);
    // An absent collider fails here too: indexing the temporary null json creates empty values,
    // and empty() is true for them. The same holds for the next line.
    EXPECT_FALSE(ComponentOf(NodeAt(hole, "BlackHole/Hole"), "PolygonCollider2D")["paths"][0].empty());
    EXPECT_FALSE(ComponentOf(NodeAt(hole, "Plane"), "PolygonCollider2D")["paths"][0].empty());
    EXPECT_FALSE(ComponentOf(NodeAt(hole, "3DGround"), "MeshCollider").is_null());
    for (const char* fx : {"Fx_Add", "Fx_Expand", "Fx_Income"})
        EXPECT_FALSE(ComponentOf(NodeAt(hole, fx), "ParticleSystem").is_null()) << fx;
    // Unlike the other three effects, Fx_Merge is asked for child nodes, not for a ParticleSystem
    // of its own.
    EXPECT_GT(Load("Prefab/Hole/Hole").Find("Fx_Merge")->ChildCount(), 0);
}

TEST_F(WorldTemplates, TentacleHasChainSkinsAndAnEndBoneThatKeepsSizes) {
    ExpectNodes("Prefab/Tentacle/Tentacle", {"Tentacle", "Tentacle/Bone001", "Tentacle/Skin", "IKAim"});
    const engine::Node& root = Load("Prefab/Tentacle/Tentacle");
    const json tentacle = ReadJson("Prefab/Tentacle/Tentacle");

    // endBone is resolved from the inner Tentacle node, not from the template's root. The ASSERT
    // is needed because the lines after it dereference the result.
    const std::string endPath = ComponentOf(NodeAt(tentacle, "Tentacle"), "TentacleProxy").value("endBone", "");
    const engine::Node* end = root.Find("Tentacle")->Find(endPath);
    ASSERT_NE(end, nullptr) << "endBone \"" << endPath << "\"";
    // The end bone is the second-to-last link of the chain: its first child is the tip.
    ASSERT_EQ(end->ChildCount(), 1);
    EXPECT_EQ(end->Child(0)->ChildCount(), 0);
    float scale = 1;
    // Multiplying local scales from the end bone up to the root gives the scale an object parented
    // to that bone inherits. Any scale changed along this chain must be balanced by another, as in
    // 0.5 x 1.2 = 0.6. Only x is compared.
    for (const engine::Node* n = end; n; n = n->Parent()) scale *= n->LocalScale().x;
    EXPECT_NEAR(scale, 0.6f, 1e-4f);

    const engine::Node* skin = root.Find("Tentacle/Skin");
    ASSERT_EQ(skin->ChildCount(), 8);
    double lastBase = 0;
    // Levels count from 1 and children from 0, so the order of the skins below the node is the
    // order of the levels.
    for (int level = 1; level <= 8; ++level) {
        const json tube = ComponentOf(NodeAt(tentacle, "Tentacle/Skin/" + skin->Child(level - 1)->Name()), "TubeSkin");
        // The chain path is relative to the template's root, unlike endBone above.
        EXPECT_EQ(tube.value("chain", ""), "Tentacle/Bone001");
        EXPECT_NE(root.Find(tube.value("chain", "")), nullptr);
        const double base = tube["radius"][0].get<double>(), tip = tube["radius"][1].get<double>();
        EXPECT_GT(base, tip) << "level " << level << " tapers";
        // lastBase starts at 0, so the first level only needs a positive radius.
        EXPECT_GT(base, lastBase) << "level " << level << " is thicker than the one below";
        lastBase = base;
    }
}

// The game sends a tentacle at a grab point with a length multiplier of 0.44 x the distance, and parents the
// lifted object to its end bone where it is: a tip that stops short leaves the object hanging off it, low
// enough to dip below the ground (which pays for the catch before it is made).
TEST_F(WorldTemplates, TentacleTipLandsOnTheGrabPoint) {
    const struct {
        engine::Vec3 aim;
    } cases[] = {{{0, 1.5f, 0}}, {{3, 0.25f, 7}}, {{-2, 4, 5}}, {{1, 0.5f, 2}}};
    for (const auto& c : cases) {
        engine::Scene scene;
        engine::Scene::SetActive(&scene);
        engine::Node* tentacle = scene.AddRoot(engine::Templates::Instantiate("Prefab/Tentacle/Tentacle"));
        engine::Node* aim = scene.CreateNode("Aim");
        aim->SetPosition(c.aim);
        auto* chain = tentacle->Find("Tentacle/Bone001")->GetComponent<engine::BoneChain>();
        ASSERT_NE(chain, nullptr);
        engine::FrameDriver driver(scene);
        // The chain has lived through one frame before it gets an aim; the second frame is the one
        // whose result is measured.
        driver.StepFrame(1.0f / 60);
        chain->SetAim(aim);
        // Waving would move the tip away from the aim and make the distance check depend on time.
        chain->SetWavingAmplitude(0);
        chain->SetLengthMultiplier((c.aim - tentacle->Position()).Length() * 0.44f);  // as the game does
        driver.StepFrame(1.0f / 60);
        const engine::Vec3 tip = chain->SegmentPosition(chain->SegmentCount() - 1);
        const float distance = (c.aim - tentacle->Position()).Length();
        // The allowed error grows with the reach: 0.11 at a distance of 1.5, and about 0.32 at
        // 6.7.
        EXPECT_LT((tip - c.aim).Length(), 0.05f + 0.04f * distance) << "aim " << c.aim.x << " " << c.aim.y << " " << c.aim.z;
        // Every segment is checked, not just the tip, because a bend in the middle can also sink
        // below y = 0. The 0.01 leaves room for rounding.
        for (int i = 0; i < chain->SegmentCount(); ++i) EXPECT_GT(chain->SegmentPosition(i).y, -0.01f);
        engine::Scene::SetActive(nullptr);
    }
}

TEST_F(WorldTemplates, ObjectsOfferWhatTheirKindNeeds) {
    for (const std::string& path : ObjectTemplates()) {
        ExpectNodes(path, {"AimTarget", "shadow", "Item", "Item/Target"});
        const engine::Node& root = Load(path);
        const json object = ReadJson(path);
        const json info = ComponentOf(object, "ObjectInfoProxy");
        ASSERT_FALSE(info.is_null()) << path;
        // The default of -1 lies outside 0 to 3, so an object without a type fails the range check
        // below.
        const int kind = info.value("objectType", -1);
        EXPECT_TRUE(kind >= 0 && kind <= 3) << path;
        EXPECT_FALSE(ComponentOf(object, "Rigidbody").is_null()) << path;
        EXPECT_FALSE(ComponentOf(object, "BoxCollider").is_null()) << path << ": the hole's trigger needs a root collider";

        const engine::Node* markers = root.Find("Item/Target");
        ASSERT_GT(markers->ChildCount(), 0) << path;
        EXPECT_EQ(markers->Child(0)->Tag(), "Center") << path << ": the centre marker comes first";
        // Each marker is looked up again in the json by its name, since its component is checked
        // in the authored data.
        for (int i = 0; i < markers->ChildCount(); ++i)
            EXPECT_FALSE(ComponentOf(NodeAt(object, "Item/Target/" + markers->Child(i)->Name()), "TargetProxy").is_null());

        if (kind == 2) {  // walkers
            EXPECT_NE(root.Find("Sign"), nullptr) << path;
            // An Animator without triggers yields an empty object, so each trigger name is
            // reported on its own. Without any Animator, value() throws on the null json.
            const json triggers = ComponentOf(NodeAt(object, "Item"), "Animator").value("triggers", json::object());
            for (const char* trigger : {"move", "retreat", "fall"})
                EXPECT_TRUE(triggers.contains(trigger)) << path << " trigger " << trigger;
        }
    }
    // The loop above accepts any kind from 0 to 3; these two variants must be exactly kind 3.
    for (const char* vehicle : {"Prefab/Target/Level_1/7", "Prefab/Target/Level_1/8"})
        EXPECT_EQ(ComponentOf(ReadJson(vehicle), "ObjectInfoProxy").value("objectType", -1), 3) << vehicle;
}

// Local rotations of every node below `root`, in hierarchy order.
void CollectPose(const engine::Node& root, std::vector<engine::Vec3>& out) {
    // Each node adds two entries, rotation and then position, beginning with the root itself. Two
    // poses can be compared entry by entry only if the hierarchy has not changed between them.
    // Scale is not recorded.
    out.push_back(root.LocalEulerAngles());
    out.push_back(root.LocalPosition());
    for (int i = 0; i < root.ChildCount(); ++i) CollectPose(*root.Child(i), out);
}

TEST_F(WorldTemplates, WalkersMoveTheirBodiesOnEveryTrigger) {
    for (const std::string& path : ObjectTemplates()) {
        if (ComponentOf(ReadJson(path), "ObjectInfoProxy").value("objectType", -1) != 2) continue;
        for (const char* trigger : {"move", "retreat", "fall"}) {
            engine::Scene scene;
            engine::Scene::SetActive(&scene);
            engine::Node* object = scene.AddRoot(engine::Templates::Instantiate(path));
            engine::FrameDriver driver(scene);
            // One frame runs first, so the pose taken as before is that of the running initial
            // clip and not the authored rest pose.
            driver.StepFrame(1.0f / 60);
            auto* animator = object->Find("Item")->GetComponent<engine::Animator>();
            ASSERT_NE(animator, nullptr) << path;
            std::vector<engine::Vec3> before, after;
            CollectPose(*object, before);
            // Opened after the start-up frame, so only lines logged from the trigger onwards count
            // against it.
            engine::LogCapture log;
            animator->SetTrigger(trigger);
            // Nine frames are 0.15 s, so the movement has to show soon after the trigger.
            for (int frame = 0; frame < 9; ++frame) driver.StepFrame(1.0f / 60);
            CollectPose(*object, after);
            EXPECT_NE(before, after) << path << " stands still on \"" << trigger << "\"";
            // gtest evaluates the streamed message only on failure, so front() is not called on an
            // empty list.
            EXPECT_TRUE(log.Lines().empty()) << path << ": " << log.Lines().front().text;
            engine::Scene::SetActive(nullptr);
        }
    }
}

TEST_F(WorldTemplates, EachLevelLooksBiggerThanTheOneBelow) {
    // The largest extent of the collider, averaged per level, must climb the ladder.
    double previous = 0;
    for (const auto& [level, count] : ObjectLevels()) {
        double sum = 0;
        for (int k = 1; k <= count; ++k) {
            const json size = ComponentOf(ReadJson("Prefab/Target/Level_" + std::to_string(level) + "/" + std::to_string(k)),
                                          "BoxCollider")["size"];
            // The longest side stands for the object's size, whichever axis it lies on.
            sum += std::max({size[0].get<double>(), size[1].get<double>(), size[2].get<double>()});
        }
        // The step must exceed 30 percent: if one level averages 1.2, the next must average more
        // than 1.56. The first level is compared with 0. Levels are compared in table order.
        EXPECT_GT(sum / count, previous * 1.3) << "level " << level;
        previous = sum / count;
    }
}

TEST_F(WorldTemplates, LandscapesAndEffectsOfferTheirNodes) {
    for (const auto& env : Numbered("Prefab/Env/Env", 4)) ExpectNodes(env, {"Object"});
    // The child's name comes from the constant in FxEarnProxy, so code and data cannot drift apart
    // unnoticed.
    ExpectNodes("Prefab/Particle/coinCount", {FxEarnProxy::kTextChild});
    ExpectNodes("Prefab/Particle/FxFly", {"imgIcon"});
    EXPECT_FALSE(ComponentOf(ReadJson("Prefab/Particle/coinCount"), "Animator").is_null());
    EXPECT_FALSE(ComponentOf(NodeAt(ReadJson("Prefab/Particle/coinCount"), FxEarnProxy::kTextChild), "Text").is_null());
}

}  // namespace
