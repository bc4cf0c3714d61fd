// PlaneProxy and EnvProxy: the two conveyor belts of the endless road. A ground tile is moved to the
// far end when it has passed behind the hole and takes the ground colour of world 1; a scenery strip
// is moved likewise and refilled with a freshly drawn landscape and its objects. Plain objects owned
// by their world view for its life.
#pragma once

#include <vector>

#include "scene/SceneTypes.h"

namespace engine {
class MeshRenderer;
class Node;
}  // namespace engine
class WorldView;

class PlaneProxy {
public:
    PlaneProxy(engine::Node* go, WorldView* worldView);

    engine::Node* go;
    engine::Node* Trans;
    WorldView* worldView;
    engine::MeshRenderer* renderer = nullptr;
    float minOffsetZ = -49.9f;

    void SetData();
    void ClearData();
    void Update(float mul);
    void FreshMaterial();
};

class EnvProxy {
public:
    EnvProxy(engine::Node* go, WorldView* worldView);

    engine::Node* go;
    engine::Node* Trans;
    WorldView* worldView;
    float minOffsetZ = -100;
    EnvType envType = EnvType::City;
    engine::Node* curEnv = nullptr;
    engine::Node* objectTF = nullptr;
    std::vector<engine::Node*> objectList;
    int buildNum = 4;
    float Buildoffset = 20;
    int grassNum = 18;
    float grassOffset = 5;
    float grassOffsetX = 20;
    int shipNum = 3;
    float shipOffset = 30;
    float buildRandomX = 1;
    float buildRandomZ = 0.5f;

    void SetData();
    void ClearData();
    void Update(float mul);
    void FreshEnv();
    void RoomForScenery(engine::Node* strip) const;
    void FreshBuild();
    void ResetObject();

private:
    void Place(const char* group, const char* prefix, int variants, int count, float spreadX, float spacing);
};
