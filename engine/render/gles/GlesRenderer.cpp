/*
 * Turns one RenderList into a GLES frame: it clears the target rectangle, draws opaque meshes,
 * ground shadows, blended meshes and particles, then hands the UI batch to GlUiPass. All GL names
 * and reusable CPU buffers live in State, which has to be released explicitly while its context is
 * current, or simply dropped once the context is lost. Programs are started at construction and
 * finished on the first Ready or Submit; nothing may use their ids or uniform locations before
 * that. Mesh copies are uploaded when first drawn, keyed by id and version, and swept when idle.
 * Instance data for the whole frame goes up once, so both mesh passes index into the same buffer
 * by offset.
 */
#include "engine/render/gles/GlesRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/render/gles/GlProgram.h"
#include "engine/render/gles/GlUiPass.h"

namespace engine {

namespace {

// One draw call per batch of a mesh: each instance brings its model matrix, normal matrix and colour.
constexpr const char* kMeshVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;         // 3 to 6
layout(location = 7) in mat3 aNormalMatrix;  // 7 to 9
layout(location = 10) in vec4 aInstanceColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
#ifdef FACES
uniform vec3 uCamera;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vColor = aColor * aInstanceColor;
#ifdef FACES
    vec3 n = normalize(vNormal);
    if (dot(n, uCamera - vWorld) < 0.0) n = -n;
    float diffuse = max(dot(n, uToLight), 0.0);
    vColor.rgb = min(vColor.rgb * (uAmbient + (vec3(1.0) - uAmbient) * uLightColor * diffuse), vec3(1.0));
#endif
    gl_Position = uViewProjection * world;
}
)";

// A variant per shading (FLAT, SMOOTH, UNLIT, FACES). Flat shading takes the face normal from the
// screen-space derivatives of the world position, so shared vertices stay shared; smooth normals are
// turned toward the camera, as generated meshes may wind either way. A mesh whose vertices carry
// their face's normal, or a smooth one of fine faces, is lit per vertex instead (FACES: the same
// light, and the fragments, most of the software rasteriser's frame, only pass the colour on).
constexpr const char* kMeshFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uCamera;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 base = vColor;
#ifdef UNLIT
    fragColor = base;
#else
#ifdef FLAT
    vec3 n = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
#else
    vec3 n = normalize(vNormal);
    if (dot(n, uCamera - vWorld) < 0.0) n = -n;
#endif
    float diffuse = max(dot(n, uToLight), 0.0);
    // The sun lifts the ambient toward full colour, so lit faces never wash out to white.
    vec3 lit = base.rgb * (uAmbient + (vec3(1.0) - uAmbient) * uLightColor * diffuse);
    fragColor = vec4(min(lit, vec3(1.0)), base.a);
#endif
}
)";

// Draws cast their shading to an int to index meshPrograms, so the tables below and the enum must
// keep the same order.
constexpr int kShadingCount = 4;  // Shading::Flat, Smooth, Unlit, Faces
// FACES is tested only in the vertex shader and UNLIT only in the fragment shader. The last entry
// needs both: without UNLIT the colour lit per vertex would be lit a second time per fragment.
constexpr const char* kShadingDefines[kShadingCount] = {"#define FLAT\n", "", "#define UNLIT\n",
                                                        "#define FACES\n#define UNLIT\n"};
constexpr const char* kShadingNames[kShadingCount] = {"mesh flat", "mesh smooth", "mesh unlit", "mesh faces"};

// Positions arrive in world space, already expanded to quad corners on the CPU, so there is no
// model matrix.
constexpr const char* kShadowVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aDisc;  // xy: -1..1 across the disc, z: opacity
uniform mat4 uViewProjection;
out vec3 vDisc;
void main() {
    vDisc = aDisc;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Opacity fades as (1 - r²)²: full at the centre, 0.5625 of it at half the radius, and 0 at the
// rim, so the disc has no visible edge. The quad's corners, where r² reaches 2, are discarded.
constexpr const char* kShadowFragment = R"(precision mediump float;
in vec3 vDisc;
out vec4 fragColor;
void main() {
    float r2 = dot(vDisc.xy, vDisc.xy);
    if (r2 >= 1.0) discard;
    float falloff = (1.0 - r2) * (1.0 - r2);
    fragColor = vec4(0.0, 0.0, 0.0, vDisc.z * falloff);
}
)";

