/*
 * Turns the scene into the RenderList of one frame: set up the view, walk the nodes depth first,
 * sort the draws, build the UI. The order matters, as the Collector takes its culling planes and
 * depths from the finished view, and BuildUi needs the world labels the walk gathered. Meshes and
 * blob shadows are culled by bounding sphere; labels and particle systems are listed without that
 * test. The list points at meshes, nodes and particle systems instead of copying them, so they
 * must outlive its use.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Scene.h"
#include "engine/look/BlobShadow.h"
#include "engine/look/Camera.h"
#include "engine/look/DirectionalLight.h"
#include "engine/look/MeshRenderer.h"
#include "engine/look/Projection.h"
#include "engine/render/RenderList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Looking down the road from behind and above the origin, as the game's camera does.
void DefaultView(ViewSetup& v) {
    const Quat rotation = Quat::Euler(35, 0, 0);
    v.cameraPosition = {0, 7.5f, -10};
    v.view = ViewMatrix(v.cameraPosition, rotation);
    // The aspect ratio is taken from the view's size, so width and height must be set before this
    // runs.
    v.projection = PerspectiveMatrix(60, static_cast<float>(v.width) / v.height, 0.3f, 1000);
    v.cameraForward = rotation * Vec3{0, 0, 1};
}

void SetUpView(ViewSetup& v) {
    if (const Camera* camera = Camera::Main()) {
        const Node* node = camera->GetNode();
        v.cameraPosition = node->Position();
        v.cameraForward = node->Rotation() * Vec3{0, 0, 1};
        v.view = camera->ViewMatrix();
        v.projection = camera->ProjectionMatrix(static_cast<float>(v.width) / v.height);
        v.background = camera->Background();
    } else {
        DefaultView(v);
        v.background = {0, 0, 0, 1};
    }
    // Column vectors: a point goes through the view first, then the projection. Frustum relies on
    // this product.
    v.viewProjection = v.projection * v.view;
}

// The determinant of the upper 3 x 3 part, which is negative when an odd number of axes is
// flipped. A scale of (-1, 1, 1) gives -1 and counts as mirrored; (-1, -1, 1) gives 1 and does
// not, as two flips amount to a rotation.
bool Mirrored(const Mat4& m) {
    const float det = m.m[0] * (m.m[5] * m.m[10] - m.m[6] * m.m[9]) - m.m[4] * (m.m[1] * m.m[10] - m.m[2] * m.m[9]) +
                      m.m[8] * (m.m[1] * m.m[6] - m.m[2] * m.m[5]);
    return det < 0;
}

// Batches of the same mesh and shading, so one instanced call draws each; near to far inside one.
bool OpaqueOrder(const MeshDraw& a, const MeshDraw& b) {
    // The first three keys are the ones SameBatch compares, so the draws of a batch end up next to
    // each other. A new condition there needs its key here too.
    if (a.shading != b.shading) return a.shading < b.shading;
    // The built-in < on unrelated pointers has no specified order, while std::less has one. Which
    // mesh comes first carries no meaning.
    if (a.mesh != b.mesh) return std::less<const Mesh*>{}(a.mesh, b.mesh);
    // True only when a is not mirrored and b is, which keeps the ordering strict as std::sort
    // requires.
    if (a.mirrored != b.mirrored) return b.mirrored;
    return a.depth < b.depth;
}

// The six planes of the view's clip volume, inward, from the rows of the view-projection matrix.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection) {
        // The matrix is stored by columns, so a row's elements lie four apart.
        const auto row = [&](int r) { return Vec4{viewProjection.m[r], viewProjection.m[4 + r], viewProjection.m[8 + r],
                                                  viewProjection.m[12 + r]}; };
        const Vec4 w = row(3);
        for (int axis = 0; axis < 3; ++axis) {
            const Vec4 a = row(axis);
            // A point is inside when -w <= x <= w in clip space, and likewise for y and z. So w +
            // x >= 0 and w - x >= 0 are the two planes of an axis, written as sums and differences
            // of matrix rows.
            planes_[2 * axis] = Normalised({w.x + a.x, w.y + a.y, w.z + a.z, w.w + a.w});
            planes_[2 * axis + 1] = Normalised({w.x - a.x, w.y - a.y, w.z - a.z, w.w - a.w});
        }
    }

    // Rejects a sphere only when it lies wholly behind one plane. A centre 2 units outside is kept
    // with radius 3 and dropped with radius 1. Near the corners a sphere outside the volume can
    // still pass, which costs a draw but loses nothing visible.
    bool Sees(Vec3 centre, float radius) const {
        for (const Vec4& p : planes_)
            if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w < -radius) return false;
        return true;
    }

private:
    // Scaled to a normal of unit length, so that Sees gets a distance in world units it can
    // compare with the radius. A plane without a direction is left alone to avoid dividing by
    // zero.
    static Vec4 Normalised(Vec4 p) {
        const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        return length > 0 ? Vec4{p.x / length, p.y / length, p.z / length, p.w / length} : p;
    }

    Vec4 planes_[6];
};

// The longest of the matrix's axes: how far a unit away from the origin may end up at most.
float LargestScale(const Mat4& m) {
    // Squared lengths are compared and one root is taken at the end: a scale of (1, 2, 3) gives 1,
    // 4 and 9, hence 3.
    const auto column = [&](int c) { return m.m[c * 4] * m.m[c * 4] + m.m[c * 4 + 1] * m.m[c * 4 + 1] + m.m[c * 4 + 2] * m.m[c * 4 + 2]; };
    return std::sqrt(std::max({column(0), column(1), column(2)}));
}

class Collector {
public:
    // The planes are computed once, here, so out.view must already be complete.
    explicit Collector(RenderList& out) : out_(out), frustum_(out.view.viewProjection) {}

    void Walk(const Node& node) {
        // An inactive node hides everything below it, whereas a disabled component further down
        // drops only itself.
        if (!node.ActiveSelf()) return;
        for (const auto& component : node.Components()) {
            const Component* c = component.get();
            // Tested before Enabled(), so even a disabled canvas keeps its children out of the
            // world's lists.
            if (dynamic_cast<const Canvas*>(c) || dynamic_cast<const CanvasScaler*>(c)) return;  // the UI's
            if (!c->Enabled()) continue;
            if (const auto* renderer = dynamic_cast<const MeshRenderer*>(c)) Add(node, *renderer);
            else if (const auto* shadow = dynamic_cast<const BlobShadow*>(c)) Add(node, *shadow);
            else if (const auto* light = dynamic_cast<const DirectionalLight*>(c)) Add(*light);
            else if (dynamic_cast<const Text*>(c)) out_.worldLabels.push_back(&node);
            else if (const auto* particles = dynamic_cast<const ParticleSystem*>(c); particles && !particles->Particles().empty())
                out_.particles.push_back(particles);
        }
        for (int i = 0; i < node.ChildCount(); ++i) Walk(*node.Child(i));
    }

    bool FoundLight() const { return foundLight_; }

private:
    void Add(const Node& node, const MeshRenderer& renderer) {
        const Mesh* mesh = renderer.GetMesh();
        if (!mesh || mesh->indices.empty()) return;
        const Color color = renderer.GetColor();
        if (color.a <= 0.001f) return;
        const Mat4& world = node.LocalToWorld();
        const BoundingSphere bounds = mesh->Bounds();
        const Vec3 centre = world.MultiplyPoint(bounds.centre);
        // The largest scale keeps the sphere around the mesh when the axes differ: radius 0.5
        // under a scale of (1, 4, 1) becomes 2.
        const float radius = bounds.radius * LargestScale(world);
        if (!frustum_.Sees(centre, radius)) return;
        const auto along = [&](Vec3 point) { return Vec3::Dot(point - out_.view.cameraPosition, out_.view.cameraForward); };
        const Material& material = renderer.GetMaterial();
        // Which mesh flag counts depends on the material: fineFaces for a smooth one, faceNormals
        // for a flat one. Unlit overrides both below.
        const bool perVertex = material.smooth ? mesh->fineFaces : mesh->faceNormals;
        const Shading shading = material.unlit ? Shading::Unlit
                                : perVertex    ? Shading::Faces
                                : material.smooth ? Shading::Smooth
                                                  : Shading::Flat;
        // Opaque draws go by their far edge: a ground piece goes after the smaller ones standing on
        // it, whose pixels it then skips at the depth test instead of shading them first.
        const bool blended = material.transparent || color.a < 0.999f;
        // Blended draws take the depth of the node's origin. An opaque one whose sphere centre is
        // 10 along the view, with radius 2, gets 12. A colour alpha below 0.999 is enough to
        // blend, even with an opaque material.
        const MeshDraw draw{mesh, shading, Mirrored(world), world, color,
                            blended ? along(world.Translation()) : along(centre) + radius};
        (blended ? out_.blended : out_.opaque).push_back(draw);
    }

    void Add(const Node& node, const BlobShadow& shadow) {
        // The blob grows with the wider of the two horizontal scales; the vertical one has no say.
        const float radius = shadow.Radius() * std::max(node.LossyScale().x, node.LossyScale().z);
        if (radius <= 0 || shadow.Opacity() <= 0 || !frustum_.Sees(node.Position(), radius)) return;
        out_.shadows.push_back({node.Position(), radius, shadow.Opacity()});
    }

    void Add(const DirectionalLight& light) {
        // The first enabled light in walk order wins, parents before children; later ones are
        // ignored.
        if (foundLight_) return;
        foundLight_ = true;
        out_.view.lightDirection = light.Direction();
        const float k = light.Intensity();
        const Color c = light.LightColor();
        // Intensity is folded into the colour, so channels may exceed 1; alpha stays 1.
        out_.view.lightColor = {c.r * k, c.g * k, c.b * k, 1};
        out_.view.ambient = light.Ambient();
    }

    RenderList& out_;
    Frustum frustum_;
    bool foundLight_ = false;
};

}  // namespace

void CollectFrame(const Scene& scene, int width, int height, RenderList& out) {
    // Clear leaves the view alone, but each of its fields is written anew below: size, camera,
    // then light from the walk or the defaults. The height must not be zero, as the aspect ratio
    // divides by it.
    out.Clear();
    out.view.width = width;
    out.view.height = height;
    SetUpView(out.view);
    Collector collector(out);
    for (int i = 0; i < scene.RootCount(); ++i) collector.Walk(*scene.Root(i));
    if (!collector.FoundLight()) {
        out.view.lightDirection = DirectionalLight::DefaultDirection();
        out.view.lightColor = Color::White();
        out.view.ambient = DirectionalLight::DefaultAmbient();
    }
    std::sort(out.opaque.begin(), out.opaque.end(), OpaqueOrder);
    // Far to near, so that each draw blends over what lies behind it. Draws of equal depth may
    // come in either order.
    std::sort(out.blended.begin(), out.blended.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });
    BuildUi(out.view, out.worldLabels, out.ui);
}

}  // namespace engine
