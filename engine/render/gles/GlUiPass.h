// GlUiPass: draws a frame's UiBatch: one vertex upload, 16-bit indices from a shared quad index
// buffer, one draw per command; the font atlas and the sprite atlases as textures.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/RenderList.h"

namespace engine {

class GlUiPass {
public:
    // `quadIndices`: an element buffer of kQuadsPerChunk quads (0 1 2, 0 2 3, 4 5 6, ...).
    // Starts its programs (see GlProgram.h); FinishPrograms before Ready or Draw.
    explicit GlUiPass(GLuint quadIndices);
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;
    // Deletes its GL objects; a pass whose context was lost is dropped without it.
    void Release();

    static constexpr int kQuadsPerChunk = 65536 / 4;  // what 16-bit indices reach

    void FinishPrograms();
    bool Ready() const;
    void Draw(const UiBatch& batch, int width, int height, FrameStats& stats);

private:
    GLuint SpriteTexture(const std::string& path);
    void PointAttributes(int chunk) const;

    struct Program {
        GLuint id = 0;
        GLint screen = -1;
    };
    Program programs_[kUiProgramCount];
    GLuint vao_ = 0, vertices_ = 0, quadIndices_;
    GLuint fontTexture_ = 0, whiteTexture_ = 0;
    std::uint32_t fontVersion_ = 0;  // of the atlas last uploaded
    std::unordered_map<std::string, GLuint> sprites_;  // by image path; white when it did not load
};

}  // namespace engine