// All four corners of a quad carry the same sprite number, so interpolation leaves it unchanged
// apart from rounding, which the fragment shader removes by adding 0.5 before truncating.
constexpr const char* kParticleVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aCorner;  // xy: -1..1 across the quad, z: the sprite
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Sprites drawn from the quad's coordinates: 0 circle, 1 spark, 2 star, 3 coin.
constexpr const char* kParticleFragment = R"(precision mediump float;
in vec3 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec2 p = vCorner.xy;
    float r = length(p);
    int sprite = int(vCorner.z + 0.5);
    vec4 c = vColor;
    float a;
    if (sprite == 1) {
        a = pow(max(1.0 - (abs(p.x) * 2.5 + abs(p.y)), 0.0), 1.5);
    } else if (sprite == 2) {
        float edge = mix(0.45, 1.0, pow(abs(cos(2.5 * atan(p.y, p.x) + 1.5708 * 2.5)), 4.0));
        a = 1.0 - smoothstep(edge - 0.08, edge, r);
    } else if (sprite == 3) {
        a = 1.0 - smoothstep(0.9, 1.0, r);
        c.rgb *= r > 0.72 ? 0.78 : (p.x + p.y > 0.6 ? 1.15 : 1.0);
    } else {
        a = 1.0 - smoothstep(0.6, 1.0, r);
    }
    c.a *= a;
    if (c.a <= 0.004) discard;
    fragColor = vec4(min(c.rgb, vec3(1.0)), c.a);
}
)";

// The locations have no initial value: they are set in FinishPrograms, and only for a program with
// a nonzero id. Check the id before reading them. The member order is also the order of the
// initialiser list there.
struct MeshProgram {
    GLuint id = 0;
    GLint viewProjection, camera, toLight, lightColor, ambient;
};

// Uploaded byte for byte, 29 floats or 116 bytes per instance. Both matrices are stored column by
// column, as the attribute locations of a GLSL matrix expect. PointInstances must follow any
// change of layout.
struct Instance {
    float model[16];
    float normal[9];
    float color[4];
};
constexpr GLuint kInstanceAttributes = 3;  // locations 3 to 10

// Owns three GL names but has no destructor, so an entry must go through Free before it is erased
// while the context lives. A zero vao marks an entry that has never been uploaded; version and
// vertexCount tell whether the copy is still current.
struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    std::uint32_t version = 0;
    size_t vertexCount = 0;
    GLsizei indexCount = 0;
    long long lastUsed = 0;
};

// The last three floats are read together as the shader's aDisc.
struct ShadowVertex {
    float x, y, z, u, v, opacity;
};

// Six floats followed by four colour bytes: the colour starts at byte 24 and the stride is 28.
struct ParticleVertex {
    float x, y, z, u, v, sprite;
    std::uint8_t rgba[4];
};

// The numbers must match the branches in kParticleFragment. An unknown name falls back to the
// circle.
float SpriteCode(const std::string& sprite) {
    if (sprite == "spark") return 1;
    if (sprite == "star") return 2;
    if (sprite == "coin") return 3;
    return 0;
}

// Clamps first, because converting an out-of-range float to a byte is undefined, then rounds to
// nearest: 0.5 becomes 128 and 1.0 becomes 255.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The inverse transpose of the upper 3x3, up to scale (the shader normalises): the cofactor matrix.
void NormalMatrix(const Mat4& m, float out[9]) {
    // Mat4 is column-major, so element (row, col) sits at col * 4 + row.
    const auto a = [&](int row, int col) { return m.m[col * 4 + row]; };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Taking the next two rows and columns cyclically builds the cofactor's sign into the
            // order of the products, so no separate sign table is needed.
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            // A scale of (2, 1, 1) gives the diagonal (1, 2, 2), which is the inverse transpose
            // (0.5, 1, 1) times the determinant 2. Nothing is divided, so a flattened axis causes
            // no division by zero. A mirroring matrix flips the result's sign, which the shaders
            // absorb by turning the normal toward the camera.
            out[c * 3 + r] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
}

constexpr float kShadowLift = 0.01f;      // above the ground it lies on
constexpr int kMeshSweepFrames = 600;     // how often GPU copies of meshes no longer drawn are freed
// 16384 quads use vertices 0 to 65535, the full range of a 16-bit index. Shadows and particles
// drop whatever exceeds it.
constexpr int kMaxQuads = GlUiPass::kQuadsPerChunk;

}  // namespace

