// RenderList: what one frame draws, gathered from the scene graph by the front end and handed to a
// backend. Its arrays are long-lived and cleared each frame, so steady frames allocate nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/look/Material.h"
#include "engine/look/Mesh.h"
#include "engine/math/Math.h"
#include "engine/render/UiBatch.h"

namespace engine {

class Node;
class ParticleSystem;
class Scene;

struct ViewSetup {
    int width = 750, height = 1334;  // target pixels
    Mat4 view, projection, viewProjection;
    Vec3 cameraPosition;
    Vec3 cameraForward{0, 0, 1};
    Color background{0, 0, 0, 1};
    Vec3 lightDirection;  // the way the light travels
    Color lightColor = Color::White();
    Color ambient;
};

// Faces: lit per vertex, on a flat mesh whose vertices carry their face's normal or a smooth one of
// fine faces.
enum class Shading : std::uint8_t { Flat, Smooth, Unlit, Faces };

struct MeshDraw {
    const Mesh* mesh;
    Shading shading;
    bool mirrored;  // a negative scale turns the winding over
    Mat4 world;
    Color color;
    // Along the view: of the far edge of its bounds for opaque draws (near to far within a batch), of
    // the centre for blended ones (far to near).
    float depth;
};

// Neighbouring draws one instanced call draws together: the same mesh, shading and handedness.
inline bool SameBatch(const MeshDraw& a, const MeshDraw& b) {
    return a.mesh == b.mesh && a.shading == b.shading && a.mirrored == b.mirrored;
}

struct ShadowDraw {
    Vec3 position;
    float radius;
    float opacity;
};

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
};

struct RenderList {
    ViewSetup view;
    std::vector<MeshDraw> opaque;   // grouped into batches (see SameBatch), near to far in each
    std::vector<MeshDraw> blended;  // sorted far to near
    std::vector<ShadowDraw> shadows;
    std::vector<const ParticleSystem*> particles;  // with live particles
    std::vector<const Node*> worldLabels;  // nodes with a Text outside any canvas
    UiBatch ui;                            // world labels, then the canvases

    void Clear() {
        opaque.clear();
        blended.clear();
        shadows.clear();
        particles.clear();
        worldLabels.clear();
        ui.Clear();
    }
};

// Fills `out` from the active parts of the scene: the main camera (or a default view), the first
// directional light (or the default sun), the mesh renderers, blob shadows and particle systems
// outside the UI, the world labels, then the UI batch.
void CollectFrame(const Scene& scene, int width, int height, RenderList& out);

}  // namespace engine
