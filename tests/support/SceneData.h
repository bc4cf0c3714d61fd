// A small data root for the world scene: the shipped tables and the least templates the world needs
// (world scenes, hole, tentacle, objects of levels 1 to 5 of every kind, landscapes, scenery and
// effects), so that the world's behaviour is tested apart from the look of the real assets.
// Level 1: 1 human walker, 2 cat, 3 dog, 4 aircraft, 5 building, 6 walker, 7 and 8 vehicles;
// other levels: 1 walker, 2 aircraft, 3 building, the rest walkers. Header-only: benchmarks use it too.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

namespace scenedata {

// kind: 0 Static, 1 Plane, 2 Move, 3 Traffic. markers: grab markers besides the "Center" one
// (-1: no marker at all).
inline std::string ObjectJson(int kind, int level, bool human, bool animal, bool dog, int markers = 2) {
    // These four children are present for every kind and level; only the markers, the flags and
    // the Animator differ between objects.
    std::string children =
        R"({"name": "AimTarget", "position": [0, 0.5, 0]}, {"name": "shadow"}, {"name": "Item"}, {"name": "Sign"})";
    // The default of 2 yields M0, M1 and M2, with M0 carrying the "Center" tag; 0 yields M0 alone,
    // and -1 skips both this block and the loop below.
    if (markers >= 0)
        children += R"(, {"name": "M0", "tag": "Center", "components": [{"type": "TargetProxy"},
        {"type": "MeshRenderer", "mesh": "sphere"}]})";
    for (int i = 1; i <= markers; ++i)
        children += R"(, {"name": "M)" + std::to_string(i) +
                    R"(", "components": [{"type": "TargetProxy"}, {"type": "MeshRenderer", "mesh": "sphere"}]})";
    // Only kind 2 gets an Animator. Its three triggers each name one of the clips, so a clip and
    // its trigger must be renamed together; walk is the only one that loops.
    const std::string animator = kind == 2 ? R"(, {"type": "Animator", "clips": {"walk": {"length": 1, "loop": true},
        "back": {"length": 1}, "drop": {"length": 1}},
        "triggers": {"move": "walk", "retreat": "back", "fall": "drop"}})"
                                           : "";
    // The flags are spelled out as true or false because streaming a bool into text would not give
    // a JSON boolean.
    return R"({"name": "Object", "components": [{"type": "ObjectInfoProxy", "objectType": )" + std::to_string(kind) +
           R"(, "level": )" + std::to_string(level) + R"(, "isHuman": )" + (human ? "true" : "false") +
           R"(, "isAnimal": )" + (animal ? "true" : "false") + R"(, "isDog": )" + (dog ? "true" : "false") +
           R"(}, {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Rigidbody"})" + animator +
           R"(], "children": [)" + children + "]}";
}

// Builds one world scene with four ground tiles and four scenery strips under Move. Hole sits
// beside Move rather than under it, so moving the road leaves the hole where it is.
inline std::string WorldJson(const std::string& name) {
    std::string tiles, strips;
    // The separator goes before each entry but the first, since JSON allows no trailing comma. The
    // line break inside the raw string falls between tokens, where JSON ignores it.
    for (int i = 0; i < 4; ++i) tiles += std::string(i ? ", " : "") + R"({"name": "Tile", "components": [{"type":
        "MeshRenderer", "mesh": "plane", "material": "Material/Ground"}]})";
    for (int i = 0; i < 4; ++i) strips += std::string(i ? ", " : "") + R"({"name": "Strip"})";
    return R"({"name": ")" + name + R"(", "children": [
        {"name": "Move", "children": [
            {"name": "Plane", "children": [{"name": "Plane", "children": [)" + tiles + R"(]}, {"name": "Object"}]},
            {"name": "Env", "children": [)" + strips + R"(]}]},
        {"name": "Hole", "position": [0, 0, 0.5]}]})";
}

// The trigger box is centred at z 9 with a depth of 18, so it covers 0 to 18 ahead of the hole,
// the reach HoleTest expects at level 0. The unit square under BlackHole is the outline cut from
// the Plane polygon, which is turned 90 degrees about x to lie flat. The MeshCollider starts
// without a mesh and is given the generated one.
inline const char* HoleJson() {
    return R"({"name": "Hole", "components": [{"type": "BoxCollider", "center": [0, 2, 9], "size": [12, 12, 18],
        "isTrigger": true}],
      "children": [
        {"name": "BlackHole", "children": [{"name": "Hole", "components": [
            {"type": "PolygonCollider2D", "paths": [[[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [-0.5, 0.5]]]}]}]},
        {"name": "Plane", "rotation": [90, 0, 0], "components": [
            {"type": "PolygonCollider2D", "paths": [[[-10, -30], [10, -30], [10, 60], [-10, 60]]]}]},
        {"name": "3DGround", "components": [{"type": "MeshCollider"}]},
        {"name": "Tentacle"}, {"name": "coinCount"}, {"name": "FX"},
        {"name": "Fx_Add", "components": [{"type": "ParticleSystem", "playOnShow": false}]},
        {"name": "Fx_Expand", "components": [{"type": "ParticleSystem", "playOnShow": false}]},
        {"name": "Fx_Merge", "components": [{"type": "ParticleSystem", "playOnShow": false}]},
        {"name": "Fx_Income", "components": [{"type": "ParticleSystem", "playOnShow": false}]}]})";
}