// Destroying a State frees only CPU memory. That is what lets a lost context be handled by
// replacing the whole object, without deleting names that no longer mean anything.
struct GlesRenderer::State {
    MeshProgram meshPrograms[kShadingCount];
    GLuint shadowProgram = 0, particleProgram = 0;
    GLint particleViewProjection = -1;
    GLuint particleVao = 0, particleVertices = 0;
    std::vector<ParticleVertex> particleData;
    GLint shadowViewProjection = -1;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;  // by Mesh::id
    std::vector<float> scratch;  // interleaved vertices for uploads; keeps its capacity
    GLuint instanceBuffer = 0;
    std::vector<Instance> instances;  // every mesh draw of the frame, opaque then blended
    GLuint shadowVao = 0, shadowVertices = 0, quadIndices = 0;
    std::vector<ShadowVertex> shadowData;
    std::unique_ptr<GlUiPass> ui;
    // The clock for GpuMesh::lastUsed; Submit advances it before anything is drawn.
    long long frame = 0;
    bool programsFinished = false;
    // A zero fbWidth means no framebuffer size was given, and Submit then skips the black border.
    int viewportX = 0, viewportY = 0, fbWidth = 0, fbHeight = 0;

    // The programs are only started here: the first frame's own work goes on while they build.
    void Init() {
        for (int i = 0; i < kShadingCount; ++i)
            meshPrograms[i].id = StartProgram(kMeshVertex, kMeshFragment, kShadingDefines[i]);
        shadowProgram = StartProgram(kShadowVertex, kShadowFragment);
        particleProgram = StartProgram(kParticleVertex, kParticleFragment);
        // Has to run before the GlUiPass is made, which takes the quad index buffer created here.
        InitQuads();
        glGenBuffers(1, &instanceBuffer);
        ui = std::make_unique<GlUiPass>(quadIndices);
        // This constant is context state rather than part of a vertex array, so setting it once
        // serves every mesh whose attribute 2 is disabled: its colour is then just the instance
        // colour.
        glVertexAttrib4f(2, 1, 1, 1, 1);  // meshes without vertex colours
    }

    // Called from both Ready and Submit, so the flag makes later calls free. It is set even if a
    // program fails, so a failed build is not retried on each frame.
    void FinishPrograms() {
        if (programsFinished) return;
        programsFinished = true;
        for (int i = 0; i < kShadingCount; ++i) {
            MeshProgram& p = meshPrograms[i];
            p.id = FinishProgram(kShadingNames[i], p.id);
            // Reads p.id when called, so it must be used only after the finished id has been
            // stored.
            const auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
            if (p.id) p = {p.id, at("uViewProjection"), at("uCamera"), at("uToLight"), at("uLightColor"), at("uAmbient")};
        }
        shadowProgram = FinishProgram("shadow", shadowProgram);
        if (shadowProgram) shadowViewProjection = glGetUniformLocation(shadowProgram, "uViewProjection");
        particleProgram = FinishProgram("particle", particleProgram);
        if (particleProgram) particleViewProjection = glGetUniformLocation(particleProgram, "uViewProjection");
        ui->FinishPrograms();
    }

    void InitQuads() {
        std::vector<std::uint16_t> indices(static_cast<size_t>(kMaxQuads) * 6);
        constexpr int kCorners[6] = {0, 1, 2, 0, 2, 3};
        // Index 7 belongs to quad 1 and corner 1, giving 1 * 4 + 1 = 5. Every quad drawn with this
        // buffer must therefore list its four vertices in order around its edge.
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<std::uint16_t>(i / 6 * 4 + static_cast<size_t>(kCorners[i % 6]));
        glGenVertexArrays(1, &shadowVao);
        glGenBuffers(1, &shadowVertices);
        glGenBuffers(1, &quadIndices);
        glBindVertexArray(shadowVao);
        // The element buffer binding is recorded in the bound vertex array, so the array must be
        // bound first.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, shadowVertices);
        glEnableVertexAttribArray(0);
        // The pointer call records the buffer bound to GL_ARRAY_BUFFER at this moment. Later
        // frames only refill that same buffer, so the attributes need no further setup.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShadowVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShadowVertex),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &particleVertices);
        glBindVertexArray(particleVao);
        // Shares the index buffer with the shadows, but the binding has to be repeated because
        // each vertex array keeps its own.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
        glBindBuffer(GL_ARRAY_BUFFER, particleVertices);
        constexpr auto stride = static_cast<GLsizei>(sizeof(ParticleVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        // The colour bytes are normalised, so the shader sees 0 to 255 as 0.0 to 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
        glBindVertexArray(0);
    }

    // Needs the context that created the names to be current. Programs that failed have id 0,
    // which glDeleteProgram ignores.
    void Release() {
        ui->Release();
        for (auto& [mesh, gpu] : meshes) Free(gpu);
        meshes.clear();
        glDeleteVertexArrays(1, &shadowVao);
        glDeleteBuffers(1, &shadowVertices);
        glDeleteBuffers(1, &quadIndices);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteVertexArrays(1, &particleVao);
        glDeleteBuffers(1, &particleVertices);
        for (const MeshProgram& p : meshPrograms) glDeleteProgram(p.id);
        glDeleteProgram(shadowProgram);
        glDeleteProgram(particleProgram);
    }

    // Leaves the old names in the struct, so the caller must drop the entry afterwards, as Release
    // and Sweep do.
    static void Free(GpuMesh& gpu) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vertices);
        glDeleteBuffers(1, &gpu.indices);
    }

