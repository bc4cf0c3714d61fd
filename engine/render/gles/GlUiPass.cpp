/*
 * Draws a UiBatch with one shader variant per UiProgram, in command order so that later quads land
 * on top. Construction starts the programs, uploads the font atlas and records the vertex layout
 * in a vertex array; FinishPrograms then has to run before Draw, as it looks up the uniforms. Draw
 * uploads the frame's vertices, refreshes the font texture if the atlas changed and issues the
 * commands. The font stays on texture unit 0 and sprites on unit 1, and between draws the
 * attributes point at chunk 0.
 */
#include "engine/render/gles/GlUiPass.h"

#include <algorithm>
#include <cstddef>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/gles/GlProgram.h"
#include "engine/text/Font.h"

namespace engine {

namespace {

// The attribute locations are fixed here and have to match PointAttributes. Pixels run down and
// clip space runs up, hence the flipped y: pixel y 0 becomes 1, the top edge, and y equal to
// uScreen.y becomes -1.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;   // local x, y from the centre; half width, half height (points)
layout(location = 4) in vec3 aParams;  // radius or threshold, fill, fill origin
uniform vec2 uScreen;
uniform sampler2D uSprite;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec3 vParams;
void main() {
#ifdef SPRITE
    vUv = aUv / vec2(textureSize(uSprite, 0));  // sprites come in atlas pixels
#else
    vUv = aUv;
#endif
    vColor = aColor;
    vShape = aShape;
    vParams = aParams;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// One source, a variant per UiProgram: the software rasteriser pays for every branch, so each quad
// runs only the maths it needs. SHAPED: rounded corners from the radius; RADIAL: a clockwise radial
// fill from the origin's side.
constexpr const char* kUiFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec3 vParams;
uniform sampler2D uFont;
uniform sampler2D uSprite;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#ifdef TEXT
    float d = texture(uFont, vUv).r;
    float w = max(fwidth(d) * 0.7, 0.001);
    c.a *= smoothstep(vParams.x - w, vParams.x + w, d);
#endif
#ifdef SPRITE
    c *= texture(uSprite, vUv);
#endif
#ifdef SHAPED
    float r = vParams.x;
    if (r > 0.0) {
        vec2 q = abs(vShape.xy) - (vShape.zw - vec2(r));
        float sd = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        c.a *= clamp(0.5 - sd / max(fwidth(sd), 0.0001), 0.0, 1.0);
    }
#endif
#ifdef RADIAL
    if (vParams.y < 1.0) {
        int origin = int(vParams.z + 0.5) & 3;
        vec2 o = origin == 0 ? vec2(0.0, -1.0) : origin == 1 ? vec2(-1.0, 0.0) : origin == 2 ? vec2(0.0, 1.0) : vec2(1.0, 0.0);
        vec2 p = vShape.xy;
        float a = atan(p.x * o.y - p.y * o.x, dot(p, o));
        if (a < 0.0) a += 6.28318531;
        if (a > vParams.y * 6.28318531) discard;
    }
#endif
    fragColor = c;
}
)";

// Indexed by the UiProgram value, so the order has to follow the enum: Text is 0, Radial 3,
// RadialSprite 6. Both radial variants also define SHAPED, so a partly filled rounded rect keeps
// its corners.
constexpr const char* kVariants[kUiProgramCount] = {
    "#define TEXT\n",
    "",
    "#define SHAPED\n",
    "#define SHAPED\n#define RADIAL\n",
    "#define SPRITE\n",
    "#define SPRITE\n#define SHAPED\n",
    "#define SPRITE\n#define SHAPED\n#define RADIAL\n"};
constexpr const char* kVariantNames[kUiProgramCount] = {"ui text",   "ui solid",         "ui shape",        "ui radial",
                                                        "ui sprite", "ui shaped sprite", "ui radial sprite"};

GLuint MakeTexture(int width, int height, GLenum format, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed. With GL's default alignment of 4, a one-byte-per-pixel row 5 wide
    // would be read as 8 bytes and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

GlUiPass::GlUiPass(GLuint quadIndices) : quadIndices_(quadIndices) {
    for (int i = 0; i < kUiProgramCount; ++i) programs_[i].id = StartProgram(kUiVertex, kUiFragment, kVariants[i]);
    const FontAtlas& atlas = Font::Default().Atlas();
    fontTexture_ = MakeTexture(atlas.width, atlas.height, GL_RED, atlas.pixels.data());
    fontVersion_ = atlas.version;
    const std::uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture_ = MakeTexture(1, 1, GL_RGBA, white);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glBindVertexArray(vao_);
    // The index buffer binding is stored in the vertex array, so that has to be bound first. The
    // buffer comes from the caller, and Release does not delete it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    for (GLuint a = 0; a < 5; ++a) glEnableVertexAttribArray(a);
    // Each attribute pointer captures the array buffer bound at the time, so vertices_ is bound
    // above even though it has no data yet.
    PointAttributes(0);
    glBindVertexArray(0);
}

void GlUiPass::FinishPrograms() {
    for (int i = 0; i < kUiProgramCount; ++i) {
        Program& p = programs_[i];
        p.id = FinishProgram(kVariantNames[i], p.id);
        // A variant that failed keeps id 0: its commands are skipped while the other variants
        // still draw.
        if (!p.id) continue;
        glUseProgram(p.id);
        // Sampler units are program state and need setting only once. A variant that does not use
        // a sampler gets location -1, which glUniform1i ignores.
        glUniform1i(glGetUniformLocation(p.id, "uFont"), 0);
        glUniform1i(glGetUniformLocation(p.id, "uSprite"), 1);
        p.screen = glGetUniformLocation(p.id, "uScreen");
    }
}

void GlUiPass::Release() {
    // Several paths may share the white texture as their fallback, so it is left out here and
    // deleted once below.
    for (auto& [path, texture] : sprites_)
        if (texture != whiteTexture_) glDeleteTextures(1, &texture);
    sprites_.clear();
    glDeleteTextures(1, &fontTexture_);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &vertices_);
    glDeleteVertexArrays(1, &vao_);
    for (const Program& p : programs_) glDeleteProgram(p.id);
}

// GLES has no base-vertex draw: a chunk past the first 65536 vertices is reached by pointing the
// attributes further into the buffer.
void GlUiPass::PointAttributes(int chunk) const {
    // The cast comes first so that the whole product is computed at pointer width. A vertex takes
    // 48 bytes, so with 65536 vertices a chunk, chunk 1 starts at byte 3145728.
    const auto base = static_cast<std::uintptr_t>(chunk) * kQuadsPerChunk * 4 * sizeof(UiVertex);
    const auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    constexpr auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, u)));
    // Normalised: bytes 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, rgba)));
    // Four floats are read from localX on, through localY, halfWidth and halfHeight; these fields
    // have to stay adjacent and in this order, as do radius, fill and fillOrigin below.
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, localX)));
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, radius)));
}

