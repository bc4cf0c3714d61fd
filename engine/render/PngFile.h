// PNG files of RGBA8 pixels (rows top first): fast, lightly compressed writes for screenshots, and
// decoding of the image resources (sprite atlases, textures).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace engine {

// False (and a log line) when the file cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba);

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // rows top first
};
// Decodes PNG bytes to RGBA8; false (and a log line naming `source`) when they are not a PNG.
bool DecodePng(std::string_view bytes, std::string_view source, RgbaImage& out);

}  // namespace engine