    // Returns the mesh's GPU copy, refilling it only when the version or vertex count has changed.
    // The map creates an empty entry on first sight. The reference survives later insertions,
    // since an unordered_map does not move its elements, but not a Sweep of that entry.
    const GpuMesh& Upload(const Mesh& source) {
        GpuMesh& gpu = meshes[source.id.Value()];
        // Stamped before the early return, otherwise an unchanged mesh would look idle and be
        // swept while still in use.
        gpu.lastUsed = frame;
        if (gpu.vao && gpu.version == source.version && gpu.vertexCount == source.positions.size()) return gpu;
        if (!gpu.vao) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vertices);
            glGenBuffers(1, &gpu.indices);
            glBindVertexArray(gpu.vao);
            // Eight locations: four matrix columns, three normal matrix columns and the colour.
            // The divisor of 1 advances them per instance instead of per vertex. Their pointers
            // are set for each batch by PointInstances.
            for (GLuint a = kInstanceAttributes; a < kInstanceAttributes + 8; ++a) {
                glEnableVertexAttribArray(a);
                glVertexAttribDivisor(a, 1);
            }
        }
        // Colours count only when there is exactly one per vertex; otherwise they are left out and
        // a vertex takes 6 floats instead of 10.
        const bool colored = source.colors.size() == source.positions.size();
        const size_t stride = colored ? 10 : 6;
        scratch.resize(source.positions.size() * stride);
        for (size_t i = 0; i < source.positions.size(); ++i) {
            float* v = &scratch[i * stride];
            const Vec3 p = source.positions[i];
            // Vertices beyond the end of the normals get one pointing straight up.
            const Vec3 n = i < source.normals.size() ? source.normals[i] : Vec3{0, 1, 0};
            v[0] = p.x; v[1] = p.y; v[2] = p.z; v[3] = n.x; v[4] = n.y; v[5] = n.z;
            if (colored) { const Color c = source.colors[i]; v[6] = c.r; v[7] = c.g; v[8] = c.b; v[9] = c.a; }
        }
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(), GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
        // Four bytes per index, matching the GL_UNSIGNED_INT in DrawMeshes.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(source.indices.size() * 4), source.indices.data(),
                     GL_DYNAMIC_DRAW);
        // 40 bytes with colours, 24 without. The layout is set again on every refill because a
        // mesh may gain or lose its colours between versions.
        const auto strideBytes = static_cast<GLsizei>(stride * sizeof(float));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, strideBytes, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, strideBytes, reinterpret_cast<const void*>(3 * sizeof(float)));
        if (colored) {
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, strideBytes, reinterpret_cast<const void*>(6 * sizeof(float)));
        } else {
            // Needed when an earlier version had colours; the attribute then falls back to the
            // constant white set in Init.
            glDisableVertexAttribArray(2);
        }
        glBindVertexArray(0);
        gpu.version = source.version;
        gpu.vertexCount = source.positions.size();
        gpu.indexCount = static_cast<GLsizei>(source.indices.size());
        return gpu;
    }

    // Frees the GPU copies of meshes not drawn for a while (their owners may be gone).
    void Sweep() {
        if (frame % kMeshSweepFrames != 0) return;
        for (auto it = meshes.begin(); it != meshes.end();) {
            // The limit is 150 frames, checked every 600. At frame 600 a mesh last drawn at 440 is
            // freed, while one drawn at 450 stays until the next check. A freed mesh that is drawn
            // again is simply uploaded anew.
            if (frame - it->second.lastUsed > kMeshSweepFrames / 4) {
                Free(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    // One failed variant holds back the entire scene, as Submit returns after clearing. Shadows
    // and particles instead check their own program and are skipped alone.
    bool MeshesReady() const {
        for (const MeshProgram& p : meshPrograms)
            if (!p.id) return false;
        return true;
    }

    // Uniforms belong to a program, so all four variants are filled once per frame and DrawMeshes
    // can switch freely between them. A variant that does not use a uniform has location -1, which
    // GL ignores.
    void SetFrameUniforms(const ViewSetup& view) {
        // The view gives the direction the light travels; the shaders take the dot product with
        // the direction back to it. Nothing here normalises it, so its length scales the diffuse
        // term.
        const Vec3 toLight = -view.lightDirection;
        for (const MeshProgram& p : meshPrograms) {
            glUseProgram(p.id);
            glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, view.viewProjection.m);
            glUniform3f(p.camera, view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z);
            glUniform3f(p.toLight, toLight.x, toLight.y, toLight.z);
            glUniform3f(p.lightColor, view.lightColor.r, view.lightColor.g, view.lightColor.b);
            glUniform3f(p.ambient, view.ambient.r, view.ambient.g, view.ambient.b);
        }
    }

    // One-sided meshes skip their back faces: half the fragments of a closed object.
    static void SetCulling(const MeshDraw& draw, int& culling) {
        // 0 draws both sides, 1 treats clockwise triangles as front, 2 counter-clockwise ones. A
        // mirroring transform reverses the winding on screen, so without state 2 such a mesh would
        // show its inside.
        const int wanted = !draw.mesh->oneSided ? 0 : draw.mirrored ? 2 : 1;
        if (wanted == culling) return;
        if (wanted == 0) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        if (wanted) glFrontFace(wanted == 1 ? GL_CW : GL_CCW);
        culling = wanted;
    }

    // The per-instance data of every mesh draw of the frame, in one upload.
    void UploadInstances(const RenderList& list) {
        instances.clear();
        // Opaque first, then blended: Submit relies on this order when it passes the opaque count
        // as the blended pass's first instance.
        for (const auto* draws : {&list.opaque, &list.blended})
            for (const MeshDraw& draw : *draws) {
                Instance& instance = instances.emplace_back();
                std::copy_n(draw.world.m, 16, instance.model);
                NormalMatrix(draw.world, instance.normal);
                const Color c = draw.color;
                instance.color[0] = c.r; instance.color[1] = c.g; instance.color[2] = c.b; instance.color[3] = c.a;
            }
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                     GL_STREAM_DRAW);
    }

    // Points the bound mesh's instance attributes at the batch starting at instance `first`.
    void PointInstances(size_t first) const {
        // GLES 3.0 has no draw call with a base instance, so the batch's start goes into the
        // attribute pointers. For instance 3 the base is 3 * 116 = 348, its third matrix column is
        // at 348 + 32 = 380 and its colour at 348 + 100 = 448.
        const auto base = first * sizeof(Instance);
        const auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
        constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(kInstanceAttributes + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  at(offsetof(Instance, model) + c * 4 * sizeof(float)));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(kInstanceAttributes + 4 + c, 3, GL_FLOAT, GL_FALSE, stride,
                                  at(offsetof(Instance, normal) + c * 3 * sizeof(float)));
        glVertexAttribPointer(kInstanceAttributes + 7, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    }

    // `firstInstance`: where these draws' instances start in the frame's instance buffer.
    void DrawMeshes(const std::vector<MeshDraw>& draws, size_t firstInstance, FrameStats& stats) {
        const MeshProgram* current = nullptr;
        // Matches no real state, so the first draw sets culling explicitly whatever was left
        // enabled before.
        int culling = -1;
        for (size_t i = 0; i < draws.size();) {
            size_t end = i + 1;
            while (end < draws.size() && SameBatch(draws[i], draws[end])) ++end;
            const MeshDraw& draw = draws[i];
            // Must come before the vertex array is bound below, because a refill ends by unbinding
            // it.
            const GpuMesh& gpu = Upload(*draw.mesh);
            const MeshProgram& p = meshPrograms[static_cast<int>(draw.shading)];
            if (&p != current) glUseProgram((current = &p)->id);
            SetCulling(draw, culling);
            glBindVertexArray(gpu.vao);
            // Writes into the bound vertex array, so it follows the bind. Draw i of this list is
            // instance firstInstance + i of the frame.
            PointInstances(firstInstance + i);
            const auto count = static_cast<GLsizei>(end - i);
            glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
            ++stats.drawCalls;
            stats.triangles += gpu.indexCount / 3 * count;
            i = end;
        }
        // The shadow, particle and UI passes set no culling of their own.
        glDisable(GL_CULL_FACE);
    }

    void DrawShadows(const RenderList& list, FrameStats& stats) {
        if (list.shadows.empty() || !shadowProgram) return;
        shadowData.clear();
        for (const ShadowDraw& s : list.shadows) {
            if (shadowData.size() >= static_cast<size_t>(kMaxQuads) * 4) break;
            const float y = s.position.y + kShadowLift, r = s.radius;
            const float x0 = s.position.x - r, x1 = s.position.x + r, z0 = s.position.z - r, z1 = s.position.z + r;
            // A flat square in the ground plane, its corners in the order the index buffer
            // expects. At x = 2 with radius 0.5 it spans 1.5 to 2.5, while the disc coordinates
            // run from -1 to 1 whatever the size.
            shadowData.push_back({x0, y, z0, -1, -1, s.opacity});
            shadowData.push_back({x0, y, z1, -1, 1, s.opacity});
            shadowData.push_back({x1, y, z1, 1, 1, s.opacity});
            shadowData.push_back({x1, y, z0, 1, -1, s.opacity});
        }
        glUseProgram(shadowProgram);
        glUniformMatrix4fv(shadowViewProjection, 1, GL_FALSE, list.view.viewProjection.m);
        glBindVertexArray(shadowVao);
        glBindBuffer(GL_ARRAY_BUFFER, shadowVertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowData.size() * sizeof(ShadowVertex)), shadowData.data(),
                     GL_STREAM_DRAW);
        const auto quads = static_cast<GLsizei>(shadowData.size() / 4);
        glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
        ++stats.drawCalls;
        stats.triangles += quads * 2;
    }

    // Camera-facing quads: the corners step along the view's right and up axes.
    void DrawParticles(const RenderList& list, FrameStats& stats) {
        if (list.particles.empty() || !particleProgram) return;
        const Mat4& v = list.view.view;
        // The rows of the view matrix's rotation are the camera's axes in world space; with
        // column-major storage a row is read in steps of four.
        const Vec3 right{v.m[0], v.m[4], v.m[8]}, up{v.m[1], v.m[5], v.m[9]}, back{-v.m[2], -v.m[6], -v.m[10]};
        particleData.clear();
        for (const ParticleSystem* system : list.particles) {
            const float sprite = SpriteCode(system->Sprite());
            for (const Particle& p : system->Particles()) {
                // Leaves only this system's loop, but every later system meets the same full
                // buffer and adds nothing.
                if (particleData.size() >= static_cast<size_t>(kMaxQuads) * 4) break;
                // Size is the full edge length, so the corners lie half of it from the centre: a
                // size of 0.4 reaches 0.2 each way.
                const Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
                const std::uint8_t rgba[4] = {Byte(p.color.r), Byte(p.color.g), Byte(p.color.b), Byte(p.color.a)};
                // Pulled toward the camera by its size, so a puff on the ground is not cut in half by it.
                const Vec3 c = p.position + back * p.size;
                const Vec3 corners[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
                const float cu[4] = {-1, -1, 1, 1}, cv[4] = {-1, 1, 1, -1};
                for (int k = 0; k < 4; ++k)
                    particleData.push_back({corners[k].x, corners[k].y, corners[k].z, cu[k], cv[k], sprite,
                                            {rgba[0], rgba[1], rgba[2], rgba[3]}});
            }
        }
        glUseProgram(particleProgram);
        glUniformMatrix4fv(particleViewProjection, 1, GL_FALSE, list.view.viewProjection.m);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(ParticleVertex)),
                     particleData.data(), GL_STREAM_DRAW);
        const auto quads = static_cast<GLsizei>(particleData.size() / 4);
        glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
        ++stats.drawCalls;
        stats.triangles += quads * 2;
    }
};