// Three nested bones one unit apart make a chain two units long, with the last one scaled to 0.6.
// IKAim is a sibling of the inner Tentacle, not its child, so it can be moved without being
// carried along by the bones.
inline std::string TentacleJson() {
    std::string skins;
    for (int i = 1; i <= 8; ++i) skins += std::string(i > 1 ? ", " : "") + R"({"name": "L)" + std::to_string(i) + "\"}";
    return R"({"name": "Tentacle", "children": [
        {"name": "Tentacle", "components": [{"type": "TentacleProxy"}], "children": [
            {"name": "Bone001", "components": [{"type": "BoneChain"}], "children": [
                {"name": "Bone002", "position": [0, 1, 0], "children": [
                    {"name": "Bone003", "position": [0, 1, 0], "scale": [0.6, 0.6, 0.6]}]}]},
            {"name": "Skin", "children": [)" + skins + R"(]}]},
        {"name": "IKAim"}]})";
}

// The shipped tables, and the templates above, under `root`.
inline void WriteFixture(const std::filesystem::path& root, const std::filesystem::path& sourceData) {
    // copy_file does not create missing folders, so refdata has to exist before the tables are
    // copied.
    std::filesystem::create_directories(root / "refdata");
    // Without overwrite_existing, copy_file throws when the target is already there, as it would
    // be when a test boots a second time on the same root. A missing source table also throws.
    for (const char* table : {"world", "floor", "level", "upgrade", "units"})
        std::filesystem::copy_file(sourceData / "refdata" / (std::string(table) + ".txt"),
                                   root / "refdata" / (std::string(table) + ".txt"),
                                   std::filesystem::copy_options::overwrite_existing);
    for (const char* world : {"City", "Grass", "Ice", "Sea"})
        WriteTextFile(root, std::string("Prefab/World/") + world + ".json", WorldJson(world));
    WriteTextFile(root, "Prefab/Hole/Hole.json", HoleJson());
    WriteTextFile(root, "Prefab/Tentacle/Tentacle.json", TentacleJson());
    // Indexed by level, so the leading 0 only fills the unused slot: level 1 has 8 variants and
    // level 5 has 4. Adding a level means extending both this array and the loop bound.
    const int variants[] = {0, 8, 6, 6, 5, 4};
    for (int level = 1; level <= 5; ++level)
        for (int v = 1; v <= variants[level]; ++v) {
            std::string json;
            if (level == 1) {
                switch (v) {
                    case 1: json = ObjectJson(2, 1, true, false, false); break;
                    case 2: json = ObjectJson(2, 1, false, true, false); break;
                    case 3: json = ObjectJson(2, 1, false, true, true); break;
                    case 4: json = ObjectJson(1, 1, false, false, false); break;
                    case 5: json = ObjectJson(0, 1, false, false, false); break;
                    case 6: json = ObjectJson(2, 1, false, false, false); break;
                    // Variants 7 and 8 land here and become traffic.
                    default: json = ObjectJson(3, 1, false, false, false); break;
                }
            } else {
                // Above level 1 the variant alone decides the kind: 2 flies, 3 stands still, and
                // 1, 4, 5 and 6 walk. Level 3 variant 3 is thus a building, while level 1 variant
                // 3 is a dog.
                const int kind = v == 2 ? 1 : v == 3 ? 0 : 2;
                json = ObjectJson(kind, level, v == 1, false, false);
            }
            WriteTextFile(root, "Prefab/Target/Level_" + std::to_string(level) + "/" + std::to_string(v) + ".json", json);
        }
    for (int i = 1; i <= 4; ++i)
        WriteTextFile(root, "Prefab/Env/Env" + std::to_string(i) + ".json", R"({"children": [{"name": "Object"}]})");
    // An empty object is enough for templates that only have to load; nothing about their look is
    // tested.
    for (int i = 1; i <= 3; ++i) WriteTextFile(root, "Prefab/Build/Build_" + std::to_string(i) + ".json", "{}");
    for (int i = 1; i <= 13; ++i) {
        WriteTextFile(root, "Prefab/Grass/grass" + std::to_string(i) + ".json", "{}");
        WriteTextFile(root, "Prefab/Ice/ice" + std::to_string(i) + ".json", "{}");
    }
    for (int i = 1; i <= 4; ++i) WriteTextFile(root, "Prefab/Sea/ship" + std::to_string(i) + ".json", "{}");
    for (const char* fx : {"HurtFX", "SignFX", "BrokenFX", "UnlockFX"})
        WriteTextFile(root, std::string("Prefab/Particle/") + fx + ".json", "{}");
    // The clip moves Text and never its parent Row, so a lift applied to Row adds to the jump
    // instead of being overwritten. Keys start with the time: the text rises 1.2 by 0.35 s and 1.8
    // by 1.2 s, stays opaque until 0.7 s and is gone at 1.2 s. HoleTest's waits of 1.3 s depend on
    // that length, so a longer clip would break them.
    WriteTextFile(root, "Prefab/Particle/coinCount.json",
          R"({"components": [{"type": "Animator", "initial": "earn", "clips": {"earn": {"length": 1.2, "loop": false, "tracks": [
                  {"path": "Row/Text", "property": "position", "keys": [[0, 0, 0, 0], [0.35, 0, 1.2, 0], [1.2, 0, 1.8, 0]]},
                  {"path": "Row/Text", "property": "opacity", "keys": [[0, 1], [0.7, 1], [1.2, 0]]}]}}}],
              "children": [{"name": "Row", "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]})");
}

}  // namespace scenedata