GLuint GlUiPass::SpriteTexture(const std::string& path) {
    if (const auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    // The fallback is cached like a real texture, so a missing or undecodable image is tried once,
    // not every frame. Its sprites then show their vertex colour, since multiplying by white
    // changes nothing.
    GLuint texture = whiteTexture_;
    RgbaImage image;
    if (const auto bytes = Resources::ReadText(path, ResourceKind::Image); !bytes)
        Log::Error("sprite atlas image {0} is missing: its sprites are drawn plain", path);
    else if (DecodePng(*bytes, path, image))
        texture = MakeTexture(image.width, image.height, GL_RGBA, image.pixels.data());
    sprites_.emplace(path, texture);
    return texture;
}

bool GlUiPass::Ready() const {
    // Ids are already set when the programs are started, so this tells whether they linked only
    // after FinishPrograms.
    for (const Program& p : programs_)
        if (!p.id) return false;
    return true;
}

void GlUiPass::Draw(const UiBatch& batch, int width, int height, FrameStats& stats) {
    if (batch.commands.empty()) return;
    // Uniforms belong to a program, so each variant needs the target size set separately.
    for (const Program& p : programs_) {
        if (!p.id) continue;
        glUseProgram(p.id);
        glUniform2f(p.screen, static_cast<float>(width), static_cast<float>(height));
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    // Respecifying the whole store lets the driver hand out fresh memory while the GPU may still
    // be reading the previous frame's vertices.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(UiVertex)),
                 batch.vertices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    if (const FontAtlas& atlas = Font::Default().Atlas(); atlas.version != fontVersion_) {  // new glyphs drawn
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // This replaces the contents of the existing storage, so the atlas has to keep the size it
        // had at construction.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.width, atlas.height, GL_RED, GL_UNSIGNED_BYTE, atlas.pixels.data());
        fontVersion_ = atlas.version;
    }
    // Unit 1 stays active through the loop: a sprite texture created on first use is bound here
    // and cannot displace the font on unit 0.
    glActiveTexture(GL_TEXTURE1);
    int chunk = 0;
    for (const UiCommand& command : batch.commands) {
        const GLuint program = programs_[static_cast<int>(command.program)].id;
        if (!program) continue;
        glUseProgram(program);
        glBindTexture(GL_TEXTURE_2D, command.texture ? SpriteTexture(*command.texture) : whiteTexture_);
        // A command that crosses a chunk border is split, because the 16-bit indices restart in
        // each chunk. With 16384 quads a chunk, firstQuad 16380 and quadCount 10 give 4 quads from
        // byte 196560 of the index buffer, then 6 quads of chunk 1 from byte 0.
        for (int quad = command.firstQuad, end = command.firstQuad + command.quadCount; quad < end;) {
            const int at = quad / kQuadsPerChunk;
            if (at != chunk) PointAttributes(chunk = at);
            const int count = std::min(end, (at + 1) * kQuadsPerChunk) - quad;
            const auto first = static_cast<std::uintptr_t>(quad - at * kQuadsPerChunk) * 6 * sizeof(std::uint16_t);
            glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(first));
            ++stats.drawCalls;
            stats.triangles += count * 2;
            quad += count;
        }
    }
    // The next Draw assumes chunk 0, so the pointers go back while the vertex array and its buffer
    // are still bound.
    if (chunk != 0) PointAttributes(0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

}  // namespace engine