GlesRenderer::GlesRenderer() : state_(std::make_unique<State>()) { state_->Init(); }

GlesRenderer::~GlesRenderer() {
    // After a loss the names belong to a dead context, so only the CPU side is destroyed.
    if (!lost_) state_->Release();
}

bool GlesRenderer::Ready() const {
    // Without this the ids would only tell that the builds were started. The method can be const
    // because constness covers the pointer and not the State behind it.
    if (!lost_) state_->FinishPrograms();
    return !lost_ && state_->MeshesReady() && state_->shadowProgram && state_->particleProgram && state_->ui->Ready();
}

// Only stores the values; they take effect at the next Submit and are carried over by
// RestoreContext.
void GlesRenderer::SetViewport(int x, int y, int fbWidth, int fbHeight) {
    state_->viewportX = x;
    state_->viewportY = y;
    state_->fbWidth = fbWidth;
    state_->fbHeight = fbHeight;
}

void GlesRenderer::LoseContext() {
    // Repeated calls are harmless and log once.
    if (lost_) return;
    lost_ = true;
    Log::Warning("The GL context was lost: drawing stops until it is back");
}

// A fresh state holds no name of the old context: meshes and atlases upload again on first use.
void GlesRenderer::RestoreContext() {
    // Also works without a preceding loss: the old names are then still valid and must be deleted,
    // or they would leak.
    if (!lost_) state_->Release();
    auto fresh = std::make_unique<State>();
    // The rectangle comes from the caller and cannot be rebuilt from the GPU side, so it is
    // copied, along with the frame count. Everything else starts empty.
    fresh->viewportX = state_->viewportX;
    fresh->viewportY = state_->viewportY;
    fresh->fbWidth = state_->fbWidth;
    fresh->fbHeight = state_->fbHeight;
    fresh->frame = state_->frame;
    state_ = std::move(fresh);
    state_->Init();
    lost_ = false;
    Log::Info("The GL context is back: every GPU resource was built again");
}

void GlesRenderer::Submit(const RenderList& list, FrameStats& stats) {
    if (lost_) return;
    State& s = *state_;
    ++s.frame;
    const ViewSetup& view = list.view;
    // Borders are needed only when the framebuffer's size differs from the view's, for example a
    // view 800 wide in a framebuffer 1000 wide.
    const bool letterboxed = s.fbWidth > 0 && (s.fbWidth != view.width || s.fbHeight != view.height);
    if (letterboxed) {
        // glClear ignores the viewport but obeys the scissor. The scissor is off to blacken the
        // entire framebuffer, then limits the background clear below to the view's rectangle.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, s.fbWidth, s.fbHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(s.viewportX, s.viewportY, view.width, view.height);
    }
    glViewport(s.viewportX, s.viewportY, view.width, view.height);
    glClearColor(view.background.r, view.background.g, view.background.b, 1);
    // The depth mask also governs glClear, so with writes off the old depth values would remain.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Comes after the clear, so a frame whose programs failed still shows the background.
    s.FinishPrograms();
    if (!s.MeshesReady()) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);  // at a tie the piece drawn first, the smaller one lying on the other, stays
    glDisable(GL_BLEND);
    s.SetFrameUniforms(view);
    // One upload serves both DrawMeshes calls below, so it must precede them.
    s.UploadInstances(list);
    s.DrawMeshes(list.opaque, 0, stats);
    glDepthFunc(GL_LEQUAL);

    glEnable(GL_BLEND);
    // Alpha is accumulated separately so that an opaque target stays opaque: 0.4 drawn over 1
    // gives 0.4 + 1 * 0.6 = 1. Using the colour factors for alpha would give 0.76.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // From here on surfaces are still hidden by opaque ones but write no depth, so they cannot
    // hide each other; their order in the list decides how they blend.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the shadows slightly nearer in depth, on top of kShadowLift, so they do not flicker
    // against the ground they lie on.
    glPolygonOffset(-1, -1);
    s.DrawShadows(list, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);

    s.DrawMeshes(list.blended, list.opaque.size(), stats);
    s.DrawParticles(list, stats);

    // The UI covers the scene regardless of depth.
    glDisable(GL_DEPTH_TEST);
    s.ui->Draw(list.ui, view.width, view.height, stats);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    if (letterboxed) glDisable(GL_SCISSOR_TEST);
    // Runs last, when every mesh drawn this frame already carries the current frame number and
    // cannot be freed.
    s.Sweep();
}

}  // namespace engine
